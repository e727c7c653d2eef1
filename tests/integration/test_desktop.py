"""The real program on a desktop, read through AT-SPI as a screen reader
reads it."""
import unittest

import desktop
from harness import VorlixCase


@unittest.skipUnless(desktop.available(), "Xvfb, dbus-launch or pyatspi missing")
class OnTheDesktop(VorlixCase):
    def setUp(self):
        super().setUp()
        self.desktop = desktop.Desktop().start()
        self.addCleanup(self.desktop.stop)

    def start_windowed(self, **env):
        run_env = dict(self.env, **self.desktop.env, **env)
        run_env.pop("VORLIX_UI", None)
        return self.start("PORTNAME=DESK", env=run_env), run_env

    def test_german_menus(self):
        proc, env = self.start_windowed(LANG="de_DE.UTF-8")
        self.wait_for_port("DESK", proc)
        tree = [line.strip() for line in self.desktop.accessible_tree("vorlix", env)]
        for item in ("menu item: Projekt", "menu item: Verbinden...", "menu item: Trennen",
                     "menu item: Über Vorlix...", "menu item: Beenden"):
            self.assertIn(item, tree)
        self.assertNotIn("menu item: Quit", tree)
        # Every control carries its visible label as its name.
        for control in ("text: Server", "text: Verzeichnis", "combo box: Verzeichnis",
                        "text: Lokales Verzeichnis"):
            self.assertIn(control, tree)
        self.assertEqual(self.ctl("DESK", "QUIT").returncode, 0)
        status, _, err = self.finish(proc)
        self.assertEqual(status, 0, err)

    def test_main_window_names(self):
        proc, env = self.start_windowed(LANG="C.UTF-8")
        self.wait_for_port("DESK", proc)
        tree = [line.strip() for line in self.desktop.accessible_tree("vorlix", env)]
        # Fields and buttons by their labels; the drawer chooser's button is
        # named like its field, not by the "..." it shows.
        for control in ("text: Site", "text: Drawer", "combo box: Drawer", "text: Local drawer",
                        "push button: Local drawer"):
            self.assertIn(control, tree)
        self.assertNotIn("push button: ...", tree)
        # The file list reads out the welcome list's rows as cells.
        self.assertIn("table cell: A graphical FTP client.", tree)
        self.assertEqual(self.ctl("DESK", "QUIT").returncode, 0)
        status, _, err = self.finish(proc)
        self.assertEqual(status, 0, err)


if __name__ == "__main__":
    unittest.main()
