"""Runs vorlix headless in a private environment and talks to it with vorlixctl."""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
from xml.sax.saxutils import escape

from scripted_case import ScriptedCase

VORLIX = os.environ["VORLIX_BIN"]
VORLIXCTL = os.environ["VORLIXCTL_BIN"]


def xml_keys(keys):
    text = ""
    for key, value in keys.items():
        kind = "integer" if isinstance(value, int) else "string"
        shown = value if isinstance(value, int) else escape(str(value))
        text += f'<key name="{key}"><{kind}>{shown}</{kind}></key>'
    return text


def settings_document(sites, root_keys=None):
    """A settings file with `root_keys` whose site list holds `sites` (dicts
    of keys)."""
    rows = "".join("<dict>" + xml_keys(site) + "</dict>" for site in sites)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<vorlix-settings version="1"><dict>' +
            xml_keys(root_keys or {}) + '<key name="SiteList"><array>' + rows + "</array></key></dict>"
            "</vorlix-settings>\n")


class VorlixCase(unittest.TestCase):
    """Each test gets its own runtime, config, home and working folders."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="vorlix-it-")
        self.runtime = os.path.join(self.root, "run")
        os.mkdir(self.runtime, 0o700)
        self.config = os.path.join(self.root, "config")
        self.home = os.path.join(self.root, "home")
        self.cwd = os.path.join(self.root, "cwd")
        for d in (self.config, self.home, self.cwd):
            os.mkdir(d)
        self.env = dict(os.environ)
        self.env.update(
            VORLIX_UI="headless",
            XDG_RUNTIME_DIR=self.runtime,
            XDG_CONFIG_HOME=self.config,
            HOME=self.home,
            LANG="C",
        )
        self.env.pop("LC_ALL", None)
        self.env.pop("LC_MESSAGES", None)
        # No keyring in these runs: passwords stay in memory.
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.procs = []
        self.listeners = []

    def tearDown(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        for s in self.listeners:
            s.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def port_path(self, name):
        return os.path.join(self.runtime, "vorlix", name)

    def start(self, *args, env=None):
        p = subprocess.Popen([VORLIX, *args], cwd=self.cwd, env=env or self.env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
        self.procs.append(p)
        return p

    def wait_for_port(self, name, proc, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                self.fail(f"vorlix ended early with {proc.returncode}: {proc.stderr.read()}")
            try:
                with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                    s.connect(self.port_path(name))
                    return
            except OSError:
                time.sleep(0.02)
        self.fail(f"port {name} never answered")

    def wait_until_idle(self, name, proc):
        """Waits until the main loop serves the port: start-up is over."""
        self.wait_for_port(name, proc)
        # Any answer, even to a word that is no command, comes from the loop.
        self.ctl(name, "NO-SUCH-COMMAND")

    def ctl(self, port, *words):
        return subprocess.run([VORLIXCTL, "--port", port, *words], env=self.env,
                              capture_output=True, text=True, timeout=60)

    def finish(self, proc, timeout=30):
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            self.fail("vorlix did not end")
        return proc.returncode, out, err

    def occupy_port(self, name):
        """A live listener on the port's socket: the name counts as taken."""
        os.makedirs(os.path.dirname(self.port_path(name)), mode=0o700, exist_ok=True)
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.bind(self.port_path(name))
        s.listen(8)
        self.listeners.append(s)


class ProgramAndServerCase(VorlixCase, ScriptedCase):
    """The real program (VorlixCase) beside the scripted server."""

    def setUp(self):
        VorlixCase.setUp(self)
        ScriptedCase.setUp(self)

    def tearDown(self):
        ScriptedCase.tearDown(self)
        VorlixCase.tearDown(self)
