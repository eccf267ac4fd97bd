#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what a screen reader is told of a running program's windows: one line per object of its
# accessibility tree (role, then name), indented by depth, as read through AT-SPI. It waits up to
# 30 s for the program to show up on the accessibility bus, and fails if it never does.
# usage: screen-reader-names.py APPLICATION-NAME
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth, lines):
    # The role by its number: the words for it change between AT-SPI's versions ("push button"
    # became "button"), the numbers do not.
    lines.append("  " * depth + f"role {int(node.get_role())}: " + (node.get_name() or ""))
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, lines)


def main():
    wanted = sys.argv[1]
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            # The program registers before its window is made: wait for the window.
            if application is not None and application.get_name() == wanted \
                    and application.get_child_count() > 0:
                time.sleep(1)  # and for the rest of its first tick
                lines = []
                walk(application, 0, lines)
                print("\n".join(lines))
                return 0
        time.sleep(0.5)
    print(f"{wanted} never showed up on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
