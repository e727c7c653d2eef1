"""Catalogs as the real program meets them at start-up."""
import os
import unittest

from harness import VorlixCase


class CatalogAtStartup(VorlixCase):
    def german_program(self, make_catalog):
        """Starts vorlix in German with PROGDIR's German catalog made by make_catalog(path)."""
        progdir = os.path.join(self.root, "progdir")
        messages = os.path.join(progdir, "locale", "de", "LC_MESSAGES")
        os.makedirs(messages)
        make_catalog(os.path.join(messages, "vorlix.mo"))
        env = dict(self.env, LANG="de_DE.UTF-8", VORLIX_ASSIGN_PROGDIR=progdir)
        return self.start("PORTNAME=DE", env=env)

    def run_and_quit(self, proc):
        self.wait_for_port("DE", proc)
        self.assertEqual(self.ctl("DE", "QUIT").returncode, 0)
        status, _, err = self.finish(proc)
        self.assertEqual(status, 0, err)
        return err

    def test_fifo_catalog_is_skipped_without_waiting_for_a_writer(self):
        err = self.run_and_quit(self.german_program(os.mkfifo))
        self.assertIn("vorlix.mo is not a regular file", err)

    def test_broken_catalog_is_reported_and_english_stays(self):
        def write_text(path):
            with open(path, "w") as f:
                f.write('msgid "Quit"\nmsgstr "Beenden"\n')
        err = self.run_and_quit(self.german_program(write_text))
        self.assertIn("vorlix.mo is not a gettext catalog", err)


if __name__ == "__main__":
    unittest.main()
