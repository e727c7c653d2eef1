"""The main window as a user works with it: the real program on a private
desktop, driven only through its menus, requesters and file list as
AT-SPI shows them, against a vsftpd on loopback."""
import os
import shutil
import stat
import tempfile
import time
import unittest
from xml.etree import ElementTree

import desktop
import vsftpd_server
from harness import VorlixCase, settings_document

SITE = "Loopback"
FILES = {"alpha.lha": b"A" * 3000, "BETA.LHA": b"B" * 5000, "notes.txt": b"notes\n"}
UPLOAD = b"uploaded by the user\n" * 100


def skip_reason():
    if not desktop.available():
        return "Xvfb, dbus-launch or pyatspi missing"
    return vsftpd_server.unavailable()


@unittest.skipIf(skip_reason(), skip_reason())
class UserSession(VorlixCase):
    def setUp(self):
        super().setUp()
        self.desktop = desktop.Desktop().start()
        self.addCleanup(self.desktop.stop)
        self.served = tempfile.mkdtemp(prefix="vorlix-served-")
        self.addCleanup(shutil.rmtree, self.served, True)
        pub = os.path.join(self.served, "pub")
        os.mkdir(pub)
        for name, data in FILES.items():
            with open(os.path.join(pub, name), "wb") as f:
                f.write(data)
        work = tempfile.mkdtemp(prefix="vorlix-vsftpd-")
        self.addCleanup(shutil.rmtree, work, True)
        self.server = vsftpd_server.PrivateVsftpd(work, self.served, mkdir=True)
        self.server.start()
        self.addCleanup(self.server.stop)
        self.down = os.path.join(self.home, "down")
        os.mkdir(self.down)
        self.viewed = os.path.join(self.home, "viewed")
        self.viewer = os.path.join(self.home, "viewer.sh")
        with open(self.viewer, "w") as f:
            f.write(f'#!/bin/sh\nfor a in "$@"; do printf "%s\\n" "$a"; cat "$a"; done >> {self.viewed}\n')
        os.chmod(self.viewer, stat.S_IRWXU)

    def launch(self):
        site = {"SiteName": SITE, "SiteAddress": "127.0.0.1", "Port": self.server.port, "Anonymous": 1,
                "HotList": 1, "LocalDir": self.down}
        root_keys = {"ViewCommand": f"{self.viewer} %F", "Log": 1}
        os.makedirs(os.path.join(self.config, "vorlix"), exist_ok=True)
        with open(os.path.join(self.config, "vorlix", "Vorlix.xml"), "w") as f:
            f.write(settings_document([site], root_keys))
        env = dict(self.env, **self.desktop.env)
        env.pop("VORLIX_UI", None)
        self.program = self.start("PORTNAME=DESK", env=env)
        self.wait_until_idle("DESK", self.program)
        self.ui = self.desktop.driver("vorlix", env)
        self.addCleanup(self.ui.close)

    def names(self):
        """The file list's name column."""
        return [row[0] for row in self.ui("cells")["cells"]]

    def wait_for_names(self, check, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            names = self.names()
            if check(names):
                return names
            time.sleep(0.2)
        self.fail(f"{what}: the file list shows {names}")

    def menu(self, name):
        self.ui("press", role="menu item", name=name)

    def answer(self, title, text=None, button="OK"):
        if text is not None:
            self.ui("set_text", window=title, text=text)
        self.ui("press", window=title, role="push button", name=button)

    def served_path(self, *parts):
        return os.path.join(self.served, *parts)

    def test_a_session_from_the_hotlist_to_quit(self):
        self.launch()
        self.menu(SITE)
        self.wait_for_names(lambda n: "pub" in n, "after connecting")

        self.ui("double_click", name="pub")
        names = self.wait_for_names(lambda n: "alpha.lha" in n, "after entering pub")
        self.assertEqual(sorted(names), sorted(FILES))

        self.menu("Select by pattern...")
        self.answer("Vorlix request", "#?.lha")
        self.menu("Get")
        for name in ("alpha.lha", "BETA.LHA"):
            self.wait_for_file(os.path.join(self.down, name), FILES[name])
        self.assertFalse(os.path.exists(os.path.join(self.down, "notes.txt")))

        self.menu("Parent")
        self.wait_for_names(lambda n: "incoming" in n, "after Parent")
        self.ui("double_click", name="incoming")
        self.wait_for_names(lambda n: "pub" not in n, "after entering incoming")

        local = os.path.join(self.home, "upload.txt")
        with open(local, "wb") as f:
            f.write(UPLOAD)
        self.menu("Put")
        self.answer("Select file(s) to upload", local, button="Open")
        self.wait_for_names(lambda n: "upload.txt" in n, "after the upload")
        self.assertEqual(self.read(self.served_path("incoming", "upload.txt")), UPLOAD)

        self.menu("Create directory")
        self.answer("Vorlix Request", "made")
        self.wait_for_names(lambda n: "made" in n, "after Create directory")
        self.assertTrue(os.path.isdir(self.served_path("incoming", "made")))

        self.tag_only("made")
        self.menu("Rename")
        self.answer("Vorlix Request", "renamed")
        self.wait_until(lambda: os.path.isdir(self.served_path("incoming", "renamed")), "the rename")
        self.ui("press", role="push button", name="Reload")
        self.wait_for_names(lambda n: "renamed" in n and "made" not in n, "after Reload")

        self.tag_only("renamed")
        self.menu("Delete")
        self.answer("Vorlix Request", button="Delete")
        self.wait_until(lambda: not os.path.exists(self.served_path("incoming", "renamed")), "the delete")

        self.tag_only("upload.txt")
        self.menu("View")
        self.wait_until(lambda: os.path.exists(self.viewed) and UPLOAD in self.read(self.viewed), "the viewer")
        viewed_path = self.read(self.viewed).split(b"\n", 1)[0].decode()
        self.assertTrue(viewed_path.endswith("upload.txt"), viewed_path)

        self.menu("Disconnect")
        self.wait_for_names(lambda n: not any(name in n for name in ("upload.txt", "pub")), "after Disconnect")
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    def test_preferences_edited_in_their_window_are_saved(self):
        self.launch()
        self.menu("Global...")
        title = "Vorlix Global Preferences"
        self.ui("press", window=title, role="check box", name="Passive data connections")
        self.ui("press", window=title, role="page tab", name="Log")
        self.ui("set_text", window=title, name="Number of lines in log", text="321")
        self.ui("press", window=title, role="push button", name="OK")
        # The window is modal for a user; AT-SPI could still reach the menu
        # before the program has read OK.
        self.wait_until(lambda: title not in self.ui("windows")["windows"], "the preferences window closing")
        self.menu("Save settings")
        saved = os.path.join(self.config, "vorlix", "Vorlix.xml")
        self.wait_until(lambda: self.saved_root_key(saved, "LogLines") == "321", "LogLines saved")
        self.assertEqual(self.saved_root_key(saved, "PassiveMode"), "1")
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    @staticmethod
    def saved_root_key(path, name):
        """The value of the settings file's top-level key `name`, or None."""
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError):
            return None
        for key in root.find("dict").findall("key"):
            if key.get("name") == name:
                return key[0].text
        return None

    def tag_only(self, name):
        """Tags exactly the row `name`: untag all, then toggle that row."""
        self.menu("Untag all")
        self.ui("press", role="table cell", name=name)

    def wait_for_file(self, path, data):
        self.wait_until(lambda: os.path.exists(path) and self.read(path) == data, path)

    def wait_until(self, check, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if check():
                return
            time.sleep(0.2)
        self.fail(f"{what} did not happen")

    @staticmethod
    def read(path):
        with open(path, "rb") as f:
            return f.read()


if __name__ == "__main__":
    unittest.main()
