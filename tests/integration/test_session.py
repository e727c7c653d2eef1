"""The session as the real program runs it, headless, against a scripted
server on loopback: the SITE start-up argument logs in, changes to the
address's directory and lists it; a site that remembers its last
directory keeps the one it has when the login fails, and the settings file
stays as it was."""
import os
import unittest
from xml.etree import ElementTree

from harness import ProgramAndServerCase, settings_document


PORT = "S"


class SessionCase(ProgramAndServerCase):
    def commands(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()


class StartupSite(SessionCase):
    def test_address_argument_logs_in_and_lists_its_directory(self):
        os.mkdir(os.path.join(self.root, "pub"))
        self.put_remote("pub/readme.txt", b"hello\n")
        self.serve()
        env = dict(self.env, VORLIX_HEADLESS_ANSWERS="text:p")  # the password requester
        p = self.start(f"ftp://u@127.0.0.1:{self.port}/pub", "PORTNAME=S", env=env)
        # The connect runs before the main loop serves the port.
        self.wait_until_idle("S", p)
        r = self.ctl("S", "QUIT")
        self.assertEqual(r.returncode, 0, r.stderr)
        status, _, err = self.finish(p)
        self.assertEqual(status, 0, err)

        sent = self.commands()
        # A site asks for TLS first; the recording server has none.
        self.assertEqual(sent[:3], ["AUTH TLS", "USER u", "PASS p"])
        self.assertIn("CWD pub", sent)
        self.assertIn("LIST", sent)
        self.assertLess(sent.index("CWD pub"), sent.index("LIST"))
        self.assertEqual(sent[-1], "QUIT")
        self.assertIn("Enter password for user:\nu", err)


class RememberedDirectory(SessionCase):
    """A site-list entry with "Save last dir visited" (SaveRemDir) and its
    settings file; the password comes from the password requester."""

    def write_settings(self, silently):
        os.makedirs(os.path.join(self.root, "pub", "sub"), exist_ok=True)
        self.settings = os.path.join(self.config, "vorlix", "Vorlix.xml")
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        site = {"SiteName": "Mine", "SiteAddress": f"127.0.0.1 {self.port}", "LoginName": "u",
                "Anonymous": 0, "SaveRemDir": 1, "RemoteDir": "/pub"}
        with open(self.settings, "w") as f:
            f.write(settings_document([site], {"SavePrefsSilently": int(silently), "PassiveMode": 1}))
        with open(self.settings, "rb") as f:
            return f.read()

    def saved_bytes(self):
        with open(self.settings, "rb") as f:
            return f.read()

    def saved_remote_dir(self):
        site = ElementTree.parse(self.settings).getroot().find("dict/key[@name='SiteList']/array/dict")
        return site.find("key[@name='RemoteDir']/string").text

    def run_program(self, password, connect, *words):
        """Starts the program, connects as `connect` says, sends `words`
        (each a vorlixctl command line) and quits; returns its stderr."""
        env = dict(self.env, VORLIX_HEADLESS_ANSWERS=f"text:{password}")
        args = ["PORTNAME=" + PORT] + (["Mine"] if connect == "argument" else [])
        p = self.start(*args, env=env)
        self.wait_until_idle(PORT, p)
        if connect == "script":
            self.assertEqual(self.ctl(PORT, "SITE", "Mine").returncode, 0)
            self.ctl(PORT, "CONNECT")
        for line in words:
            r = self.ctl(PORT, *line.split())
            self.assertEqual(r.returncode, 0, f"{line}: {r.stderr}")
        self.assertEqual(self.ctl(PORT, "QUIT").returncode, 0)
        status, _, err = self.finish(p)
        self.assertEqual(status, 0, err)
        return err

    def test_a_refused_password_leaves_the_settings_file_as_it_was(self):
        self.serve()
        for connect in ("argument", "script"):
            for silently in (False, True):
                with self.subTest(connect=connect, silently=silently):
                    before = self.write_settings(silently)
                    err = self.run_program("wrong", connect)
                    self.assertIn("PASS wrong", self.commands())
                    self.assertNotIn("CWD", " ".join(self.commands()))
                    self.assertEqual(self.saved_bytes(), before)
                    self.assertEqual(self.saved_remote_dir(), "/pub")
                    # Nothing changed, so nothing is offered for saving.
                    self.assertNotIn("Save them now?", err)
                    # The server keeps the log open: emptied, not removed.
                    open(self.log, "w").close()

    def test_a_session_that_logged_in_saves_where_it_was(self):
        self.serve()
        self.write_settings(True)
        self.run_program("p", "argument", "CD DIR=sub")
        self.assertIn("CWD sub", self.commands())
        self.assertEqual(self.saved_remote_dir(), "/pub/sub")


if __name__ == "__main__":
    unittest.main()
