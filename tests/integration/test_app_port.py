"""The desktop's application interface (org.freedesktop.Application) of the
real program on the Qt backend (offscreen), on the private session bus that
dbus-run-session gives this test: Activate, Open with files that are then
uploaded to the recording server on loopback, quit through ActivateAction,
and a second instance that runs without the name."""
import os
import shutil
import subprocess
import time
import unittest

from harness import VorlixCase
from scripted_case import ScriptedCase

APP_ID = "org.vorlix.Vorlix"
APP_PATH = "/org/vorlix/Vorlix"
IFACE = "org.freedesktop.Application"


def skip_reason():
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "no private session bus (run under dbus-run-session)"
    if not shutil.which("gdbus"):
        return "gdbus missing"
    return None


def gdbus(dest, path, method, *args):
    return subprocess.run(["gdbus", "call", "--session", "--dest", dest, "--object-path", path,
                           "--method", method, *args], capture_output=True, text=True, timeout=30)


def call_app(method, *args):
    return gdbus(APP_ID, APP_PATH, f"{IFACE}.{method}", *args)


def name_owner_pid():
    """The process that owns the application's name, or None."""
    owner = gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetNameOwner", APP_ID)
    if owner.returncode != 0:
        return None
    unique = owner.stdout.strip()[2:-3]  # ('1:23',)
    pid = gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus.GetConnectionUnixProcessID", unique)
    return int(pid.stdout.strip()[8:-2]) if pid.returncode == 0 else None  # (uint32 1234,)


@unittest.skipIf(skip_reason(), skip_reason())
class ApplicationInterface(VorlixCase, ScriptedCase):
    def setUp(self):
        VorlixCase.setUp(self)
        ScriptedCase.setUp(self)
        # The Qt backend off screen, on this test's bus.
        self.env.pop("VORLIX_UI", None)
        self.env.update(QT_QPA_PLATFORM="offscreen", DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])

    def tearDown(self):
        ScriptedCase.tearDown(self)
        VorlixCase.tearDown(self)

    def launch(self, port):
        p = self.start(f"PORTNAME={port}")
        self.wait_until_idle(port, p)
        return p

    def wait_for_owner(self, proc):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if name_owner_pid() == proc.pid:
                return
            time.sleep(0.05)
        self.fail(f"{APP_ID} never owned by {proc.pid}")

    def sent(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()

    def wait_for(self, check, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if check():
                return
            time.sleep(0.1)
        self.fail(f"{what}; the server saw {self.sent()}")

    def test_opened_files_are_uploaded_and_quit_ends_the_program(self):
        self.serve()
        p = self.launch("APP")
        self.wait_for_owner(p)
        r = self.ctl("APP", "SETATTR", "HOST=127.0.0.1", f"PORT={self.port}", "USERNAME=u", "PASSWORD=p")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.ctl("APP", "CONNECT")
        self.assertEqual(r.returncode, 0, r.stderr)

        r = call_app("Activate", "{}")
        self.assertEqual(r.returncode, 0, r.stderr)
        local = os.path.join(self.home, "to send")
        os.mkdir(local)
        files = {"first.txt": b"first\n", "second file.bin": bytes(range(256)) * 40}
        for name, data in files.items():
            with open(os.path.join(local, name), "wb") as f:
                f.write(data)
        uris = ", ".join("'file://" + os.path.join(local, name).replace(" ", "%20") + "'" for name in files)
        # A drawer and a remote address in the same call are left alone.
        r = call_app("Open", f"['file://{local}', 'https://example.org/x.lha', {uris}]", "{}")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.wait_for(lambda: all(os.path.exists(os.path.join(self.root, n)) for n in files)
                      and self.sent().count("LIST") >= 2, "the opened files were not uploaded and listed")
        for name, data in files.items():
            with open(os.path.join(self.root, name), "rb") as f:
                self.assertEqual(f.read(), data, name)
        self.assertEqual([c for c in self.sent() if c.startswith("STOR")], [f"STOR {n}" for n in files])

        r = call_app("ActivateAction", "no-such-action", "[]", "{}")
        self.assertNotEqual(r.returncode, 0)
        self.assertIsNone(p.poll())
        r = call_app("ActivateAction", "quit", "[]", "{}")
        self.assertEqual(r.returncode, 0, r.stderr)
        status, _, err = self.finish(p)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.sent()[-1], "QUIT")

    def test_a_second_instance_runs_without_the_name(self):
        first = self.launch("ONE")
        self.wait_for_owner(first)
        second = self.launch("TWO")
        # The second answers its own port while the first keeps the name.
        self.assertEqual(name_owner_pid(), first.pid)
        self.assertEqual(call_app("ActivateAction", "hide", "[]", "{}").returncode, 0)
        self.assertEqual(call_app("ActivateAction", "show", "[]", "{}").returncode, 0)
        self.assertEqual(call_app("ActivateAction", "quit", "[]", "{}").returncode, 0)
        self.assertEqual(self.finish(first)[0], 0)
        self.assertIsNone(second.poll())
        r = self.ctl("TWO", "QUIT")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.finish(second)[0], 0)


if __name__ == "__main__":
    unittest.main()
