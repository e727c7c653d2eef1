"""Drives an application through AT-SPI, as a screen reader user would:
one JSON request per line on standard input, one JSON answer per line on
standard output. Run it inside the private desktop's environment
(desktop.Desktop.driver()).

Requests ("window" is a frame or dialog title; without it every window
of the application is searched):
  {"op": "press", "role": R, "name": N, "window": W}   the control's first action
  {"op": "set_text", "window": W, "text": T, "index": I} the I-th text field (0) on screen;
                                        with "name": N, the field named N once on screen
  {"op": "sensitive", "role": R, "name": N, "window": W}  whether the control can be used
  {"op": "texts", "window": W}          names of the labels and text fields
  {"op": "cells", "table": I}           cell names of the I-th table, by rows
  {"op": "double_click", "name": N}     a real double-click on the file list's cell N
  {"op": "windows"}                     titles of the application's windows and
                                        whether each is showing
Every request waits up to "timeout" seconds (default 20) for its target.
An answer is {"ok": true, ...} or {"ok": false, "error": text}."""
import json
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def descendants(accessible, depth=0):
    yield accessible
    if depth > 40:
        return
    for i in range(min(accessible.childCount, 2000)):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child, depth + 1)


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount) if app.getChildAtIndex(i) is not None]


def scope(app, title):
    if title is None:
        return windows(app)
    return [w for w in windows(app) if w.name == title]


def find(app, title, role, name):
    for window in scope(app, title):
        for acc in descendants(window):
            if acc.getRoleName() == role and (name is None or acc.name == name):
                return acc
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def file_list(app):
    """The main window's first table."""
    for window in windows(app):
        for acc in descendants(window):
            if acc.getRoleName() == "table":
                return acc
    return None


def tables(app):
    return [acc for window in windows(app) for acc in descendants(window) if acc.getRoleName() == "table"]


def table_cells(table):
    t = table.queryTable()
    return [[(t.getAccessibleAt(r, c).name if t.getAccessibleAt(r, c) is not None else "")
             for c in range(t.nColumns)] for r in range(t.nRows)]


def run(app, request):
    op = request["op"]
    title = request.get("window")
    if op == "windows":
        found = windows(app)
        return {"windows": [w.name for w in found], "showing": [showing(w) for w in found]}
    if op == "press":
        acc = find(app, title, request["role"], request["name"])
        if acc is None:
            return None
        acc.queryAction().doAction(0)
        return {}
    if op == "sensitive":
        acc = find(app, title, request["role"], request["name"])
        if acc is None:
            return None
        return {"sensitive": acc.getState().contains(pyatspi.STATE_SENSITIVE)}
    if op == "set_text":
        fields = [a for w in scope(app, title) for a in descendants(w)
                  if a.getRoleName() in ("text", "password text") and showing(a)
                  and request.get("name") in (None, a.name)]
        index = request.get("index", 0)
        if len(fields) <= index:
            return None
        fields[index].queryEditableText().setTextContents(request["text"])
        return {}
    if op == "texts":
        found = scope(app, title)
        if not found:
            return None
        names = []
        for w in found:
            for a in descendants(w):
                if a.getRoleName() in ("label", "text", "push button") and a.name:
                    names.append(a.name)
                if a.getRoleName() == "label":
                    try:
                        text = a.queryText().getText(0, -1)
                        if text and text != a.name:
                            names.append(text)
                    except NotImplementedError:
                        pass
        return {"texts": names}
    if op == "cells":
        all_tables = tables(app)
        index = request.get("table", 0)
        if len(all_tables) <= index:
            return None
        return {"cells": table_cells(all_tables[index])}
    if op == "double_click":
        table = file_list(app)
        if table is None:
            return None
        t = table.queryTable()
        for r in range(t.nRows):
            for c in range(t.nColumns):
                cell = t.getAccessibleAt(r, c)
                if cell is not None and cell.name == request["name"]:
                    box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    x, y = box.x + min(box.width // 2, 10), box.y + box.height // 2
                    pyatspi.Registry.generateMouseEvent(x, y, "b1d")
                    return {}
        return None
    return {"error": f"unknown op {op}"}


def main():
    app_name = sys.argv[1]
    for line in sys.stdin:
        request = json.loads(line)
        deadline = time.monotonic() + request.get("timeout", 20)
        answer = None
        while True:
            app = application(app_name)
            if app is not None:
                try:
                    answer = run(app, request)
                except Exception:  # the tree changes while it is read
                    answer = None
            if answer is not None or time.monotonic() > deadline:
                break
            # Without a running event loop the library never hears of new
            # applications and windows: ask the bus afresh each time.
            pyatspi.Registry.getDesktop(0).clearCache()
            if app is not None:
                app.clearCache()
            time.sleep(0.2)
        if answer is None:
            answer = {"ok": False, "error": f"not found: {request}"}
        elif "error" in answer:
            answer["ok"] = False
        else:
            answer["ok"] = True
        print(json.dumps(answer), flush=True)


main()
