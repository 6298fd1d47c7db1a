#!/usr/bin/env python3
"""Prints the accessible tree of the named application as another process
sees it over the accessibility bus: one line per object, indented by depth,
with its role, name, text and whether it is focused."""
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


def main():
    name = sys.argv[1]
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            out = []
            walk(app, 0, out)
            print("\n".join(out))
            return 0
    return 1


sys.exit(main())
