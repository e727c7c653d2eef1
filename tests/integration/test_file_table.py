"""The main window's file list as a keyboard and mouse user works it: the
real program on a private desktop, against the scripted server on
loopback. Real key presses walk the list (focus and tags read through
AT-SPI after each key), clicks on the column titles sort it, F2 renames
and the title follows; in German at 800 pixels wide every toolbar button
stays on screen. Screenshots of the window at the first start, connected
and during a transfer go to the build's screenshots folder."""
import os
import time
import unittest

import desktop
import screenshot
from desktop_user import ScriptedDesktopCase

# Names, sizes and modification days whose orders all differ.
FILES = {"a.txt": (3000, 20), "b.txt": (100, 40), "c.txt": (2000, 10), "d.txt": (50000, 30), "e.txt": (10, 50)}
BIG = bytes(range(256)) * 8192  # 2 MiB, sent slowly
RATE = 256 * 1024
SHOTS = os.path.join(os.environ.get("VORLIX_BUILD_DIR", "."), "screenshots")
TITLE_PREFIX = "Vorlix - "
LOG_PANE = 220


@unittest.skipIf(not desktop.available(), "Xvfb, dbus-launch or pyatspi missing")
class FileTable(ScriptedDesktopCase):
    def setUp(self):
        super().setUp()
        now = time.time()
        for name, (size, days_old) in FILES.items():
            self.put_remote(name, b"x" * size)
            os.utime(os.path.join(self.root, name), (now - days_old * 86400, now - days_old * 86400))
        os.mkdir(os.path.join(self.root, "empty"))
        os.utime(os.path.join(self.root, "empty"), (now - 90 * 86400, now - 90 * 86400))

    def launch(self, *server_options, root_keys=None):
        self.serve("--anonymous", *server_options)
        site = {"SiteName": "Loopback", "SiteAddress": "127.0.0.1", "Port": self.port, "Anonymous": 1,
                "HotList": 1, "LocalDir": self.down}
        self.launch_on_desktop([site], dict({"Log": 1, "PassiveMode": 1}, **(root_keys or {})), "TABLE")

    def connect(self):
        self.menu("Loopback")
        self.wait_for_names(lambda n: "a.txt" in n, "after connecting")

    def key(self, name, *modifiers):
        self.ui("key", key=name, modifiers=list(modifiers))

    def focus_after(self, check, what):
        """The focus as AT-SPI reports it, once `check` holds for it."""
        deadline = time.monotonic() + 10
        while True:
            focus = self.ui("focus")
            if check(focus) or time.monotonic() > deadline:
                return focus
            time.sleep(0.1)

    def click_row(self, name):
        """A real click on the row `name`, made again while the list still
        settles (under load its cells can move between reading their place
        and the click landing)."""
        for _ in range(3):
            self.ui("click", name=name)
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:
                focus = self.ui("focus")
                if focus.get("name") == name:
                    return focus
                time.sleep(0.1)
        self.fail(f"a click on {name} did not make it the current row: {focus}")

    def main_title(self):
        return next((w for w in self.ui("windows")["windows"] if w.startswith(TITLE_PREFIX)), "")

    def shoot(self, name):
        """The main window as the desktop shows it, into the screenshots folder."""
        title = self.main_title() or "Vorlix"
        window = self.ui("extents", window=title, role="frame")["window"]
        screenshot.save(self.desktop.env["DISPLAY"], os.path.join(SHOTS, name), tuple(window[1:5]))

    def test_keys_walk_the_list_tab_leaves_it_and_titles_sort_it(self):
        self.launch()
        self.shoot("desktop_main_window_first_start.png")
        self.connect()
        names = self.names()
        self.assertEqual(names, ["empty", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt"])
        self.shoot("desktop_main_window_connected.png")

        # A click puts the current row on "a.txt" (and tags it alone).
        self.click_row("a.txt")
        steps = [
            ("Down", (), "b.txt", [1]),
            ("space", (), "b.txt", [1, 2]),
            ("Down", (), "c.txt", [1, 2]),
            ("Down", (), "d.txt", [1, 2]),
            ("space", (), "d.txt", [1, 2, 4]),
            ("space", (), "d.txt", [1, 2]),
            ("End", (), "e.txt", [1, 2]),
            ("Home", (), "empty", [1, 2]),
            ("Page_Down", (), "e.txt", [1, 2]),
            ("Up", (), "d.txt", [1, 2]),
            ("a", ("Control_L",), "d.txt", [0, 1, 2, 3, 4, 5]),
        ]
        for key, modifiers, current, tagged in steps:
            self.key(key, *modifiers)
            focus = self.focus_after(lambda f: f.get("name") == current and f.get("selected_rows") == tagged, key)
            self.assertEqual((focus.get("name"), focus.get("selected_rows")), (current, tagged), key)
            self.assertTrue(focus["file_list_focused"], key)
        self.wait_until(lambda: self.main_title().startswith(TITLE_PREFIX + "6 files selected"), "the title")

        # Tab leaves the list at once: the Local drawer's field and its
        # button, then the log (or its first line, its view's focused cell).
        walk = []
        focus = self.ui("focus")
        for _ in range(3):
            self.key("Tab")
            focus = self.focus_after(lambda f, before=focus: f != before, "Tab")
            self.assertFalse(focus["file_list_focused"], walk)
            walk.append((focus["role"], focus["name"]))
        self.assertEqual(walk[:2], [("text", "Local drawer"), ("push button", "Local drawer")])
        self.assertIn(walk[2][1], ("Log", "Connecting..."))
        self.assertEqual(self.ui("focus")["selected_rows"], [0, 1, 2, 3, 4, 5])

        # The column titles sort; a second click the other way round.
        for column, expected in [(1, ["empty", "e.txt", "b.txt", "c.txt", "a.txt", "d.txt"]),
                                 (1, ["empty", "d.txt", "a.txt", "c.txt", "b.txt", "e.txt"]),
                                 (3, ["c.txt", "a.txt", "d.txt", "b.txt", "e.txt", "empty"]),  # newest first
                                 (3, ["empty", "e.txt", "b.txt", "d.txt", "a.txt", "c.txt"]),
                                 (0, ["empty", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt"])]:
            self.ui("click_title", column=column)
            self.wait_for_names(lambda n, e=expected: n == e, f"after a click on column {column}")
        self.shoot("desktop_main_window_sorted.png")
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    def test_f2_renames_the_current_row_and_the_title_follows_into_an_empty_directory(self):
        # The splitter where the settings file left it: the Local drawer's
        # row and the log share its height (by default the log is far lower).
        self.launch(root_keys={"LogPaneHeight": LOG_PANE})
        self.connect()
        controls = self.ui("extents", window=self.main_title(), role="table")["controls"]
        log = next(c for c in controls if c[0] == "Log")
        self.assertTrue(LOG_PANE - 80 <= log[4] < LOG_PANE, log)
        self.assertEqual(self.click_row("c.txt").get("selected_rows"), [3])
        self.key("F2")
        self.answer("Vorlix Request", "renamed.txt")
        names = self.wait_for_names(lambda n: "renamed.txt" in n, "after F2")
        self.assertNotIn("c.txt", names)
        self.assertTrue(os.path.exists(os.path.join(self.root, "renamed.txt")))
        self.wait_until(lambda: self.main_title().startswith(TITLE_PREFIX + "0 files selected"), "the title")

        # Return on the directory tags it and enters it: the empty listing
        # counts nothing tagged.
        self.click_row("empty")
        self.wait_until(lambda: self.main_title().startswith(TITLE_PREFIX + "1 files selected"), "the tag")
        self.key("Return")
        self.wait_for_names(lambda n: n == [], "in the empty directory")
        self.wait_until(lambda: self.main_title().startswith(TITLE_PREFIX + "0 files selected"),
                        "the title in the empty directory")
        self.key("BackSpace")
        self.wait_for_names(lambda n: "renamed.txt" in n, "after Backspace")
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    def test_a_transfer_is_shown_and_saved_as_a_screenshot(self):
        self.put_remote("big.bin", BIG)
        self.launch("--throttle", str(RATE))
        self.connect()
        self.tag_only("big.bin")
        self.menu("Get")
        self.wait_until(lambda: any("file(s) left" in w for w in self.ui("windows")["windows"]), "the transfer")
        self.shoot("desktop_main_window_transfer.png")
        self.wait_until(lambda: os.path.exists(os.path.join(self.down, "big.bin"))
                        and os.path.getsize(os.path.join(self.down, "big.bin")) == len(BIG), "the download",
                        timeout=90)
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    def test_in_german_at_800_pixels_every_toolbar_button_is_on_screen(self):
        self.env.update(LANG="de_DE.UTF-8",
                        VORLIX_ASSIGN_PROGDIR=os.path.join(os.environ["VORLIX_BUILD_DIR"], "share", "vorlix"))
        self.launch(root_keys={"Width": 800, "Height": 600, "LeftEdge": 10, "TopEdge": 10, "ToolBarText": 1})
        title = self.main_title() or "Vorlix"
        answer = self.ui("extents", window=title, role="push button")
        _, x, y, width, height, _ = answer["window"]
        self.assertLessEqual(width, 800)
        buttons = answer["controls"]
        self.assertGreaterEqual(len(buttons), 12)  # eleven in the toolbar, and the Local drawer's
        for name, bx, by, bw, bh, shown in buttons:
            self.assertTrue(shown, name)
            self.assertTrue(name, "every button is named")
            self.assertTrue(x <= bx and bx + bw <= x + width and y <= by and by + bh <= y + height,
                            f"{name} at {bx},{by} {bw}x{bh} outside {x},{y} {width}x{height}")
        screenshot.save(self.desktop.env["DISPLAY"], os.path.join(SHOTS, "desktop_main_window_de_800.png"),
                        (x, y, width, height))
        self.menu("Beenden")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)


if __name__ == "__main__":
    unittest.main()
