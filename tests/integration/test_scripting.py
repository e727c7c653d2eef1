"""The scripting port end to end: the real program, headless, driven by
vorlixctl against servers on loopback. The scripted server records every
command it receives, so each test compares what the server was sent."""
import os
import signal
import socket
import subprocess
import time
import unittest

from harness import VORLIXCTL, VorlixCase, settings_document
from scripted_case import ScriptedCase

PORT = "S"


def process_state(pid):
    """The state letter of `pid` ("Z": ended, not yet reaped); None once gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            line = f.read()
    except OSError:
        return None
    # pid (comm) state ...: the name may hold blanks and parentheses.
    return line[line.rfind(")") + 2]


def children(parent):
    """(pid, state) of each child of `parent`."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read()
        except OSError:
            continue
        rest = fields[fields.rfind(")") + 2:].split()
        if int(rest[1]) == parent:
            found.append((int(name), rest[0]))
    return found


def variables(result):
    """NAME=VALUE lines of vorlixctl's output, in order."""
    pairs = []
    for line in result.stdout.splitlines():
        name, _, value = line.partition("=")
        pairs.append((name, value))
    return pairs


class ScriptingCase(VorlixCase, ScriptedCase):
    def setUp(self):
        VorlixCase.setUp(self)
        ScriptedCase.setUp(self)
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.poll() is None:
            self.ctl(PORT, "QUIT")
            self.finish(self.program)
        ScriptedCase.tearDown(self)
        VorlixCase.tearDown(self)

    def launch(self, sites=None, root_keys=None, env=None):
        if sites is not None or root_keys is not None:
            os.makedirs(os.path.join(self.config, "vorlix"), exist_ok=True)
            with open(os.path.join(self.config, "vorlix", "Vorlix.xml"), "w") as f:
                f.write(settings_document(sites or [], root_keys))
        self.program = self.start(f"PORTNAME={PORT}", env=env)
        self.wait_until_idle(PORT, self.program)

    def run_ctl(self, *words):
        return self.ctl(PORT, *words)

    def ok(self, *words):
        r = self.run_ctl(*words)
        self.assertEqual(r.returncode, 0, f"{words}: {r.stderr}")
        return r

    def attrs(self, *extra):
        return dict(variables(self.ok("GETATTR", "STEM=s", *extra)))

    def sent(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()

    def log_in(self, *connect_args):
        self.ok("SETATTR", "HOST=127.0.0.1", f"PORT={self.port}", "USERNAME=u", "PASSWORD=p")
        self.ok("CONNECT", *connect_args)

    def quit(self):
        self.ok("QUIT")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)


class WithoutServer(ScriptingCase):
    def test_commands_that_need_a_server_fail_and_settings_are_reported(self):
        self.launch()
        for words in (["CONNECT"], ["CONNECT", "NOSCAN"], ["CD", "pub"], ["CD", "PARENT"],
                      ["DELETE", "a"], ["FTPCOMMAND", "NOOP"]):
            r = self.run_ctl(*words)
            self.assertEqual(r.returncode, 5, words)
            self.assertEqual(r.stdout, "", words)
        self.ok("SETATTR", "QUIET=TRUE", "LOCALDIR=/tmp/somewhere", "REMOTEDIR=/pub")
        self.ok("LCD", "DIR=/tmp/elsewhere")
        self.ok("DEACTIVATE")
        self.ok("ACTIVATE")
        got = variables(self.ok("GETATTR", "info", "FILELIST"))
        self.assertEqual([n for n, _ in got],
                         ["INFO." + n for n in ("VERSION", "SCREEN", "HOST", "PORT", "PROXYHOST", "PROXYPORT",
                                                "USEPROXY", "ANONYMOUS", "USERNAME", "LOCALDIR", "REMOTEDIR",
                                                "CONNECTED", "QUIET", "ENCRYPTION", "FILELIST.COUNT")])
        values = dict(got)
        self.assertTrue(values["INFO.VERSION"].startswith("Vorlix "))
        self.assertTrue(values["INFO.VERSION"].endswith(")\\r\\n"))
        self.assertEqual(values["INFO.HOST"], "")
        self.assertEqual(values["INFO.PORT"], "0")
        self.assertEqual(values["INFO.ANONYMOUS"], "1")
        self.assertEqual(values["INFO.CONNECTED"], "0")
        self.assertEqual(values["INFO.QUIET"], "1")
        self.assertEqual(values["INFO.ENCRYPTION"], "none")
        self.assertEqual(values["INFO.LOCALDIR"], "/tmp/elsewhere")
        self.assertEqual(values["INFO.REMOTEDIR"], "/pub")
        self.assertEqual(values["INFO.FILELIST.COUNT"], "0")
        self.quit()


class Sessions(ScriptingCase):
    def test_setattr_then_connect_logs_in_on_that_port_as_that_user(self):
        os.mkdir(os.path.join(self.root, "pub"))
        self.serve()
        self.launch()
        self.ok("SETATTR", "HOST=127.0.0.1", f"PORT={self.port}", "USERNAME=u", "PASSWORD=p")
        self.ok("SETATTR", "PORT=abc")  # no number: the port stays
        self.ok("CONNECT", "NOSCAN")
        a = self.attrs()
        self.assertEqual(a["S.PORT"], str(self.port))
        self.assertEqual(a["S.ANONYMOUS"], "0")
        self.assertEqual(a["S.USERNAME"], "u")
        self.assertEqual(a["S.HOST"], "127.0.0.1")
        self.assertEqual(a["S.CONNECTED"], "1")
        self.assertEqual(a["S.ENCRYPTION"], "none")  # the server offers no TLS
        self.assertNotIn("p", [v for k, v in a.items() if k != "S.VERSION"])
        sent = self.sent()
        # A site asks for TLS first; the recording server has none.
        self.assertEqual(sent[:3], ["AUTH TLS", "USER u", "PASS p"])
        self.assertNotIn("LIST", sent)  # NOSCAN
        self.assertEqual(sent[-1], "NOOP")  # S.CONNECTED asks the server

        self.ok("DISCONNECT")
        self.assertEqual(self.sent()[-1], "QUIT")
        a = self.attrs()
        self.assertEqual(a["S.CONNECTED"], "0")
        self.assertEqual(a["S.PORT"], "0")
        self.assertEqual(self.sent()[-1], "QUIT")  # no NOOP without a connection
        self.quit()

    def test_cd_delete_and_raw_commands(self):
        os.mkdir(os.path.join(self.root, "pub"))
        for name in ("a", "c", "top.txt"):
            self.put_remote(name, b"x")
        self.put_remote("pub/inside.txt", b"hello\n")
        self.serve()
        self.launch()
        self.log_in()
        listed = self.attrs("FILELIST")
        self.assertEqual(listed["S.FILELIST.COUNT"], "4")
        names = {listed[f"S.FILELIST.{n}.NAME"]: listed[f"S.FILELIST.{n}.TYPE"] for n in range(4)}
        self.assertEqual(names, {"a": "FILE", "c": "FILE", "top.txt": "FILE", "pub": "DIR"})

        mark = len(self.sent())
        self.ok("CD", "pub")
        listed = self.attrs("FILELIST")
        self.assertEqual(listed["S.REMOTEDIR"], "/pub")
        self.assertEqual(listed["S.FILELIST.COUNT"], "1")
        self.assertEqual(listed["S.FILELIST.0.NAME"], "inside.txt")
        after = self.sent()[mark:]
        self.assertIn("CWD pub", after)
        self.assertIn("LIST", after)

        # PARENT wins over DIR.
        mark = len(self.sent())
        self.ok("CD", "PARENT", "DIR=x")
        after = self.sent()[mark:]
        self.assertIn("CDUP", after)
        self.assertNotIn("CWD x", after)
        self.assertEqual(self.attrs()["S.REMOTEDIR"], "/")

        r = self.run_ctl("CD", "nosuch")
        self.assertEqual(r.returncode, 5)
        self.assertEqual(r.stdout, "RC2=550\n")

        # The first failure ends DELETE: c is never tried.
        mark = len(self.sent())
        r = self.run_ctl("DELETE", "a", "b", "c")
        self.assertEqual(r.returncode, 5)
        self.assertEqual(self.sent()[mark:], ["DELE a", "DELE b"])
        self.assertFalse(os.path.exists(os.path.join(self.root, "a")))
        self.assertTrue(os.path.exists(os.path.join(self.root, "c")))
        mark = len(self.sent())
        self.ok("DELETE", "c")
        self.assertEqual(self.sent()[mark:], ["DELE c"])

        r = self.ok("FTPCOMMAND", "NOOP")
        self.assertEqual(r.stdout, "RC2=200\n")
        r = self.ok("FTPCOMMAND", "XYZZY", "now")
        self.assertEqual(r.stdout, "RC2=500\n")
        self.assertEqual(self.sent()[-1], "XYZZY now")
        self.quit()

    def test_arguments_with_line_breaks_send_nothing(self):
        self.put_remote("top.txt", b"x")
        self.serve()
        self.launch()
        self.log_in("NOSCAN")
        mark = len(self.sent())
        for words in (["CD", '"pub*NDELE top.txt"'], ["DELETE", "a", '"top.txt*NRMD /"'],
                      ["FTPCOMMAND", "NOOP\rDELE top.txt"], ["CD", '"pub\rDELE top.txt"']):
            r = self.run_ctl(*words)
            self.assertEqual(r.returncode, 5, words)
        self.assertEqual(self.sent()[mark:], [])
        self.assertTrue(os.path.exists(os.path.join(self.root, "top.txt")))
        self.quit()

    def test_anonymous_connect_to_vsftpd(self):
        os.mkdir(os.path.join(self.root, "pub"))
        self.put_remote("pub/readme", b"hi\n")
        self.serve_vsftpd()
        self.launch()
        self.ok("SETATTR", f"HOST={self.host}", f"PORT={self.port}", "REMOTEDIR=pub")
        self.ok("CONNECT")
        a = self.attrs("FILELIST")
        self.assertEqual(a["S.ANONYMOUS"], "1")
        self.assertEqual(a["S.CONNECTED"], "1")
        self.assertEqual(a["S.ENCRYPTION"], "none")
        self.assertEqual(a["S.REMOTEDIR"], "/pub")
        self.assertEqual(a["S.FILELIST.COUNT"], "1")
        self.assertEqual(a["S.FILELIST.0.NAME"], "readme")
        self.assertEqual(self.ok("FTPCOMMAND", "SYST").stdout, "RC2=215\n")
        self.ok("CD", "PARENT")
        self.assertEqual(self.attrs()["S.REMOTEDIR"], "/")
        self.ok("DISCONNECT")
        self.assertEqual(self.attrs()["S.CONNECTED"], "0")
        self.quit()


class SiteList(ScriptingCase):
    def sites(self):
        return [
            {"SiteName": "Group", "MenuType": 1, "ShowChildren": 1},
            {"SiteName": "Loopback", "SiteAddress": "127.0.0.1", "Port": self.port, "LoginName": "u",
             "Password": "p", "Anonymous": 0, "MenuType": 2, "RemoteDir": "pub", "LocalDir": self.cwd},
            {"BarLabel": 1, "MenuType": 0},
            {"SiteName": "Second", "SiteAddress": "127.0.0.1", "Port": self.port, "LoginName": "u",
             "Password": "p", "Anonymous": 0, "RemoteDir": "sub", "Encryption": 3},
            {"SiteName": "Other", "SiteAddress": "other.invalid", "Port": 21, "Anonymous": 1},
        ]

    def test_hotlist_site_and_connect(self):
        os.mkdir(os.path.join(self.root, "pub"))
        os.mkdir(os.path.join(self.root, "sub"))
        self.serve()
        self.launch(self.sites())
        h = self.attrs("HOTLIST")
        self.assertEqual(h["S.HOTLIST.COUNT"], "5")
        for n in range(5):
            self.assertEqual(h[f"S.HOTLIST.{n}.PASSWORD"], "")
        self.assertEqual(h["S.HOTLIST.1.NAME"], "Loopback")
        self.assertEqual(h["S.HOTLIST.1.PORT"], str(self.port))
        self.assertEqual(h["S.HOTLIST.1.USERNAME"], "u")
        self.assertEqual(h["S.HOTLIST.1.ANONYMOUS"], "0")
        self.assertEqual(h["S.HOTLIST.2.ADDRESS"], "")  # the bar
        self.assertEqual(h["S.HOTLIST.4.ANONYMOUS"], "1")
        self.assertNotIn("p", [v for k, v in h.items() if "PASSWORD" in k])

        self.assertEqual(self.run_ctl("SITE", "No such site").returncode, 5)
        self.ok("SITE", "LOOPBACK")
        a = self.attrs()
        self.assertEqual(a["S.HOST"], "127.0.0.1")
        self.assertEqual(a["S.PORT"], str(self.port))
        self.assertEqual(a["S.REMOTEDIR"], "pub")
        self.assertEqual(a["S.LOCALDIR"], self.cwd)
        self.assertEqual(self.sent(), [])  # SITE does not connect
        self.ok("CONNECT")
        sent = self.sent()
        # A site asks for TLS first; the recording server has none.
        self.assertEqual(sent[:3], ["AUTH TLS", "USER u", "PASS p"])
        self.assertIn("CWD pub", sent)
        self.assertIn("LIST", sent)

        # While connected SITE keeps the running session's parameters and
        # CONNECT takes the chosen site over, again and again.
        self.ok("SITE", "second")
        a = self.attrs()
        self.assertEqual(a["S.REMOTEDIR"], "/pub")
        self.assertEqual(a["S.USERNAME"], "u")
        self.ok("SETATTR", "HOST=elsewhere.invalid")
        for _ in range(2):
            mark = len(self.sent())
            self.ok("CONNECT", "NOSCAN")
            after = self.sent()[mark:]
            # Encryption 3: plain FTP, not even an AUTH TLS to try.
            self.assertEqual(after[:3], ["QUIT", "USER u", "PASS p"])
            self.assertIn("CWD sub", after)
            self.assertNotIn("LIST", after)
            self.assertEqual(self.attrs()["S.REMOTEDIR"], "/sub")
        self.quit()


class Transfers(ScriptingCase):
    def setUp(self):
        super().setUp()
        self.down = os.path.join(self.home, "down")
        self.other = os.path.join(self.home, "other")
        self.outgoing = os.path.join(self.home, "outgoing")
        for d in (self.down, self.other, self.outgoing):
            os.mkdir(d)

    def local_file(self, folder, name, data=None):
        path = os.path.join(folder, name)
        if data is not None:
            with open(path, "wb") as f:
                f.write(data)
        return path

    def test_downloads(self):
        binary = bytes(range(256)) * 40
        self.put_remote("data.bin", binary)
        self.put_remote("notes.txt", b"one\r\ntwo\r\n")
        self.put_remote("second.txt", b"second\r\n")
        self.serve()
        self.launch()
        self.log_in("NOSCAN")
        self.ok("SETATTR", "QUIET=TRUE", f"LOCALDIR={self.down}")

        mark = len(self.sent())
        self.ok("GET", "FILE=data.bin", "BIN")
        self.assertEqual(self.read(os.path.join(self.down, "data.bin")), binary)
        after = self.sent()[mark:]
        self.assertIn("TYPE I", after)
        self.assertEqual(after[-1], "RETR data.bin")

        mark = len(self.sent())
        self.ok("GET", "ASCII", "notes.txt", f"LOCAL={self.other}")
        self.assertEqual(self.read(os.path.join(self.other, "notes.txt")), b"one\ntwo\n")
        self.assertFalse(os.path.exists(os.path.join(self.down, "notes.txt")))
        self.assertIn("TYPE A", self.sent()[mark:])

        # One list: every file in the order given, an existing one replaced
        # (quiet mode asks nothing).
        self.local_file(self.down, "data.bin", b"old")
        mark = len(self.sent())
        self.ok("MGET", "second.txt", "data.bin")
        retrieved = [c for c in self.sent()[mark:] if c.startswith("RETR")]
        self.assertEqual(retrieved, ["RETR second.txt", "RETR data.bin"])
        self.assertEqual(self.read(os.path.join(self.down, "data.bin")), binary)
        self.assertEqual(self.read(os.path.join(self.down, "second.txt")), b"second\r\n")

        self.assertEqual(self.run_ctl("GET", "missing").returncode, 5)
        self.assertEqual(self.run_ctl("MGET", "notes.txt", "missing").returncode, 5)
        mark = len(self.sent())
        self.assertEqual(self.run_ctl("GET", '"data.bin*NDELE data.bin"').returncode, 5)
        self.assertEqual(self.sent()[mark:], [])
        self.quit()

    def test_a_failed_get_without_quiet_answers_at_once(self):
        # Headless, no user can close the transfer window that a failed
        # batch leaves: it closes at once, and the next command is served.
        self.serve("--refuse", "RETR:1")
        self.put_remote("data.bin", b"data")
        self.launch()
        self.log_in("NOSCAN")
        self.ok("SETATTR", f"LOCALDIR={self.down}")
        self.assertEqual(self.run_ctl("--timeout", "5", "GET", "FILE=data.bin").returncode, 5)
        self.assertEqual(self.run_ctl("--timeout", "5", "GET", "FILE=data.bin").returncode, 0)
        self.assertEqual(self.read(os.path.join(self.down, "data.bin")), b"data")
        self.quit()

    def test_uploads(self):
        one = self.local_file(self.outgoing, "one.bin", bytes(range(256)) * 8)
        two = self.local_file(self.outgoing, "two.txt", b"a\nb\n")
        self.serve()
        self.launch()
        self.log_in("NOSCAN")
        self.ok("SETATTR", "QUIET=TRUE")

        mark = len(self.sent())
        self.ok("PUT", f"FILE={one}")
        self.assertEqual(self.read(os.path.join(self.root, "one.bin")), self.read(one))
        self.assertEqual(self.sent()[-1], "STOR one.bin")
        self.assertIn("TYPE I", self.sent()[mark:])

        mark = len(self.sent())
        self.ok("PUT", "ASCII", two, "REMOTE=renamed.txt")
        # The server stores ASCII with its own line ends again.
        self.assertEqual(self.read(os.path.join(self.root, "renamed.txt")), b"a\nb\n")
        self.assertIn("TYPE A", self.sent()[mark:])
        self.assertEqual(self.sent()[-1], "STOR renamed.txt")

        mark = len(self.sent())
        self.ok("MPUT", two, one)
        stored = [c for c in self.sent()[mark:] if c.startswith("STOR")]
        self.assertEqual(stored, ["STOR two.txt", "STOR one.bin"])
        self.assertEqual(self.read(os.path.join(self.root, "two.txt")), b"a\nb\n")

        self.assertEqual(self.run_ctl("PUT", os.path.join(self.outgoing, "none")).returncode, 5)
        self.quit()

    def test_transfers_the_server_ends_with_a_failure_reply_fail(self):
        # The server ends the data of half.bin after half of it and answers
        # 426; it takes every upload whole and answers 552.
        data = os.urandom(200000)
        self.put_remote("half.bin", data)
        self.put_remote("small.txt", b"small\n")
        up = self.local_file(self.outgoing, "up.bin", os.urandom(100000))
        self.serve("--cut-after", "100000", "--store-reply", "552")
        self.launch()
        self.log_in("NOSCAN")
        self.ok("SETATTR", "QUIET=TRUE", f"LOCALDIR={self.down}")

        self.assertEqual(self.run_ctl("GET", "half.bin").returncode, 5)
        self.assertEqual(self.read(os.path.join(self.down, "half.bin")), data[:100000],
                         "the part received stays for a resume")
        mark = len(self.sent())
        self.assertEqual(self.run_ctl("MGET", "half.bin", "small.txt").returncode, 5,
                         "an incomplete file fails the list, though the last file came whole")
        self.assertEqual([c for c in self.sent()[mark:] if c.startswith("RETR")], ["RETR half.bin", "RETR small.txt"])
        self.assertEqual(self.read(os.path.join(self.down, "small.txt")), b"small\n")

        self.assertEqual(self.run_ctl("PUT", up).returncode, 5)
        self.assertEqual(self.read(os.path.join(self.root, "up.bin")), self.read(up))
        self.assertEqual(self.run_ctl("MPUT", up).returncode, 5)

        # The session goes on.
        self.assertEqual(self.ok("FTPCOMMAND", "NOOP").stdout, "RC2=200\n")
        self.ok("GET", "small.txt", f"LOCAL={self.other}")
        self.assertEqual(self.read(os.path.join(self.other, "small.txt")), b"small\n")
        self.quit()

    def test_a_local_link_out_of_the_drawer_is_written_through_only_when_the_user_says_so(self):
        # down/f is a link to a file outside the drawer that is not there
        # yet; down/g a link to another file of the drawer.
        outside = os.path.join(self.home, "outside")
        os.makedirs(outside)
        os.makedirs(self.down, exist_ok=True)
        target = os.path.join(outside, "f")
        os.symlink(target, os.path.join(self.down, "f"))
        os.symlink("kept", os.path.join(self.down, "g"))
        self.put_remote("f", b"new f")
        self.put_remote("g", b"new g")
        self.serve()
        # The link questions: write through, then skip.
        self.launch(env=dict(self.env, VORLIX_HEADLESS_ANSWERS="1,0"))
        self.log_in("NOSCAN")
        self.ok("SETATTR", "QUIET=TRUE", f"LOCALDIR={self.down}")
        self.assertEqual(self.run_ctl("GET", "f").returncode, 5)
        self.assertFalse(os.path.lexists(target), "quiet mode never writes through it")
        self.ok("GET", "g")
        self.assertEqual(self.read(os.path.join(self.down, "kept")), b"new g")

        self.ok("SETATTR", "QUIET=FALSE")
        self.ok("GET", "f")
        self.assertEqual(self.read(target), b"new f")
        os.remove(target)
        self.assertEqual(self.run_ctl("GET", "f").returncode, 5)
        self.assertFalse(os.path.lexists(target))
        self.ok("QUIT")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)
        question = (f"{self.down}/f is a link to {target}, outside the download drawer.\n"
                    "Write through it?\n[Write through it|Skip it]")
        self.assertIn(question + " -> 1", err)
        self.assertIn(question + " -> 0", err)
        self.assertEqual(err.count("outside the download drawer.\nWrite"), 2, "no question in quiet mode")

    def test_view_fetches_into_the_private_folder_and_starts_the_viewer(self):
        self.put_remote("readme.txt", b"read me\n")
        self.serve()
        private = os.path.join(self.home, "t")
        os.mkdir(private, 0o700)
        seen = os.path.join(self.home, "seen")
        env = dict(self.env, VORLIX_ASSIGN_T=private)
        self.launch(root_keys={"ViewCommand": f"/bin/cp %F {seen}", "DeleteFiles": 1}, env=env)
        self.log_in("NOSCAN")
        self.ok("SETATTR", "QUIET=TRUE")
        self.ok("VIEW", "readme.txt")
        self.assertEqual(self.read(os.path.join(private, "readme.txt")), b"read me\n")
        deadline = time.monotonic() + 10
        while not os.path.exists(seen) and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(0.1)
        self.assertEqual(self.read(seen), b"read me\n")
        self.assertEqual(self.sent()[-1], "RETR readme.txt")
        self.assertEqual(self.run_ctl("VIEW", "missing.txt").returncode, 5)
        self.quit()
        # Viewed files go at exit.
        self.assertFalse(os.path.exists(os.path.join(private, "readme.txt")))

    def test_view_answers_whether_the_viewer_started(self):
        """VIEW fails (5) when the viewer cannot start or fails at once;
        quiet, nobody is asked to acknowledge it."""
        self.put_remote("good.txt", b"good\n")
        self.put_remote("bad.txt", b"bad\n")
        self.serve()
        private = os.path.join(self.home, "t")
        os.mkdir(private, 0o700)
        seen = os.path.join(self.home, "seen")
        # The file name decides: "bad" fails at once with status 3.
        viewer = f'sh -c "case $0 in *bad*) exit 3;; esac; cp $0 {seen}.part && mv {seen}.part {seen}" %F'
        env = dict(self.env, VORLIX_ASSIGN_T=private)
        self.launch(root_keys={"ViewCommand": viewer}, env=env)
        self.log_in("NOSCAN")
        failure = "ended with exit status 3"
        for quiet in ("TRUE", "FALSE"):
            with self.subTest(quiet=quiet):
                self.ok("SETATTR", f"QUIET={quiet}")
                self.assertEqual(self.run_ctl("VIEW", "bad.txt").returncode, 5)
                self.ok("VIEW", "good.txt")
                deadline = time.monotonic() + 10
                while not os.path.exists(seen) and time.monotonic() < deadline:
                    time.sleep(0.02)
                self.assertEqual(self.read(seen), b"good\n")
                os.remove(seen)
        self.ok("QUIT")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)
        self.assertEqual(err.count(failure), 1, "a requester only when not quiet")

    def test_a_viewer_that_ends_later_is_reaped_while_the_program_sits_idle(self):
        self.put_remote("readme.txt", b"read me\n")
        self.serve()
        private = os.path.join(self.home, "t")
        os.mkdir(private, 0o700)
        go = os.path.join(self.home, "go")
        os.mkfifo(go, 0o600)
        env = dict(self.env, VORLIX_ASSIGN_T=private)
        # Outlives the start check, and ends once told to.
        self.launch(root_keys={"ViewCommand": f'sh -c "read line < {go}" %F'}, env=env)
        self.log_in("NOSCAN")
        self.ok("VIEW", "readme.txt")
        viewers = children(self.program.pid)
        self.assertEqual(len(viewers), 1, viewers)
        viewer, state = viewers[0]
        self.assertNotEqual(state, "Z")
        with open(go, "w") as f:
            f.write("go\n")
        # Nothing else happens meanwhile: the ended viewer alone wakes it.
        deadline = time.monotonic() + 10
        while process_state(viewer) is not None and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertIsNone(process_state(viewer), "the ended viewer is left a zombie")
        self.quit()

    def test_get_of_a_listed_file_offers_to_resume_and_a_kept_file_fails(self):
        data = bytes(range(256)) * 40
        self.put_remote("data.bin", data)
        self.serve()
        # The existing-file question twice: "Resume transfer" (3 of six
        # buttons), then, the file whole, "Cancel transfer" (the last, 0).
        self.launch(env=dict(self.env, VORLIX_HEADLESS_ANSWERS="3,0"))
        self.log_in()  # lists the directory: data.bin is shown with its size
        self.ok("SETATTR", f"LOCALDIR={self.down}")
        local = self.local_file(self.down, "data.bin", data[:1000])

        mark = len(self.sent())
        self.ok("GET", "data.bin")
        self.assertIn("REST 1000", self.sent()[mark:])
        self.assertEqual(self.read(local), data)

        mark = len(self.sent())
        self.assertEqual(self.run_ctl("GET", "data.bin").returncode, 5, "the kept file was not fetched")
        self.assertEqual([c for c in self.sent()[mark:] if c.startswith("RETR")], [])
        self.assertEqual(self.read(local), data)

        self.ok("QUIT")
        status, _, err = self.finish(self.program)
        self.assertEqual(status, 0, err)
        self.assertIn("Old filesize is: 1000 bytes (new 10240 bytes).", err)
        self.assertIn("[Overwrite|Overwrite all|Resume transfer|Skip|Skip all|Cancel transfer] -> 3", err)
        self.assertIn("Old filesize is: 10240 bytes (new 10240 bytes).", err)


class Serving(ScriptingCase):
    def send_raw(self, line):
        """A client of the port's own that sends `line` and leaves the answer
        in its socket."""
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(client.close)
        client.connect(self.port_path(PORT))
        client.sendall(line.encode() + b"\n")
        return client

    def answered(self, client):
        """What already waits in `client`'s socket, without waiting."""
        client.setblocking(False)
        received = b""
        try:
            while True:
                chunk = client.recv(65536)
                if not chunk:
                    break
                received += chunk
        except BlockingIOError:
            pass
        return received

    def test_a_command_waits_while_a_connect_runs(self):
        self.serve("--port-delay", "2")
        self.launch()
        self.ok("SETATTR", "HOST=127.0.0.1", f"PORT={self.port}", "USERNAME=u", "PASSWORD=p")
        connect = self.send_raw("CONNECT")
        time.sleep(0.5)
        a = self.attrs()
        # The connect's answer was written before GETATTR ran.
        self.assertTrue(self.answered(connect).endswith(b"RC 0\n"))
        self.assertEqual(a["S.CONNECTED"], "1")
        self.quit()

    def test_a_command_waits_while_a_transfer_runs(self):
        self.put_remote("slow.bin", b"z" * 1000)
        self.serve("--port-delay", "2")
        self.launch()
        self.log_in("NOSCAN")
        self.ok("SETATTR", "QUIET=TRUE", f"LOCALDIR={self.home}")
        get = self.send_raw("GET slow.bin")
        time.sleep(0.5)
        r = self.ok("FTPCOMMAND", "NOOP")
        self.assertEqual(r.stdout, "RC2=200\n")
        self.assertTrue(self.answered(get).endswith(b"RC 0\n"))
        # The NOOP reached the server after the whole transfer.
        self.assertEqual(self.sent()[-1], "NOOP")
        self.assertIn("RETR slow.bin", self.sent()[:-1])
        self.assertEqual(self.read(os.path.join(self.home, "slow.bin")), b"z" * 1000)
        self.quit()

    def test_a_client_that_never_reads_holds_nobody_and_is_dropped(self):
        self.launch()
        greedy = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(greedy.close)
        greedy.connect(self.port_path(PORT))
        greedy.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        # Answers far beyond what the socket holds, far below the queue limit.
        requests = 1500
        greedy.sendall(b"GETATTR s HOTLIST\n" * requests)
        started = time.monotonic()
        time.sleep(1)
        r = self.ok("GETATTR", "s")
        self.assertLess(time.monotonic() - started, 5)
        self.assertIn(("S.QUIET", "0"), variables(r))

        # Dropped at the stall limit: what it finally reads ends early.
        time.sleep(12)
        greedy.settimeout(10)
        received = b""
        while True:
            chunk = greedy.recv(65536)
            if not chunk:
                break
            received += chunk
        self.assertLess(received.count(b"RC 0\n"), requests)
        self.ok("GETATTR", "s")
        self.quit()


class Signals(ScriptingCase):
    """SIGTERM ends the program whatever runs; SIGINT (break C) aborts what
    runs and ends the program only when nothing does."""

    BIG = bytes(range(256)) * 8192  # 2 MiB: half a minute at the throttled rate

    def setUp(self):
        super().setUp()
        self.down = os.path.join(self.home, "down")
        os.mkdir(self.down)
        self.put_remote("big.bin", self.BIG)
        self.serve("--throttle", str(64 * 1024))
        self.launch()
        self.log_in("NOSCAN")
        self.ok("SETATTR", f"LOCALDIR={self.down}")

    def start_download(self):
        """GET big.bin in the background, returned once its data flows."""
        get = subprocess.Popen([VORLIXCTL, "--port", PORT, "GET", "big.bin"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

        def stop():
            if get.poll() is None:
                get.kill()
            get.communicate()
        self.addCleanup(stop)
        local = os.path.join(self.down, "big.bin")
        deadline = time.monotonic() + 20
        while not (os.path.exists(local) and os.path.getsize(local) > 0):
            self.assertLess(time.monotonic(), deadline, "the download never started")
            self.assertIsNone(get.poll(), get.stderr.read() if get.poll() is not None else "")
            time.sleep(0.02)
        return get

    def ended_within(self, seconds):
        try:
            self.program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.fail(f"still running {seconds} s after the signal")
        return self.finish(self.program)

    def test_sigterm_during_a_download_ends_the_program_within_two_seconds(self):
        get = self.start_download()
        self.program.send_signal(signal.SIGTERM)
        status, _, err = self.ended_within(2)
        self.assertIn(status, (0, -signal.SIGTERM), err)
        # Its answer, or the port gone: either way not done.
        self.assertNotEqual(get.wait(timeout=10), 0, "the download was not aborted")
        self.assertNotIn("SENT big.bin", self.sent())
        self.assertFalse(os.path.exists(self.port_path(PORT)))

    def test_sigint_during_a_download_aborts_it_and_ends_the_idle_program(self):
        get = self.start_download()
        self.program.send_signal(signal.SIGINT)
        self.assertEqual(get.wait(timeout=10), 5, "the download was not aborted")
        self.assertIn("ABOR", self.sent())
        self.assertNotIn("SENT big.bin", self.sent())
        # Still running, and serving the port.
        self.assertIsNone(self.program.poll())
        self.assertEqual(self.attrs()["S.CONNECTED"], "1")

        self.program.send_signal(signal.SIGINT)
        status, _, err = self.ended_within(10)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.sent()[-1], "QUIT")


if __name__ == "__main__":
    unittest.main()
