"""Runs xscreensaver-settings and reads its widgets through the accessibility
bus (AT-SPI), as a screen reader would: the text each label shows, whether
it is on screen, and where. Started by test_package_deb_linux.py as the
saver user inside `dbus-run-session`, so the bus is this session's own.

It answers on standard output with one JSON line per request, and takes
requests from standard input, one a line:
- `main`: the main window once the selected saver's panel shows a text;
- `settings`: presses the "Settings..." button and reads the saver's dialog;
- `choose NAME`: selects the saver NAME in the list, as a click on its row
  does (in the mode "Only One Screen Saver", xscreensaver-settings then
  saves ~/.xscreensaver), and reads the main window;
- end of input: closes xscreensaver-settings and ends.
"""
import json
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT = 90  # a safety net, not a speed bound


def text_of(node):
    try:
        text = node.get_text_iface()
    except Exception:
        return None
    if text is None:
        return None
    return Atspi.Text.get_text(text, 0, Atspi.Text.get_character_count(text))


def describe(node):
    states = node.get_state_set()
    try:
        box = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        extents = [box.x, box.y, box.width, box.height]
    except Exception:
        extents = None
    value = None
    try:
        value = node.get_value_iface().get_current_value()
    except Exception:
        pass
    return {"role": node.get_role_name(), "name": node.get_name() or "", "text": text_of(node),
            "showing": states.contains(Atspi.StateType.SHOWING),
            "selected": states.contains(Atspi.StateType.SELECTED), "extents": extents, "value": value}


def walk(node, path=(), out=None, depth=0):
    """Every node below `node`, each with the names of the panels and frames above it."""
    if out is None:
        out = []
    if node is None or depth > 60:
        return out
    try:
        item = describe(node)
    except Exception:
        return out
    item["within"] = list(path)
    out.append(item)
    inner = path + ((item["name"],) if item["role"] in ("panel", "frame", "dialog") and item["name"] else ())
    for index in range(node.get_child_count()):
        walk(node.get_child_at_index(index), inner, out, depth + 1)
    return out


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and (app.get_name() or "").startswith("xscreensaver-settings"):
            return app
    return None


def wait_for(condition):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        app = application()
        nodes = walk(app) if app is not None else []
        if condition(nodes):
            return nodes
        time.sleep(0.5)
    return nodes


def saver_panel_shown(nodes):
    return any(n["role"] == "label" and n["showing"] and n["text"] and n["within"][-1:] == ["Corvelle (2026)"]
               for n in nodes) or any(n["role"] == "label" and n["showing"] and "href" in (n["text"] or "")
                                      for n in nodes)


def saver_list_shown(nodes):
    return any(n["role"] == "table cell" and n["showing"] for n in nodes)


def press_settings_button(nodes_unused):
    app = application()
    for node in iter_nodes(app):
        if node.get_role_name() == "push button" and (node.get_name() or "").startswith("Settings"):
            action = node.get_action_iface()
            for index in range(action.get_n_actions()):
                if action.get_action_name(index) == "click":
                    action.do_action(index)
                    return True
    return False


def choose_saver(name):
    """Selects the list's row that shows `name`; False when there is none."""
    for node in iter_nodes(application()):
        if node.get_role_name() == "table cell" and node.get_name() == name:
            table = node.get_parent()
            return Atspi.Selection.select_child(table.get_selection_iface(), node.get_index_in_parent())
    return False


def iter_nodes(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for index in range(node.get_child_count()):
        yield from iter_nodes(node.get_child_at_index(index), depth + 1)


def main():
    settings = subprocess.Popen(["xscreensaver-settings"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for request in sys.stdin:
            request = request.strip()
            if request == "main":
                nodes = wait_for(saver_panel_shown)
            elif request.startswith("choose "):
                name = request[len("choose "):]
                wait_for(saver_list_shown)
                nodes = walk(application()) if choose_saver(name) else []
            elif request == "settings":
                press_settings_button(None)
                nodes = wait_for(lambda ns: any(n["role"] == "slider" and n["showing"] for n in ns))
            else:
                nodes = []
            sys.stdout.write(json.dumps(nodes) + "\n")
            sys.stdout.flush()
    finally:
        settings.terminate()
        settings.wait()


if __name__ == "__main__":
    main()
