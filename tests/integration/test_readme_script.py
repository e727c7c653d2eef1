"""The example script of the README, run as a user would run it: only the
server's address, port and login name are put in for the example's."""
import os
import re
import signal
import subprocess
import unittest

from harness import VORLIX, VORLIXCTL, ProgramAndServerCase


README = os.path.join(os.environ["VORLIX_SOURCE_DIR"], "README.md")


def example_script():
    """The indented block after the README's "A script that connects"."""
    with open(README) as f:
        text = f.read()
    start = text.index("A script that connects")
    block = re.search(r"\n\n((?:    .*\n|\n)+)", text[start:]).group(1)
    return "".join(line[4:] + "\n" for line in block.rstrip().split("\n"))


class ReadmeScript(ProgramAndServerCase):
    def test_connects_lists_downloads_and_quits(self):
        os.mkdir(os.path.join(self.root, "pub"))
        self.put_remote("pub/README", b"read me first\n")
        self.serve()
        script = example_script()
        example = "HOST=ftp.example.org PORT=21 USERNAME=me"
        self.assertIn(example, script)
        script = script.replace(example, "HOST=127.0.0.1 PORT=%d USERNAME=u" % self.port)
        os.mkdir(os.path.join(self.home, "Downloads"))
        env = dict(self.env, FTP_PASSWORD="p",
                   PATH=os.pathsep.join([os.path.dirname(VORLIX), os.path.dirname(VORLIXCTL), os.environ["PATH"]]))
        # A group of its own, so that a Vorlix the script left running
        # after a failure goes too.
        p = subprocess.Popen(["/bin/sh", "-c", script], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, start_new_session=True)
        try:
            out, err = p.communicate(timeout=120)
        finally:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()
        self.assertEqual(p.returncode, 0, err)
        self.assertEqual(out.strip(), "DIR.FILELIST.0.NAME=README")
        self.assertEqual(self.read(os.path.join(self.home, "Downloads", "README")), b"read me first\n")
        self.assertEqual([line for line in self.dialogue() if line.startswith(("CWD", "RETR"))],
                         ["CWD /pub", "RETR README"])


if __name__ == "__main__":
    unittest.main()
