"""The common ground of the protocol tests: a temporary directory with a
served ROOT, the scripted pyftpdlib server on loopback, and the dialogue it
recorded (the login and QUIT left out); or a private vsftpd."""
import os
import shutil
import subprocess
import tempfile
import unittest

import vsftpd_server

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ftp_script_server.py")


class ScriptedCase(unittest.TestCase):
    """A temporary ROOT served by ftp_script_server.py (started by serve())
    and the log of the commands it received."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vorlix-ftp-")
        # A clean-up, not tearDown: it also runs when setUp stops half-way.
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.root = os.path.join(self.dir, "root")
        os.mkdir(self.root)
        self.log = os.path.join(self.dir, "commands")
        self.server = None

    def tearDown(self):
        if self.server is not None:
            self.server.kill()
            self.server.wait()
            self.server.stdout.close()

    def serve(self, *options, host="127.0.0.1"):
        self.host = host
        self.server = subprocess.Popen(
            ["/usr/bin/python3", SERVER, self.root, self.log, "--host", host, *options],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.server.stdout.readline())

    def serve_vsftpd(self, **options):
        """Serves ROOT with a private vsftpd instead (after setUp); the test
        is skipped where vsftpd cannot run. `options` go to PrivateVsftpd
        (host, max_rate)."""
        reason = vsftpd_server.unavailable()
        if reason:
            self.skipTest(reason)
        self.vsftpd = vsftpd_server.PrivateVsftpd(self.dir, self.root, **options)
        self.vsftpd.start()
        self.addCleanup(self.vsftpd.stop)
        self.host, self.port = self.vsftpd.host, self.vsftpd.port

    def put_remote(self, name, data):
        with open(os.path.join(self.root, name), "wb") as f:
            f.write(data)

    def dialogue(self):
        with open(self.log) as f:
            lines = f.read().splitlines()
        return [l for l in lines if l not in ("USER u", "PASS p", "QUIT")]

    def local(self, name):
        return os.path.join(self.dir, name)

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

