#!/usr/bin/env python3
"""Prints the accessible tree of the named application as another process
sees it over the accessibility bus: one line per object, indented by depth,
with its role, name, text and whether it is focused. With --ids, only the
objects that have an accessible id, as "id|role|name|text|focused|x y w h"
(on the screen), menus left out."""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def text_of(obj):
    if "Text" not in obj.get_interfaces():
        return ""
    return Atspi.Text.get_text(obj, 0, -1)


def walk(obj, depth, out):
    focused = obj.get_state_set().contains(Atspi.StateType.FOCUSED)
    out.append("%s%s|%s|%s|%s" % ("  " * depth, obj.get_role_name(), obj.get_name() or "",
                                  text_of(obj), "focused" if focused else ""))
    for i in range(obj.get_child_count()):
        walk(obj.get_child_at_index(i), depth + 1, out)


def walk_ids(obj, out):
    if obj.get_role() in (Atspi.Role.MENU_BAR, Atspi.Role.MENU):
        return
    ident = obj.get_accessible_id() or ""
    if ident:
        focused = obj.get_state_set().contains(Atspi.StateType.FOCUSED)
        box = ""
        if "Component" in obj.get_interfaces():
            e = Atspi.Component.get_extents(obj, Atspi.CoordType.SCREEN)
            box = "%d %d %d %d" % (e.x, e.y, e.width, e.height)
        out.append("%s|%s|%s|%s|%s|%s" % (ident, obj.get_role_name(), obj.get_name() or "", text_of(obj),
                                           "focused" if focused else "", box))
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            walk_ids(child, out)


def main():
    ids = "--ids" in sys.argv[1:]
    name = [arg for arg in sys.argv[1:] if arg != "--ids"][0]
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            out = []
            if ids:
                walk_ids(app, out)
            else:
                walk(app, 0, out)
            print("\n".join(out))
            return 0
    return 1


sys.exit(main())
