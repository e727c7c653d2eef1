"""File transfers of the protocol engine against scripted pyftpdlib servers
and vsftpd on loopback: the exact dialogue and byte-identical files."""
import os
import signal
import socket
import subprocess
import threading
import time
import unittest

from scripted_case import ScriptedCase

DRIVER = os.environ["TRANSFER_DRIVER"]


class TransferCase(ScriptedCase):
    def run_driver(self, mode, type_, verb, remote, local, *restart, timeout_ms=None, wait=True):
        env = dict(os.environ)
        if timeout_ms is not None:
            env["VORLIX_TEST_TIMEOUT_MS"] = str(timeout_ms)
        p = subprocess.Popen([DRIVER, self.host, str(self.port), "u", "p", mode, type_, verb, remote, local,
                              *[str(r) for r in restart]], stdout=subprocess.PIPE, text=True, env=env)
        if not wait:
            return p
        out, _ = p.communicate(timeout=60)
        return self.first_line(out)

    def break_off(self, p, after, timeout):
        """Break C to a running driver `after` seconds; its output and the
        seconds it took to end after the break."""
        time.sleep(after)
        start = time.monotonic()
        p.send_signal(signal.SIGINT)
        try:
            out, _ = p.communicate(timeout=timeout)
        finally:
            p.kill()
            p.wait()
        return out, time.monotonic() - start

    def first_line(self, out):
        """The transfer's result line; the answer to QUIT is kept apart."""
        lines = out.splitlines()
        self.quit_reply = next((l for l in lines if l.startswith("quit=")), None)
        return lines[0] if lines else ""


class ScriptedServerTransfers(TransferCase):
    def test_download_and_upload_are_byte_identical_in_both_modes(self):
        data = os.urandom(300000)
        self.put_remote("f.bin", data)
        self.serve()
        for mode in ("active", "passive"):
            with self.subTest(mode=mode):
                out = self.local(mode + ".bin")
                self.assertEqual(self.run_driver(mode, "I", "get", "f.bin", out), "result=0 reply=226")
                self.assertEqual(self.read(out), data)
                self.assertEqual(self.run_driver(mode, "I", "put", mode + ".up", out), "result=0 reply=226")
                self.assertEqual(self.read(os.path.join(self.root, mode + ".up")), data)
        d = self.dialogue()
        self.assertEqual([l.split(" ")[0] for l in d],
                         ["TYPE", "PORT", "RETR", "TYPE", "PORT", "STOR", "TYPE", "EPSV", "RETR", "TYPE", "EPSV", "STOR"])

    def test_uploads_send_page_multiples_and_downloads_keep_the_link_segment(self):
        # A server that writes each read to its file writes page-aligned
        # blocks only if our segments carry page multiples; on loopback they
        # would carry 65483 bytes. Downloads are left to the server.
        with open("/proc/sys/net/ipv4/tcp_timestamps") as f:
            timestamps = f.read().strip() != "0"
        upload_segment = 16384 if timestamps else 16396
        data = os.urandom(1 << 20)
        self.put_remote("f.bin", data)
        self.serve("--log-segments")
        for mode in ("active", "passive"):
            with self.subTest(mode=mode):
                out = self.local(mode + ".bin")
                self.assertEqual(self.run_driver(mode, "I", "get", "f.bin", out), "result=0 reply=226")
                self.assertEqual(self.run_driver(mode, "I", "put", mode + ".up", out), "result=0 reply=226")
                self.assertEqual(self.read(os.path.join(self.root, mode + ".up")), data)
        segments = [l.split(" ")[1:] for l in self.dialogue() if l.startswith("SEGMENT ")]
        self.assertEqual([direction for direction, _ in segments], ["out", "in", "out", "in"])
        for direction, size in segments:
            if direction == "in":
                self.assertEqual(int(size), upload_segment)
            else:
                self.assertGreater(int(size), upload_segment)

    def test_port_refused_once_falls_back_to_the_default_port_for_that_transfer(self):
        self.put_remote("f.bin", b"x" * 10)
        self.serve("--refuse", "PORT:1")
        # The server cannot connect to the default data port (it never does
        # without PORT), so only the dialogue is compared.
        self.run_driver("active", "I", "get", "f.bin", self.local("o"), timeout_ms=1500)
        d = self.dialogue()
        self.assertEqual(d[1].split(" ")[0], "PORT")
        self.assertEqual(d[2], "RETR f.bin", "no second PORT after the refusal")

    def test_resume_appends_to_a_1000_byte_file_after_rest(self):
        data = os.urandom(5000)
        self.put_remote("f.bin", data)
        out = self.local("partial")
        with open(out, "wb") as f:
            f.write(data[:1000])
        self.serve()
        self.assertEqual(self.run_driver("passive", "I", "get", "f.bin", out, 1000), "result=0 reply=226")
        self.assertEqual(self.read(out), data)
        self.assertEqual(self.dialogue(), ["TYPE I", "EPSV", "REST 1000", "RETR f.bin"])

    def test_rest_refused_leaves_the_local_file_untouched(self):
        self.put_remote("f.bin", b"y" * 3000)
        out = self.local("partial")
        with open(out, "wb") as f:
            f.write(b"z" * 1000)
        self.serve("--refuse", "REST")
        self.assertEqual(self.run_driver("active", "I", "get", "f.bin", out, 1000), "result=1 reply=500")
        self.assertEqual(self.read(out), b"z" * 1000)
        self.assertEqual([l.split(" ")[0] for l in self.dialogue()], ["TYPE", "PORT", "REST"])

    def test_a_source_that_fails_to_read_is_no_finished_upload(self):
        # /proc/self/mem can be opened, but reading it at offset 0 fails.
        self.serve()
        for type_ in ("I", "A"):
            with self.subTest(type=type_):
                self.assertEqual(self.run_driver("passive", type_, "put", "mem." + type_, "/proc/self/mem"),
                                 "result=2 reply=-1")
                self.assertEqual(self.quit_reply, "quit=221", "the connection is in step after the failure")

    def test_ascii_line_ends(self):
        self.put_remote("t.txt", b"A\r\nB\r\r\nC\r")
        self.serve()
        out = self.local("t.txt")
        # pyftpdlib sends stored bytes unchanged in ASCII mode.
        self.assertEqual(self.run_driver("passive", "A", "get", "t.txt", out), "result=0 reply=226")
        self.assertEqual(self.read(out), b"A\nB\r\nC\r")
        with open(self.local("up.txt"), "wb") as f:
            f.write(b"x\n")
        self.assertEqual(self.run_driver("passive", "A", "put", "up.txt", self.local("up.txt")), "result=0 reply=226")
        # pyftpdlib stores ASCII uploads with its own line ends (LF on Linux).
        self.assertEqual(self.read(os.path.join(self.root, "up.txt")), b"x\n")

    def test_abort_during_a_download_reads_the_transfer_and_abor_replies(self):
        # After the abort the connection must be in step again: QUIT gets
        # 221, not a reply left over from the abort.
        cases = [
            ("426,226", []),
            # 552 for the transfer: one reply more before the answer to ABOR.
            ("552,426,226", []),
            # All replies already received with the 150: the wait for an
            # answer must see them although the socket stays silent.
            ("426,226", ["--early-abort-replies"]),
        ]
        for replies, extra in cases:
            with self.subTest(replies=replies, extra=extra):
                if self.server is not None:
                    self.tearDown()
                    self.setUp()
                self.put_remote("big.bin", b"\0" * 10)
                self.serve("--stall", "--abort-replies", replies, *extra)
                p = self.run_driver("active", "I", "get", "big.bin", self.local("o"), wait=False)
                out, took = self.break_off(p, 1.0, 15)
                self.assertEqual(self.first_line(out), "result=2 reply=-1")
                self.assertEqual(self.quit_reply, "quit=221")
                self.assertLess(took, 5, "no wait for an answer already received")
                self.assertEqual(self.dialogue()[-2:], ["RETR big.bin", "ABOR"])

    def test_a_stalled_server_fails_after_the_time_limit(self):
        self.put_remote("big.bin", b"\0" * 10)
        self.serve("--stall")
        start = time.monotonic()
        out = self.run_driver("passive", "I", "get", "big.bin", self.local("o"), timeout_ms=1000)
        self.assertEqual(out, "result=2 reply=-1")
        self.assertLess(time.monotonic() - start, 20)
        self.assertEqual(self.dialogue()[-1], "ABOR")

    def test_a_data_connection_reset_mid_transfer_is_an_abort(self):
        data = os.urandom(200000)
        self.put_remote("f.bin", data)
        self.serve("--drop-after", "50000")
        out = self.run_driver("active", "I", "get", "f.bin", self.local("o"), timeout_ms=3000)
        # The reset may come before the end of the data is seen, or after.
        self.assertIn(out, ("result=2 reply=-1", "result=5 reply=426"))
        got = self.read(self.local("o"))
        self.assertEqual(got, data[:len(got)])
        self.assertLessEqual(len(got), 50000)

    def test_a_final_reply_other_than_2xx_fails_a_transfer_whose_data_all_moved(self):
        # The download's data connection ends cleanly after half the file,
        # then 426; the upload is taken whole, then 552. The data carries no
        # CR, so text mode keeps it as it is.
        data = os.urandom(200000).replace(b"\r", b"x")
        self.put_remote("f.bin", data)
        self.serve("--cut-after", "100000", "--store-reply", "552")
        for mode, type_ in (("active", "I"), ("passive", "I"), ("passive", "A")):
            with self.subTest(mode=mode, type=type_):
                out = self.local(mode + type_)
                self.assertEqual(self.run_driver(mode, type_, "get", "f.bin", out), "result=5 reply=426")
                self.assertEqual(self.read(out), data[:100000], "the part received stays for a resume")
                self.assertEqual(self.quit_reply, "quit=221")
                self.assertEqual(self.run_driver(mode, type_, "put", mode + type_, out), "result=5 reply=552")
                self.assertEqual(self.read(os.path.join(self.root, mode + type_)), data[:100000])
                self.assertEqual(self.quit_reply, "quit=221")

    def test_a_local_file_that_takes_no_data_fails_and_the_server_is_stopped(self):
        # Every write to /dev/full fails for want of room, as on a full disk.
        self.put_remote("f.bin", os.urandom(300000))
        self.serve()
        for type_ in ("I", "A"):
            with self.subTest(type=type_):
                self.assertEqual(self.run_driver("passive", type_, "get", "f.bin", "/dev/full"), "result=5 reply=-1")
                self.assertEqual(self.quit_reply, "quit=221", "the transfer's replies were all read")
                self.assertEqual(self.dialogue()[-1], "ABOR")

    def test_epsv_refused_then_pasv_and_a_227_naming_another_host(self):
        data = os.urandom(1000)
        self.put_remote("f.bin", data)
        # 192.0.2.1 is a documentation address nobody answers on.
        self.serve("--refuse", "EPSV", "--pasv-host", "192.0.2.1")
        out = self.local("o")
        self.assertEqual(self.run_driver("passive", "I", "get", "f.bin", out), "result=0 reply=226")
        self.assertEqual(self.read(out), data)
        self.assertEqual(self.dialogue(), ["TYPE I", "EPSV", "PASV", "RETR f.bin"])

    def test_a_stranger_on_the_active_data_port_is_turned_away(self):
        data = os.urandom(2000)
        self.put_remote("f.bin", data)
        self.serve("--port-delay", "1")
        # Port announcements are watched for in the command log; a
        # connection from another loopback address (127.0.0.2) comes first.
        stranger_result = {}

        def stranger():
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                for line in self.dialogue_safe():
                    if line.startswith("PORT "):
                        n = [int(x) for x in line[5:].split(",")]
                        s = socket.socket()
                        s.bind(("127.0.0.2", 0))
                        s.connect(("127.0.0.1", n[4] * 256 + n[5]))
                        s.settimeout(5)
                        try:
                            stranger_result["got"] = s.recv(10)
                        except OSError:
                            stranger_result["got"] = b""
                        s.close()
                        return
                time.sleep(0.005)

        t = threading.Thread(target=stranger)
        t.start()
        out = self.local("o")
        self.assertEqual(self.run_driver("active", "I", "get", "f.bin", out), "result=0 reply=226")
        t.join()
        self.assertEqual(self.read(out), data)
        self.assertEqual(stranger_result.get("got"), b"", "the stranger was closed without data")

    def dialogue_safe(self):
        try:
            return self.dialogue()
        except OSError:
            return []

    def test_transfer_over_ipv6_loopback(self):
        data = os.urandom(100000)
        self.put_remote("f.bin", data)
        self.serve(host="::1")
        for mode in ("active", "passive"):
            out = self.local(mode)
            self.assertEqual(self.run_driver(mode, "I", "get", "f.bin", out), "result=0 reply=226")
            self.assertEqual(self.read(out), data)
        self.assertEqual([l.split(" ")[0] for l in self.dialogue()], ["TYPE", "EPRT", "RETR", "TYPE", "EPSV", "RETR"])


class VsftpdCase(TransferCase):
    """A private vsftpd, started with `vsftpd_options`."""
    vsftpd_options = {}

    def setUp(self):
        super().setUp()
        self.serve_vsftpd(**self.vsftpd_options)
        self.incoming = self.vsftpd.incoming

    def run_anonymous(self, mode, type_, verb, remote, local, *restart):
        out = subprocess.run([DRIVER, self.host, str(self.port), "anonymous", "vorlix@", mode, type_, verb,
                              remote, local, *[str(r) for r in restart]],
                             stdout=subprocess.PIPE, text=True, timeout=60).stdout
        return self.first_line(out)

    def download_upload_both_modes(self, data):
        self.put_remote("f.bin", data)
        for mode in ("active", "passive"):
            with self.subTest(mode=mode):
                out = self.local(mode + ".bin")
                self.assertEqual(self.run_anonymous(mode, "I", "get", "f.bin", out), "result=0 reply=226")
                self.assertEqual(self.read(out), data)
                self.assertEqual(self.run_anonymous(mode, "I", "put", "incoming/" + mode, out),
                                 "result=0 reply=226")
                self.assertEqual(self.read(os.path.join(self.incoming, mode)), data)
                self.assertEqual(self.quit_reply, "quit=221")


class VsftpdTransfers(VsftpdCase):
    """A private vsftpd with real ASCII mode."""

    def test_download_and_upload_in_both_modes(self):
        self.download_upload_both_modes(os.urandom(3 * 1024 * 1024 + 17))

    def test_resumed_download_appends_the_rest(self):
        data = os.urandom(200000)
        self.put_remote("f.bin", data)
        out = self.local("partial")
        with open(out, "wb") as f:
            f.write(data[:1000])
        for mode in ("active", "passive"):
            with self.subTest(mode=mode):
                with open(out, "r+b") as f:
                    f.truncate(1000)
                self.assertEqual(self.run_anonymous(mode, "I", "get", "f.bin", out, 1000), "result=0 reply=226")
                self.assertEqual(self.read(out), data)

    def test_ascii_round_trip_through_the_servers_own_conversion(self):
        # vsftpd turns LF into CR LF on download and drops CR before LF on
        # upload; a lone CR and one at the end pass both ways.
        text = b"first\nsecond\r\nlone\rcr\n\nend\r"
        self.put_remote("t.txt", text)
        out = self.local("t.txt")
        self.assertEqual(self.run_anonymous("passive", "A", "get", "t.txt", out), "result=0 reply=226")
        self.assertEqual(self.read(out), text.replace(b"\r\n", b"\n"))
        self.assertEqual(self.run_anonymous("active", "A", "put", "incoming/t.txt", out), "result=0 reply=226")
        self.assertEqual(self.read(os.path.join(self.incoming, "t.txt")), text.replace(b"\r\n", b"\n"))


class VsftpdOverIpv6(VsftpdCase):
    """vsftpd listening on ::1 only: EPRT and EPSV carry the data."""
    vsftpd_options = {"host": "::1"}

    def test_download_and_upload_in_both_modes(self):
        self.download_upload_both_modes(os.urandom(1024 * 1024 + 5))


class VsftpdAbort(VsftpdCase):
    """A slowed-down vsftpd, so that a download is still running when the
    user breaks it off."""
    vsftpd_options = {"max_rate": 200000}

    def test_break_during_a_download_aborts_and_keeps_the_connection_in_step(self):
        data = os.urandom(8 * 1024 * 1024)
        self.put_remote("big.bin", data)
        for mode in ("active", "passive"):
            with self.subTest(mode=mode):
                out = self.local(mode + ".bin")
                p = subprocess.Popen([DRIVER, self.host, str(self.port), "anonymous", "vorlix@", mode, "I", "get",
                                      "big.bin", out], stdout=subprocess.PIPE, text=True)
                stdout, took = self.break_off(p, 1.5, 30)
                self.assertTrue(self.first_line(stdout).startswith("result=2 "), stdout)
                # The replies owed by the transfer and by ABOR were all read.
                self.assertEqual(self.quit_reply, "quit=221")
                self.assertLess(took, 12)
                got = self.read(out)
                self.assertGreater(len(got), 0)
                self.assertLess(len(got), len(data))
                self.assertEqual(got, data[:len(got)])


if __name__ == "__main__":
    unittest.main()
