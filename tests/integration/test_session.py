"""The SITE start-up argument: the real program, headless, logs in to a
scripted server on loopback, changes to the address's directory, lists it
and, when it quits, leaves the server with QUIT."""
import os
import unittest

from harness import VorlixCase
from scripted_case import ScriptedCase


class StartupSite(VorlixCase, ScriptedCase):
    def setUp(self):
        VorlixCase.setUp(self)
        ScriptedCase.setUp(self)

    def tearDown(self):
        ScriptedCase.tearDown(self)
        VorlixCase.tearDown(self)

    def commands(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()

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
        self.assertEqual(sent[:2], ["USER u", "PASS p"])
        self.assertIn("CWD pub", sent)
        self.assertIn("LIST", sent)
        self.assertLess(sent.index("CWD pub"), sent.index("LIST"))
        self.assertEqual(sent[-1], "QUIT")
        self.assertIn("Enter password for user:\nu", err)


if __name__ == "__main__":
    unittest.main()
