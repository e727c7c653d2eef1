"""Directory listings read by the directory reader against scripted
pyftpdlib servers and vsftpd on loopback: the exact dialogue and the
entries that come out."""
import os
import subprocess
import time
import unittest

from scripted_case import ScriptedCase

DRIVER = os.environ["LISTING_DRIVER"]

DIRECTORY, FILE, LINK, NAME_ONLY = 0x41ED, 0x81A4, 0xA1FF, 0xA000


class ListingCase(ScriptedCase):
    def list(self, mode, user="u", password="p", timeout_ms=None):
        """The driver's result line and its entries as (mode, size, name);
        the answer to QUIT goes to self.quit_reply."""
        env = dict(os.environ)
        if timeout_ms is not None:
            env["VORLIX_TEST_TIMEOUT_MS"] = str(timeout_ms)
        out = subprocess.run([DRIVER, self.host, str(self.port), user, password, mode, "0"],
                             stdout=subprocess.PIPE, text=True, env=env, timeout=120).stdout
        lines = out.split("\n")[:-1]
        self.quit_reply = lines.pop() if lines and lines[-1].startswith("quit=") else None
        entries = []
        for line in lines[1:]:
            mode_hex, size, name = line.split(" ", 2)
            entries.append((int(mode_hex, 16), int(size), name))
        return (lines[0] if lines else ""), entries

    def write_listing(self, data):
        path = self.local("listing")
        with open(path, "wb") as f:
            f.write(data)
        return path


class ScriptedServerListings(ListingCase):
    def test_list_in_both_modes_with_both_line_ends(self):
        long_name = "n" * 1500
        listing = (b"total 3\r\n"
                   b"drwxr-xr-x   2 ftp ftp  512 Jan  5 12:34 pub\r\n"
                   b"\r\n"
                   b"-rw-r--r--   1 ftp ftp 1234 Jan  5  2001 a file.txt \n"
                   b"lrwxrwxrwx   1 ftp ftp    7 Jan  5 12:34 lib -> usr/lib\r\n"
                   b"-rw-r--r--   1 ftp ftp   10 Jan  5 12:34 " + long_name.encode() + b"\r\n"
                   b"-rw-r--r--   1 ftp ftp   99 Jan  5 12:34 unfinished")
        prefix = len("-rw-r--r--   1 ftp ftp   10 Jan  5 12:34 ")
        self.serve("--listing", self.write_listing(listing))
        for mode, data_command in (("active", "PORT 127,0,0,1,"), ("passive", "EPSV")):
            with self.subTest(mode=mode):
                open(self.log, "w").close()
                head, entries = self.list(mode)
                self.assertEqual(head, "entries=4 reply=226")
                self.assertEqual(sorted(entries), sorted([
                    (DIRECTORY, 512, "pub"),
                    (FILE, 1234, "a file.txt "),
                    (LINK, 7, "lib -> usr/lib"),
                    (FILE, 10, long_name[:1023 - prefix]),
                ]), "the unfinished last line is lost, the long one cut to 1023 characters")
                self.assertEqual(entries[0], (DIRECTORY, 512, "pub"), "directories first")
                dialogue = self.dialogue()
                self.assertEqual(len(dialogue), 3, dialogue)
                self.assertEqual(dialogue[0], "TYPE A")
                self.assertTrue(dialogue[1].startswith(data_command), dialogue)
                self.assertEqual(dialogue[2], "LIST")
                self.assertEqual(self.quit_reply, "quit=221")

    def test_unreadable_listing_is_read_once_more_as_names(self):
        self.put_remote("one", b"1")
        os.mkdir(os.path.join(self.root, "two"))
        self.serve("--listing", self.write_listing(b"this is no listing\r\n"
                                                   b"drwxr-xr-x   2 ftp ftp  512 Jan  5 12:34 pub\r\n"))
        head, entries = self.list("passive")
        self.assertEqual(head, "entries=2 reply=226")
        self.assertEqual(sorted(entries), [(NAME_ONLY, -1, "one"), (NAME_ONLY, -1, "two")])
        self.assertEqual(self.dialogue(), ["TYPE A", "EPSV", "LIST", "TYPE A", "EPSV", "NLST"])
        self.assertEqual(self.quit_reply, "quit=221")

    def test_refused_list_gives_an_empty_list(self):
        self.serve("--refuse", "LIST")
        head, entries = self.list("passive")
        self.assertEqual((head, entries), ("entries=0 reply=500", []))
        self.assertEqual(self.dialogue(), ["TYPE A", "EPSV", "LIST"])
        self.assertEqual(self.quit_reply, "quit=221")

    def test_data_connection_that_never_comes_ends_at_the_time_limit(self):
        self.serve("--ignore-port", "--stall-list")
        start = time.monotonic()
        head, entries = self.list("active", timeout_ms=1500)
        elapsed = time.monotonic() - start
        self.assertEqual(entries, [])
        self.assertTrue(head.startswith("entries=0"), head)
        self.assertGreaterEqual(elapsed, 1.5)
        self.assertLess(elapsed, 15)
        dialogue = self.dialogue()
        self.assertEqual(dialogue[0], "TYPE A")
        self.assertTrue(dialogue[1].startswith("PORT "), dialogue)
        self.assertEqual(dialogue[2:], ["LIST", "ABOR"], "the owed reply is taken with an abort")
        self.assertEqual(self.quit_reply, "quit=221", "the dialogue stays in step")

    def test_a_100000_line_listing(self):
        lines = [b"-rw-r--r--   1 ftp ftp %8d Jan  5 12:34 file%06d" % (i, i) for i in range(100000)]
        # Half the lines end in a bare line feed, so both kinds cross the
        # read buffer's boundaries.
        data = b"".join(line + (b"\r\n" if i % 2 else b"\n") for i, line in enumerate(lines))
        self.serve("--listing", self.write_listing(data))
        head, entries = self.list("passive")
        self.assertEqual(head, "entries=100000 reply=226")
        self.assertEqual(entries, [(FILE, i, "file%06d" % i) for i in range(100000)])


class VsftpdListings(ListingCase):
    """A real "ls -l" listing of a temporary tree."""

    def setUp(self):
        super().setUp()
        self.put_remote("hello.txt", b"hello")
        os.mkdir(os.path.join(self.root, "docs"))
        os.symlink("hello.txt", os.path.join(self.root, "greeting"))
        self.serve_vsftpd()

    def test_files_directories_and_links(self):
        incoming = os.stat(self.vsftpd.incoming)
        for mode in ("active", "passive"):
            with self.subTest(mode=mode):
                head, entries = self.list(mode, "anonymous", "vorlix@")
                self.assertEqual(head, "entries=4 reply=226")
                self.assertEqual(sorted(entries), sorted([
                    (DIRECTORY, os.stat(os.path.join(self.root, "docs")).st_size, "docs"),
                    (0x4000 | (incoming.st_mode & 0o777), incoming.st_size, "incoming"),
                    (FILE, 5, "hello.txt"),
                    (LINK, len("hello.txt"), "greeting -> hello.txt"),
                ]))
                self.assertEqual({e[2] for e in entries[:2]}, {"docs", "incoming"}, "directories first")
                self.assertEqual(self.quit_reply, "quit=221")


if __name__ == "__main__":
    unittest.main()
