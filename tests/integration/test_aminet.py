"""Aminet mode in the real program, headless: a site with the Aminet flag,
named at start-up, reads the test archive's index instead of a listing,
shows the message of the day once per new stamp, and the settings saved at
quit remember the last visit and the last message."""
import os
import shutil
import time
import unittest
import xml.etree.ElementTree as ET

from harness import VorlixCase
from scripted_case import ScriptedCase

TREE = os.path.join(os.environ["VORLIX_SOURCE_DIR"], "tests", "data", "aminet")
NEWEST_UPLOAD = 1700000500
MOTD_STAMP = 1700000900


class AminetSite(VorlixCase, ScriptedCase):
    def setUp(self):
        VorlixCase.setUp(self)
        ScriptedCase.setUp(self)
        shutil.rmtree(self.root)
        shutil.copytree(TREE, self.root)
        os.mkdir(os.path.join(self.root, "new"))
        self.serve()
        self.t = os.path.join(self.dir, "t")
        os.mkdir(self.t)
        self.shown = os.path.join(self.dir, "shown-motd")
        self.settings = os.path.join(self.config, "vorlix", "Vorlix.xml")
        os.mkdir(os.path.dirname(self.settings))
        self.write_settings()

    def tearDown(self):
        ScriptedCase.tearDown(self)
        VorlixCase.tearDown(self)

    def write_settings(self, extra=()):
        def key(name, value):
            kind = "integer" if isinstance(value, int) else "string"
            return f'<key name="{name}"><{kind}>{value}</{kind}></key>'
        site = "".join([key("SiteName", "Aminet"), key("SiteAddress", f"127.0.0.1 {self.port}"),
                        key("LoginName", "u"), key("Anonymous", 0), key("ADT", 1)])
        # The viewer copies what it is given, so the test sees what was shown.
        root = "".join([key("ShowMOTD", 1), key("SavePrefsSilently", 1), key("PassiveMode", 1),
                        key("ViewCommand", f"/bin/cp %F {self.shown}"), *(key(n, v) for n, v in extra),
                        f'<key name="SiteList"><array><dict>{site}</dict></array></key>'])
        with open(self.settings, "w") as f:
            f.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<vorlix-settings version="1"><dict>{root}</dict>'
                    '</vorlix-settings>\n')

    def saved(self, name):
        for key in ET.parse(self.settings).getroot().find("dict").findall("key"):
            if key.get("name") == name:
                return int(key[0].text)
        return None

    def visit(self):
        """Starts the program on the Aminet site and quits it once the
        start-up (connect, index, message of the day) is over."""
        env = dict(self.env, VORLIX_HEADLESS_ANSWERS="text:p", VORLIX_ASSIGN_T=self.t)
        p = self.start("Aminet", "PORTNAME=S", env=env)
        self.wait_until_idle("S", p)
        r = self.ctl("S", "QUIT")
        self.assertEqual(r.returncode, 0, r.stderr)
        status, _, err = self.finish(p)
        self.assertEqual(status, 0, err)

    def wait_for_file(self, path, timeout=20):
        deadline = time.monotonic() + timeout
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(path), path)

    def test_message_of_the_day_once_per_stamp_and_the_visit_remembered(self):
        self.visit()
        sent = self.dialogue()
        self.assertIn("RETR info/adt/ADT_RECENT_14", sent)
        self.assertNotIn("LIST", sent)
        self.assertEqual(sent.count("RETR info/adt/aminet-motd"), 1)
        self.assertLess(sent.index("RETR info/adt/ADT_RECENT_14"), sent.index("RETR info/adt/aminet-motd"))
        self.wait_for_file(self.shown)
        with open(self.shown, "rb") as f, open(os.path.join(TREE, "info/adt/aminet-motd"), "rb") as motd:
            self.assertEqual(f.read(), motd.read())
        self.assertEqual(self.saved("LastAminetDate"), NEWEST_UPLOAD)
        self.assertEqual(self.saved("LastAMOTD"), MOTD_STAMP)

        os.remove(self.shown)
        self.visit()
        sent = self.dialogue()
        self.assertEqual(sent.count("RETR info/adt/ADT_RECENT_14"), 2)
        self.assertEqual(sent.count("RETR info/adt/aminet-motd"), 1)
        self.assertFalse(os.path.exists(self.shown))

    def test_a_script_on_the_aminet_site_lists_the_index_fetches_by_path_and_uploads_to_new(self):
        # Scripts connect without Aminet mode (their sites are plain
        # addresses); the site named at start-up brings it. GET names a
        # remote file, not an index entry, so an archive is fetched by its
        # path, without its readme.
        local = os.path.join(self.dir, "local")
        os.mkdir(local)
        self.write_settings()
        env = dict(self.env, VORLIX_HEADLESS_ANSWERS="text:p", VORLIX_ASSIGN_T=self.t)
        p = self.start("Aminet", "PORTNAME=S", env=env)
        self.wait_until_idle("S", p)
        # No requester waits from here on (a failed batch would keep the
        # transfer window open for the user).
        self.assertEqual(self.ctl("S", "SETATTR", "QUIET=TRUE").returncode, 0)
        self.assertEqual(self.ctl("S", "LCD", "DIR=" + local).returncode, 0)
        r = self.ctl("S", "GETATTR", "STEM=A", "FILELIST")
        # The index's empty line and the line that stops after the archive
        # directory make entries without a name.
        names = [line.split("=", 1)[1] for line in r.stdout.splitlines() if ".NAME=" in line]
        self.assertEqual(sorted(names), ["", "", "chess.lha", "lha.lha", "old.lha", "tune.mod"])

        r = self.ctl("S", "GET", "FILE=game/think/chess.lha")
        self.assertEqual(r.returncode, 0, (r.stdout, r.stderr, self.dialogue()))
        with open(os.path.join(local, "chess.lha"), "rb") as got, \
                open(os.path.join(TREE, "game/think/chess.lha"), "rb") as want:
            self.assertEqual(got.read(), want.read())

        upload = os.path.join(self.dir, "mine.lha")
        with open(upload, "wb") as f:
            f.write(b"new upload")
        self.assertEqual(self.ctl("S", "PUT", "FILE=" + upload).returncode, 0)
        with open(os.path.join(self.root, "new", "mine.lha"), "rb") as f:
            self.assertEqual(f.read(), b"new upload")
        self.assertEqual(self.ctl("S", "QUIT").returncode, 0)
        self.finish(p)
        sent = self.dialogue()
        self.assertIn("RETR game/think/chess.lha", sent)
        self.assertNotIn("RETR game/think/chess.readme", sent)
        self.assertIn("STOR new/mine.lha", sent)

if __name__ == "__main__":
    unittest.main()
