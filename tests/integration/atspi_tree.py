"""Prints an application's accessible tree: atspi_tree.py APP SECONDS."""
import sys
import time

import pyatspi


def walk(accessible, depth, out):
    out.append("  " * depth + f"{accessible.getRoleName()}: {accessible.name}")
    for i in range(min(accessible.childCount, 500)):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    name, seconds = sys.argv[1], float(sys.argv[2])
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            # The window's contents arrive with it; wait for its list rows.
            if app is not None and app.name == name:
                out = []
                walk(app, 0, out)
                if any("table cell" in line for line in out):
                    print("\n".join(out))
                    return 0
        time.sleep(0.2)
    return 1


sys.exit(main())
