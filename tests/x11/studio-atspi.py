"""The studio as a screen reader reads it over AT-SPI: the tab list with its open tab, a copy
announced by an alert, a tab opened by its action, the font list, and no focusable button or
field without a name."""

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


def main():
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

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS: %d named controls, the tab list, the copy alert and the font list read over AT-SPI" % checked)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
