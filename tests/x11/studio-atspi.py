"""The studio as a screen reader reads it over AT-SPI: the tab list with its open tab, a copy
announced by an alert, a tab opened by its action, the font list and the asset grid with the
item chosen in each, and no focusable button or field without a name.

Usage: studio-atspi.py APP IMAGE... (the images go into the running studio's library, as a file
manager's "Open with" hands them over)."""

import subprocess
import sys
import time

import pyatspi

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def find_app():
    deadline = time.time() + 40
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and "zorvdesign" in (app.name or "").lower():
                if app.childCount > 0:
                    return app
        time.sleep(0.5)
    return None


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        children = list(node)
    except Exception:  # an object that went away while walking
        return
    for child in children:
        yield from walk(child, depth + 1)


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name in ("press", "click"):
            action.doAction(i)
            return True
    failures.append("%s %r cannot be pressed: %s" % (node.getRoleName(), node.name, names))
    return False


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    return condition()


def find_shown(app, roles, name):
    return next((n for n in walk(app) if n.getRole() in roles and n.name == name and showing(n)), None)


def selected_items(items):
    return [i for i, item in enumerate(items) if item.getState().contains(pyatspi.STATE_SELECTED)]


def check_selection(app, view, what):
    """The chosen item as a screen reader reads it: the items' selected state, the Table
    interface's selected rows (what Qt 6.4's bridge offers for a list) and, where the bridge has
    it, the Selection interface. Choosing another item by its action moves all of them."""
    interfaces = view.get_interfaces()
    check("Table" in interfaces, "the %s offers the Table interface: %s" % (what, interfaces))
    items = list(view)
    check(len(items) >= 2, "the %s has at least two items: %d" % (what, len(items)))
    if "Table" not in interfaces or len(items) < 2:
        return

    def agree():
        rows = sorted(view.queryTable().getSelectedRows())
        states = selected_items(list(view))
        chosen = states
        if "Selection" in interfaces:
            selection = view.querySelection()
            chosen = sorted(selection.getSelectedChild(i).getIndexInParent()
                            for i in range(selection.nSelectedChildren))
        return rows, states, chosen

    rows, states, chosen = agree()
    check(rows == states == chosen, "the %s's selection reads alike: %s %s %s" % (what, rows, states, chosen))
    target = 1 if states != [1] else 0
    action = items[target].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(bool(names), "an item of the %s has an action to choose it" % what)
    if names:
        action.doAction(0)
    rows, states, chosen = wait_for(lambda: agree() if agree()[0] == [target] else None, 10) or agree()
    check(rows == [target], "choosing item %d of the %s selects that row only: %s" % (target, what, rows))
    check(rows == states == chosen, "after the choice the %s's selection reads alike: %s %s %s"
          % (what, rows, states, chosen))
    # The studio took the choice: the panel beside the list names the chosen item.
    name = items[target].name
    check(wait_for(lambda: find_shown(app, (pyatspi.ROLE_LABEL,), name), 10) is not None,
          "the %s's chosen item %r shows beside it" % (what, name))
    print("%s: %d items, row %s chosen, read through %s" % (what, len(items), rows,
                                                             "Selection and Table" if "Selection" in interfaces else "Table"))


def main():
    studio, images = sys.argv[1], sys.argv[2:]
    app = find_app()
    if app is None:
        print("FAIL: the studio never appeared on the accessibility bus")
        return 1
    deadline = time.time() + 20
    tab_list = None
    while tab_list is None and time.time() < deadline:
        tab_list = next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST), None)
        if tab_list is None:
            time.sleep(0.5)
    if tab_list is None:
        print("FAIL: no page tab list")
        return 1
    tabs = [tab for tab in tab_list if tab.getRole() == pyatspi.ROLE_PAGE_TAB]
    check(len(tabs) == 5, "five page tabs, found %d" % len(tabs))
    selected = [tab.name for tab in tabs if tab.getState().contains(pyatspi.STATE_SELECTED)]
    check(selected == ["Screen & Color"], "the open tab is selected: %s" % selected)

    # Every shown control one can Tab to has a name.
    controls = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX,
                pyatspi.ROLE_TEXT, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_COMBO_BOX)
    checked = 0
    for node in walk(app):
        state = node.getState()
        if node.getRole() in controls and state.contains(pyatspi.STATE_FOCUSABLE) and showing(node):
            checked += 1
            check(bool((node.name or "").strip()), "a %s without a name" % node.getRoleName())
    check(checked > 20, "the colour lab's controls are on the bus: %d" % checked)

    # A copy is announced: the toast is an alert whose name carries the value copied.
    copy = next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Copy HEX"), None)
    check(copy is not None, "the HEX row's copy button is named by its tooltip")
    if copy is not None:
        press(copy)
        deadline = time.time() + 10
        alert = None
        while alert is None and time.time() < deadline:
            alert = next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_ALERT and showing(n)), None)
            time.sleep(0.2)
        check(alert is not None, "the toast shows as an alert")
        if alert is not None:
            check(alert.name.startswith("Copied to clipboard: #"), "the alert says what was copied: %r" % alert.name)

    # The fonts tab opens by its action, and then it is the selected one.
    fonts = tabs[1] if len(tabs) == 5 else None
    if fonts is not None:
        press(fonts)
        deadline = time.time() + 10
        while time.time() < deadline and not fonts.getState().contains(pyatspi.STATE_SELECTED):
            time.sleep(0.2)
        check(fonts.getState().contains(pyatspi.STATE_SELECTED), "the fonts tab is selected after its action")
        deadline = time.time() + 20
        font_list = None
        while font_list is None and time.time() < deadline:
            font_list = next((n for n in walk(app) if n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE)
                              and n.name == "Font families" and showing(n)), None)
            time.sleep(0.3)
        check(font_list is not None, "the font list is named and shown")
        if font_list is not None:
            check_selection(app, font_list, "font list")

    # Images handed to the running studio land in its asset grid; the grid opens with them.
    if images:
        subprocess.run([studio] + images, timeout=30, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        grid = wait_for(lambda: (lambda g: g if g is not None and g.childCount >= len(images) else None)(
            find_shown(app, (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE), "Assets")), 30)
        check(grid is not None, "the asset grid shows the %d images handed over" % len(images))
        if grid is not None:
            check_selection(app, grid, "asset grid")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS: %d named controls, the tab list, the copy alert, and the font list and the asset grid with "
              "their chosen items read over AT-SPI" % checked)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
