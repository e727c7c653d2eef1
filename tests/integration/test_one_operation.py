"""One operation at a time, as a user meets it: the real program on a
private desktop, driven through AT-SPI while a connect hangs or a download
runs, against the scripted server on loopback. Clicks that would start a
second operation are greyed and refused; the running one finishes whole,
and "Abort" and "Quit" end it."""
import os
import socket
import unittest

import desktop
from desktop_user import ScriptedDesktopCase

BUSY = "Busy: wait until the current operation ends, or abort it."
BIG = bytes(range(256)) * 8192  # 2 MiB
SMALL = b"small file\n"
# The download of BIG takes about sixteen seconds: time enough for a
# screen reader's clicks on a loaded machine.
RATE = 128 * 1024


def hanging_listener():
    """A listener whose accept queue is full: a connect to it hangs in the
    TCP handshake. Returns the listener and the sockets that fill it."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    fillers = []
    for _ in range(3):
        s = socket.socket()
        s.setblocking(False)
        s.connect_ex(listener.getsockname())
        fillers.append(s)
    return listener, fillers


@unittest.skipIf(not desktop.available(), "Xvfb, dbus-launch or pyatspi missing")
class OneOperation(ScriptedDesktopCase):
    def setUp(self):
        super().setUp()
        self.put_remote("big.bin", BIG)
        self.put_remote("small.txt", SMALL)

    def launch(self, *server_options, extra_sites=()):
        self.serve("--anonymous", *server_options)
        sites = [*extra_sites,
                 {"SiteName": "Loopback", "SiteAddress": "127.0.0.1", "Port": self.port, "Anonymous": 1,
                  "HotList": 1, "LocalDir": self.down}]
        self.launch_on_desktop(sites, {"Log": 1, "PassiveMode": 1}, "BUSY")

    def connect(self):
        self.menu("Loopback")
        self.wait_for_names(lambda n: "big.bin" in n, "after connecting")

    def sensitive(self, role, name, window=None):
        return self.ui("sensitive", role=role, name=name, window=window)["sensitive"]

    def windows(self):
        return self.ui("windows")["windows"]

    def transfer_window_open(self):
        return any("file(s) left" in w for w in self.windows())

    def log_shows(self, text):
        """Whether a row of the log pane (a list after the file list) holds `text`."""
        for index in range(1, 4):
            try:
                cells = self.ui("cells", table=index, timeout=1)["cells"]
            except AssertionError:
                return False
            if any(text in cell for row in cells for cell in row):
                return True
        return False

    def commands(self):
        with open(self.log) as f:
            return f.read().splitlines()

    def start_big_download(self):
        self.connect()
        self.tag_only("big.bin")
        self.menu("Get")
        self.wait_until(self.transfer_window_open, "the transfer window")

    def quit_and_expect_success(self):
        self.menu("Quit")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)

    def test_a_hotlist_pick_while_a_connect_hangs_is_refused_and_abort_ends_the_connect(self):
        listener, fillers = hanging_listener()
        self.addCleanup(listener.close)
        for s in fillers:
            self.addCleanup(s.close)
        hang = {"SiteName": "Hang", "SiteAddress": "127.0.0.1", "Port": listener.getsockname()[1],
                "Anonymous": 1, "HotList": 1}
        self.launch(extra_sites=[hang])
        self.menu("Hang")
        self.wait_until(lambda: "Vorlix Connect window" in self.windows(), "the connect window")

        self.assertFalse(self.sensitive("menu item", "Loopback"))
        self.assertFalse(self.sensitive("push button", "Connect"))
        # A press the greying did not stop (a screen reader may try) changes nothing.
        self.menu("Loopback")
        self.assertTrue("Vorlix Connect window" in self.windows())
        self.assertEqual(self.program.poll(), None)

        self.ui("press", window="Vorlix Connect window", role="push button", name="Abort")
        self.wait_until(lambda: "Vorlix Connect window" not in self.windows(), "the end of the connect")
        self.assertTrue(self.sensitive("menu item", "Loopback"))
        self.assertNotIn("USER anonymous", self.commands())

        self.connect()
        self.quit_and_expect_success()

    def test_parent_reload_and_a_double_click_during_a_download_leave_it_whole(self):
        self.launch("--throttle", str(RATE))
        self.start_big_download()
        self.assertFalse(self.sensitive("menu item", "Parent"))
        self.assertFalse(self.sensitive("push button", "Reload"))
        self.assertTrue(self.sensitive("menu item", "Untag all"))
        # The row of a file: a double-click would download it at once.
        self.ui("double_click", name="small.txt")
        self.wait_until(lambda: self.log_shows(BUSY), "the busy line in the log")
        # Presses that the greying should stop (a screen reader may try).
        self.menu("Parent")
        self.ui("press", role="push button", name="Reload")

        target = os.path.join(self.down, "big.bin")
        self.wait_until(lambda: not self.transfer_window_open(), "the end of the download", timeout=90)
        self.assertEqual(self.read(target), BIG)
        self.assertFalse(os.path.exists(os.path.join(self.down, "small.txt")))
        sent = self.commands()
        retr = sent.index("RETR big.bin")
        self.assertEqual(sent[retr + 1], "SENT big.bin", sent)
        self.assertTrue(self.sensitive("menu item", "Parent"))
        self.quit_and_expect_success()

    def test_get_while_the_window_waits_after_a_failure_is_refused_and_quit_ends_it(self):
        self.launch("--refuse", "RETR:1")
        self.connect()
        self.tag_only("small.txt")
        self.menu("Get")
        self.wait_until(self.transfer_window_open, "the transfer window")
        self.wait_until(lambda: not self.sensitive("push button", "Abort transfer"), "the failed batch's wait")
        self.assertFalse(self.sensitive("menu item", "Get"))
        self.menu("Get")
        self.assertEqual(self.commands().count("RETR small.txt"), 1)
        self.quit_and_expect_success()
        self.assertFalse(os.path.exists(os.path.join(self.down, "small.txt")))

    def test_quit_during_a_download_aborts_it_and_ends_the_program(self):
        self.launch("--throttle", str(RATE))
        self.start_big_download()
        self.quit_and_expect_success()
        sent = self.commands()
        self.assertIn("RETR big.bin", sent)
        self.assertNotIn("SENT big.bin", sent)
        self.assertEqual(sent[-1], "QUIT", sent)


if __name__ == "__main__":
    unittest.main()
