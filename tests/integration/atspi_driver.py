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
  {"op": "click", "name": N}            a real click on the file list's cell N
  {"op": "key", "key": K, "modifiers": [M]} a real key press (an X keysym name: "Down",
                                        "space", "F2"), with "Control_L" or "Alt_L" held
  {"op": "focus"}                       role and name of the focused control, and for the
                                        file list the rows AT-SPI reports selected (tagged)
  {"op": "click_title", "column": C}    a real click on the title of the file list's column C
  {"op": "extents", "role": R, "window": W} desktop extents of the window and of its
                                        controls of role R: [name, x, y, width, height, showing]
  {"op": "windows"}                     titles of the application's windows and
                                        whether each is showing
Every request waits up to "timeout" seconds (default 20) for its target.
An answer is {"ok": true, ...} or {"ok": false, "error": text}."""
import ctypes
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


def tables(app):
    """The tables of the application, the file list ("Files") first: the
    splitter above the log may list the log before it."""
    found = [acc for window in windows(app) for acc in descendants(window) if acc.getRoleName() == "table"]
    return sorted(found, key=lambda acc: acc.name != "Files")


def file_list(app):
    """The main window's file list."""
    found = tables(app)
    return found[0] if found else None


def table_cells(table):
    t = table.queryTable()
    return [[(t.getAccessibleAt(r, c).name if t.getAccessibleAt(r, c) is not None else "")
             for c in range(t.nColumns)] for r in range(t.nRows)]


_X = {}


def x_display():
    """libX11 and XTest on the desktop's display, for real key presses."""
    if not _X:
        x11 = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        _X.update(x11=x11, xtst=xtst, display=x11.XOpenDisplay(None))
    return _X


def press_key(name, modifiers):
    x = x_display()
    codes = [x["x11"].XKeysymToKeycode(x["display"], x["x11"].XStringToKeysym(k.encode()))
             for k in [*modifiers, name]]
    if 0 in codes:
        return {"error": f"no key {name} {modifiers}"}
    for code in codes:
        x["xtst"].XTestFakeKeyEvent(x["display"], code, 1, 0)
    for code in reversed(codes):
        x["xtst"].XTestFakeKeyEvent(x["display"], code, 0, 0)
    x["x11"].XFlush(x["display"])
    return {}


def focused(app):
    for window in windows(app):
        for acc in descendants(window):
            # A container whose control inside has the focus reports it
            # too: the control, found further on, is the answer.
            if acc.getState().contains(pyatspi.STATE_FOCUSED) and acc.getRoleName() != "filler":
                if acc.getRoleName() == "table":
                    # The view has the focus: its focused cell is the current row.
                    t = acc.queryTable()
                    for r in range(t.nRows):
                        cell = t.getAccessibleAt(r, 0)
                        if cell is not None and cell.getState().contains(pyatspi.STATE_FOCUSED):
                            acc = cell
                            break
                answer = {"role": acc.getRoleName(), "name": acc.name}
                table = file_list(app)
                if table is not None:
                    answer["selected_rows"] = list(table.queryTable().getSelectedRows())
                    answer["file_list_focused"] = acc == table or acc.parent == table
                return answer
    return None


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
    if op in ("double_click", "click"):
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
                    pyatspi.Registry.generateMouseEvent(x, y, "b1d" if op == "double_click" else "b1c")
                    return {}
        return None
    if op == "key":
        return press_key(request["key"], request.get("modifiers", []))
    if op == "focus":
        return focused(app)
    if op == "click_title":
        table = file_list(app)
        header = table.queryTable().getColumnHeader(request["column"]) if table is not None else None
        if header is None:
            return None
        box = header.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")
        return {}
    if op == "extents":
        found = scope(app, title)
        if not found:
            return None
        def extents(acc):
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return [acc.name, box.x, box.y, box.width, box.height, showing(acc)]
        return {"window": extents(found[0]),
                "controls": [extents(a) for a in descendants(found[0]) if a.getRoleName() == request["role"]]}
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
