#!/usr/bin/env python3
"""Prints the accessible tree of the named application as another process
sees it over the accessibility bus: one line per object, indented by depth,
with its role, name, text and whether it is focused. With --ids, only the
objects that have an accessible id, as "id|role|name|text|focused|x y w h"
(on the screen), menus left out. With --set ID TEXT, the text is set
into the object with that id as a reader sets it, and "taken" or "refused"
(the object then reports an invalid entry) is printed.
With --at X Y, the id and role of the deepest object at that point of the
screen, as the application's own hit test gives it."""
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


def find_id(obj, ident):
    if (obj.get_accessible_id() or "") == ident:
        return obj
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        found = find_id(child, ident) if child is not None else None
        if found is not None:
            return found
    return None


def set_text(app, ident, text):
    obj = find_id(app, ident)
    if obj is None or "EditableText" not in obj.get_interfaces():
        print("no such object")
        return 1
    Atspi.EditableText.set_text_contents(obj, text)
    refused = obj.get_state_set().contains(Atspi.StateType.INVALID_ENTRY)
    print("refused" if refused else "taken")
    return 0


def at_point(app, x, y):
    # Each window's own hit test, then the object it names asks its own.
    for i in range(app.get_child_count()):
        obj = app.get_child_at_index(i)
        while obj is not None and "Component" in obj.get_interfaces():
            inner = Atspi.Component.get_accessible_at_point(obj, x, y, Atspi.CoordType.SCREEN)
            if inner is None or inner == obj:
                break
            obj = inner
        if obj is not None and obj != app.get_child_at_index(i):
            print("%s|%s|%s" % (obj.get_accessible_id() or "", obj.get_role_name(), obj.get_name() or ""))
            return 0
    print("nothing")
    return 0


def main():
    args = sys.argv[1:]
    ids = "--ids" in args
    setting = args.index("--set") if "--set" in args else -1
    pointing = args.index("--at") if "--at" in args else -1
    name = args[-1]
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            if setting >= 0:
                return set_text(app, args[setting + 1], args[setting + 2])
            if pointing >= 0:
                return at_point(app, int(args[pointing + 1]), int(args[pointing + 2]))
            out = []
            if ids:
                walk_ids(app, out)
            else:
                walk(app, 0, out)
            print("\n".join(out))
            return 0
    return 1


sys.exit(main())
