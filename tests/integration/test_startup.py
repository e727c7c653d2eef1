"""Start-up, port naming, shutdown and exit statuses of the real program."""
import os
import re
import signal
import socket
import stat
import unittest

from harness import ProgramAndServerCase, VorlixCase, settings_document


def unused_x_display():
    """A display number no local X server answers on, by socket file or by
    abstract name."""
    for number in range(90, 200):
        path = f"/tmp/.X11-unix/X{number}"
        if os.path.exists(path) or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            try:
                s.connect("\0" + path)
            except OSError:
                return number
    raise RuntimeError("no free X display number")


def unused_loopback_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class StartupAndShutdown(VorlixCase):
    def test_quit_through_port_ends_with_status_zero(self):
        p = self.start("PORTNAME=X")
        self.wait_for_port("X", p)
        r = self.ctl("X", "QUIT")
        self.assertEqual(r.returncode, 0, r.stderr)
        status, _, err = self.finish(p)
        self.assertEqual(status, 0, err)
        self.assertFalse(os.path.exists(self.port_path("X")), "socket left behind")

    def test_second_instance_takes_numbered_port(self):
        first = self.start("PORTNAME=X")
        self.wait_for_port("X", first)
        second = self.start("PORTNAME", "X")
        self.wait_for_port("X.1", second)
        self.assertEqual(self.ctl("X.1", "QUIT").returncode, 0)
        self.assertEqual(self.finish(second)[0], 0)
        self.assertEqual(self.ctl("X", "QUIT").returncode, 0)
        self.assertEqual(self.finish(first)[0], 0)

    def test_all_port_names_taken_exits_10(self):
        self.occupy_port("X")
        for n in range(1, 100):
            self.occupy_port(f"X.{n}")
        status, _, _ = self.finish(self.start("PORTNAME=X"))
        self.assertEqual(status, 10)

    def test_stale_socket_is_replaced(self):
        self.occupy_port("X")
        self.listeners.pop().close()  # the file stays, nobody answers
        p = self.start("PORTNAME=X")
        self.wait_for_port("X", p)
        self.assertEqual(self.ctl("X", "QUIT").returncode, 0)
        self.assertEqual(self.finish(p)[0], 0)

    def test_arguments_that_do_not_fit_exit_1(self):
        for args in (["a", "b"], ["PORTNAME"], ["ICONIFIED=yes", "x", "y"]):
            with self.subTest(args=args):
                status, _, err = self.finish(self.start(*args))
                self.assertEqual(status, 1)
                self.assertNotEqual(err.strip(), "")

    def test_break_c_while_idle_ends_normally(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(sig=sig):
                p = self.start("PORTNAME=B")
                self.wait_until_idle("B", p)
                p.send_signal(sig)
                status, _, err = self.finish(p)
                self.assertEqual(status, 0, err)
                self.assertFalse(os.path.exists(self.port_path("B")))

    def test_without_a_display_it_ends_with_status_20_and_says_why(self):
        bare = dict(self.env)
        for name in ("VORLIX_UI", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"):
            bare.pop(name, None)
        # A TCP display on loopback where nobody listens: Qt itself finds
        # it gone (X displays N listen on port 6000 + N).
        tcp_display = unused_loopback_port() - 6000
        cases = {
            "nothing set": {},
            "no such local X server": {"DISPLAY": f":{unused_x_display()}"},
            "a TCP X server that does not answer": {"DISPLAY": f"127.0.0.1:{tcp_display}"},
            "xcb asked for without DISPLAY": {"QT_QPA_PLATFORM": "xcb"},
        }
        for label, extra in cases.items():
            with self.subTest(label):
                status, _, err = self.finish(self.start("PORTNAME=N", env=dict(bare, **extra)))
                self.assertEqual(status, 20, err)
                self.assertIn("No window system answered; set VORLIX_UI=headless", err)
                self.assertFalse(os.path.exists(self.port_path("N")))

    def test_version_and_help(self):
        status, out, _ = self.finish(self.start("--version"))
        self.assertEqual(status, 0)
        self.assertRegex(out, r"^Vorlix \d+\.\d+\.\d+ \(\d+\.\d+\.\d+\)\n$")
        status, out, _ = self.finish(self.start("--help"))
        self.assertEqual(status, 0)
        self.assertIn("PORTNAME/K", out)

    def test_vorlixctl_without_program_exits_20(self):
        r = self.ctl("NOBODY", "QUIT")
        self.assertEqual(r.returncode, 20)
        self.assertNotEqual(r.stderr.strip(), "")

    def test_unknown_command_and_bad_arguments_give_10(self):
        p = self.start("PORTNAME=C")
        self.wait_for_port("C", p)
        for words in (["FROBNICATE"], ["GET"], ["QUIT", "now"]):
            with self.subTest(words=words):
                r = self.ctl("C", *words)
                self.assertEqual(r.returncode, 10)
                self.assertNotEqual(r.stderr.strip(), "")
        self.assertEqual(self.ctl("C", "QUIT").returncode, 0)
        self.assertEqual(self.finish(p)[0], 0)


class SettingsAtStartup(VorlixCase):
    def test_named_settings_file_that_does_not_exist_is_not_created_unasked(self):
        target = os.path.join(self.root, "mine.xml")
        p = self.start("PORTNAME=S", f"SETTINGS={target}")
        self.wait_for_port("S", p)
        self.assertEqual(self.ctl("S", "QUIT").returncode, 0)
        self.assertEqual(self.finish(p)[0], 0)
        # Nothing changed, so nothing is asked and nothing is written.
        self.assertFalse(os.path.exists(target))

    def test_a_fifo_as_settings_file_neither_hangs_start_up_nor_is_replaced(self):
        config_fifo = os.path.join(self.config, "vorlix", "Vorlix.xml")
        os.mkdir(os.path.dirname(config_fifo))
        named_fifo = os.path.join(self.root, "named.xml")
        for fifo, args in ((config_fifo, ()), (named_fifo, (f"SETTINGS={named_fifo}",))):
            with self.subTest(fifo=fifo):
                os.mkfifo(fifo, 0o600)
                p = self.start("PORTNAME=F", *args)
                self.wait_for_port("F", p, timeout=10)
                self.assertEqual(self.ctl("F", "QUIT").returncode, 0)
                status, _, err = self.finish(p)
                self.assertEqual(status, 0, err)
                self.assertIn(f"{fifo} is not a regular file", err)
                self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
                os.unlink(fifo)

    def test_a_fifo_in_the_start_directory_is_passed_over_and_sigterm_still_ends(self):
        fifo = os.path.join(self.cwd, "Vorlix.xml")
        os.mkfifo(fifo, 0o600)
        p = self.start("PORTNAME=F")
        self.wait_until_idle("F", p)
        p.send_signal(signal.SIGTERM)
        status, _, err = self.finish(p, timeout=10)
        self.assertEqual(status, 0, err)
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))


class SaveAtExit(ProgramAndServerCase):
    def test_a_save_that_fails_at_exit_is_shown_in_an_error_requester(self):
        # A site that remembers its last directory changes the settings
        # when the session ends; by then a file stands where the settings'
        # folder was, so the silent save at exit fails.
        os.makedirs(os.path.join(self.root, "pub", "sub"))
        self.serve()
        folder = os.path.join(self.dir, "settings")
        os.mkdir(folder)
        path = os.path.join(folder, "Vorlix.xml")
        site = {"SiteName": "Mine", "SiteAddress": f"127.0.0.1 {self.port}", "LoginName": "u",
                "Anonymous": 0, "SaveRemDir": 1, "RemoteDir": "/pub"}
        with open(path, "w") as f:
            f.write(settings_document([site], {"SavePrefsSilently": 1, "PassiveMode": 1}))
        env = dict(self.env, VORLIX_HEADLESS_ANSWERS="text:p")
        p = self.start("PORTNAME=E", f"SETTINGS={path}", "Mine", env=env)
        self.wait_until_idle("E", p)
        r = self.ctl("E", "CD", "DIR=sub")
        self.assertEqual(r.returncode, 0, r.stderr)
        os.rename(folder, folder + ".moved")
        with open(folder, "w") as f:
            f.write("in the way\n")

        self.assertEqual(self.ctl("E", "QUIT").returncode, 0)
        status, _, err = self.finish(p)
        self.assertEqual(status, 0, err)
        self.assertRegex(err, r"\[error\] Vorlix\n" + re.escape(path) + r": [^\n]+\n\[OK\] -> 0\n")

if __name__ == "__main__":
    unittest.main()
