"""The main window as a user works with it: the real program on a private
desktop, driven only through its menus, requesters and file list as
AT-SPI shows them, against a vsftpd on loopback."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest
from xml.etree import ElementTree

import desktop
import vsftpd_server
from desktop_user import DesktopUser
from harness import VorlixCase

SITE = "Loopback"
FILES = {"alpha.lha": b"A" * 3000, "BETA.LHA": b"B" * 5000, "notes.txt": b"notes\n"}
UPLOAD = b"uploaded by the user\n" * 100


def skip_reason():
    if not desktop.available():
        return "Xvfb, dbus-launch or pyatspi missing"
    return vsftpd_server.unavailable()


@unittest.skipIf(skip_reason(), skip_reason())
class UserSession(VorlixCase, DesktopUser):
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
        self.launch_on_desktop([site], root_keys, "DESK")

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

    def test_a_self_signed_server_is_asked_about_and_the_window_shows_the_lock(self):
        cert, key = os.path.join(self.home, "server.crt"), os.path.join(self.home, "server.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=vorlix desktop test", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        fingerprint = subprocess.run(["openssl", "x509", "-in", cert, "-noout", "-fingerprint", "-sha256"],
                                     check=True, capture_output=True, text=True).stdout.strip().split("=", 1)[1]
        # The same files served again, by a vsftpd that insists on TLS.
        self.server.stop()
        work = tempfile.mkdtemp(prefix="vorlix-vsftpd-tls-")
        self.addCleanup(shutil.rmtree, work, True)
        self.server = vsftpd_server.PrivateVsftpd(work, self.served, extra=[
            "ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES", "force_anon_data_ssl=YES",
            "require_ssl_reuse=YES", "rsa_cert_file=" + cert, "rsa_private_key_file=" + key])
        self.server.start()
        self.addCleanup(self.server.stop)
        self.launch()

        def lock_shown():
            return any(t.endswith("Encrypted (TLS)") for t in self.ui("texts")["texts"])

        self.menu(SITE)
        title = "Vorlix Certificate"
        texts = self.ui("texts", window=title)["texts"]
        self.assertTrue(any(fingerprint in t and "self-signed" in t for t in texts), texts)
        self.ui("press", window=title, role="push button", name="Once")
        self.wait_for_names(lambda n: "pub" in n, "after connecting")
        self.wait_until(lock_shown, "the lock beside the Site field")

        self.menu("Disconnect")
        self.wait_for_names(lambda n: "pub" not in n, "after Disconnect")
        self.wait_until(lambda: not lock_shown(), "the lock going")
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
        # Passive by default, so the press cleared it.
        self.assertEqual(self.saved_root_key(saved, "PassiveMode"), "0")
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    def test_sites_are_saved_at_once_and_kept_when_the_user_says_no_at_exit(self):
        self.launch()
        saved = os.path.join(self.config, "vorlix", "Vorlix.xml")
        # A preference changed and not saved: the prompt at exit is for it.
        self.menu("Global...")
        prefs = "Vorlix Global Preferences"
        self.ui("press", window=prefs, role="page tab", name="Log")
        self.ui("set_text", window=prefs, name="Number of lines in log", text="321")
        self.ui("press", window=prefs, role="push button", name="OK")
        self.wait_until(lambda: prefs not in self.ui("windows")["windows"], "the preferences window closing")

        self.menu("Sitelist...")
        sitelist = "Vorlix Sitelist"
        self.ui("press", window=sitelist, role="push button", name="New site")
        config = "Vorlix Site Configuration"
        self.ui("set_text", window=config, name="Name", text="Added by hand")
        self.ui("set_text", window=config, name="Site", text="ftp.example.org")
        # A new site takes TLS when the server offers it. Qt names a drop-down
        # on this desktop by its choice (its label is a relation of its own).
        choosers = [c[0] for c in self.ui("extents", window=config, role="combo box")["controls"]]
        self.assertIn("TLS when the server offers it", choosers)
        self.ui("press", window=config, role="push button", name="OK")
        self.wait_until(lambda: "Added by hand" in self.saved_site_names(saved), "the new site saved")
        self.ui("press", window=sitelist, role="push button", name="OK")
        self.wait_until(lambda: sitelist not in self.ui("windows")["windows"], "the site list closing")

        self.menu(SITE)
        self.wait_for_names(lambda n: "pub" in n, "after connecting")
        self.menu("Add current to sitelist")
        self.wait_until(lambda: "127.0.0.1" in self.saved_site_names(saved), "the current site saved")
        self.assertEqual(self.saved_root_key(saved, "LogLines"), "200", "the other preferences wait")
        self.menu("Disconnect")
        self.wait_for_names(lambda n: "pub" not in n, "after Disconnect")

        self.menu("Quit")
        self.answer("Vorlix", button="No")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.saved_site_names(saved), [SITE, "Added by hand", "127.0.0.1"])
        self.assertEqual(self.saved_root_key(saved, "LogLines"), "200")

    @staticmethod
    def saved_site_names(path):
        """The SiteName of each site in the settings file, in order."""
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError):
            return []
        names = []
        for site in root.findall("dict/key[@name='SiteList']/array/dict"):
            name = site.find("key[@name='SiteName']/string")
            names.append(name.text if name is not None else None)
        return names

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

    def wait_for_file(self, path, data):
        self.wait_until(lambda: os.path.exists(path) and self.read(path) == data, path)


if __name__ == "__main__":
    unittest.main()
