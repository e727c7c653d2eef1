"""What a test does as a user of the real program on a private desktop,
through the AT-SPI driver in self.ui: pick menu items, answer requesters,
read the file list, and wait for what should follow. Mixed into a
harness.VorlixCase whose self.desktop is a started desktop.Desktop."""
import os
import time

import desktop
from harness import VorlixCase, settings_document
from scripted_case import ScriptedCase


class DesktopUser:
    def launch_on_desktop(self, sites, root_keys, port_name):
        """Writes the settings file, starts Vorlix on the desktop with its
        windows and waits for its main loop; self.ui then drives it."""
        os.makedirs(os.path.join(self.config, "vorlix"), exist_ok=True)
        with open(os.path.join(self.config, "vorlix", "Vorlix.xml"), "w") as f:
            f.write(settings_document(sites, root_keys))
        env = dict(self.env, **self.desktop.env)
        env.pop("VORLIX_UI", None)
        self.program = self.start(f"PORTNAME={port_name}", env=env)
        self.wait_until_idle(port_name, self.program)
        self.ui = self.desktop.driver("vorlix", env)
        self.addCleanup(self.ui.close)

    def menu(self, name):
        self.ui("press", role="menu item", name=name)

    def answer(self, title, text=None, button="OK"):
        if text is not None:
            self.ui("set_text", window=title, text=text)
        self.ui("press", window=title, role="push button", name=button)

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

    def tag_only(self, name):
        """Tags exactly the row `name`: untag all, then toggle that row."""
        self.menu("Untag all")
        self.ui("press", role="table cell", name=name)

    def wait_until(self, check, what, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if check():
                return
            time.sleep(0.2)
        self.fail(f"{what} did not happen")

    @staticmethod
    def read(path):
        with open(path, "rb") as f:
            return f.read()


class ScriptedDesktopCase(VorlixCase, ScriptedCase, DesktopUser):
    """The real program on a private desktop against the scripted server,
    with a download drawer self.down; a program a test left running is
    killed."""

    def setUp(self):
        VorlixCase.setUp(self)
        ScriptedCase.setUp(self)
        self.desktop = desktop.Desktop().start()
        self.addCleanup(self.desktop.stop)
        self.down = os.path.join(self.home, "down")
        os.mkdir(self.down)
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        ScriptedCase.tearDown(self)
        VorlixCase.tearDown(self)
