#!/usr/bin/env python3
"""Finds circles among the sources' includes.

A unit is a header and the source of the same name (Foo.h and Foo.cpp). A unit depends on every
unit whose header it includes, from its header or its source, directly; a circle is a set of units
that each depend, through the others, on themselves. Also checks that a unit does not depend,
directly or through others, on a unit it must stay below:

    check-includes.py [--root src] [--under PREFIX] [--below UNIT:UNIT ...]

--under limits the report to circles with a unit under PREFIX (a path inside the root, such as
ZorvDesignCore/Services). Units are paths inside the root without their extension, such as
ZorvDesignCore/Services/AssetCatalogReplay. Prints what it found and exits 1 when anything is wrong.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
EXTENSIONS = ('.h', '.cpp')


def units_of(root):
    """Every unit under root, with the files it is made of."""
    units = {}
    for folder, _, names in os.walk(root):
        for name in names:
            base, extension = os.path.splitext(name)
            if extension in EXTENSIONS:
                unit = os.path.relpath(os.path.join(folder, base), root)
                units.setdefault(unit, []).append(os.path.join(folder, name))
    return units


def dependencies(root, units):
    """unit -> the units whose headers it includes."""
    graph = {}
    for unit, files in units.items():
        needs = set()
        for path in files:
            with open(path, encoding='utf-8', errors='replace') as source:
                text = source.read()
            for included in INCLUDE.findall(text):
                # As the compiler looks: beside the file, then from the root.
                for candidate in (os.path.join(os.path.dirname(path), included), os.path.join(root, included)):
                    if os.path.isfile(candidate) and candidate.endswith('.h'):
                        target = os.path.relpath(os.path.splitext(os.path.normpath(candidate))[0], root)
                        if target != unit:
                            needs.add(target)
                        break
        graph[unit] = needs
    return graph


def circles(graph):
    """The strongly connected sets of more than one unit (Tarjan's algorithm, without recursion)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    found.append(sorted(members))
    return found


def path_between(graph, start, goal):
    """The chain of units from start to goal, or None."""
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        if node == goal:
            chain = []
            while node is not None:
                chain.append(node)
                node = previous[node]
            return list(reversed(chain))
        for child in sorted(graph.get(node, ())):
            if child not in previous:
                previous[child] = node
                queue.append(child)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src'))
    parser.add_argument('--under', default='')
    parser.add_argument('--below', action='append', default=[], metavar='UNIT:UNIT')
    arguments = parser.parse_args()
    root = os.path.normpath(arguments.root)
    units = units_of(root)
    graph = dependencies(root, units)
    wrong = False
    for members in circles(graph):
        if arguments.under and not any(m.startswith(arguments.under) for m in members):
            continue
        wrong = True
        print('include circle: ' + ' '.join(members))
    for rule in arguments.below:
        lower, upper = rule.split(':')
        if lower not in graph or upper not in graph:
            print(f'no unit {lower if lower not in graph else upper}')
            wrong = True
            continue
        chain = path_between(graph, lower, upper)
        if chain:
            wrong = True
            print(f'{lower} must not depend on {upper}: ' + ' -> '.join(chain))
    if not wrong:
        print(f'{len(units)} units, no include circles')
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
