"""A pyftpdlib server on loopback that records every command it receives.

Run with /usr/bin/python3: ftp_script_server.py ROOT LOG [--host H]
[--refuse CMD[:N][=CODE]]... [--pasv-host ADDR] [--stall] [--abort-replies CODES]
[--early-abort-replies] [--drop-after BYTES] [--port-delay SECONDS]
[--listing FILE] [--stall-list] [--ignore-port] [--cwd-names-file]
[--log-segments] [--cut-after BYTES] [--store-reply CODE] [--throttle BYTES]
[--anonymous] [--loop-dir PATH [--logical-pwd]] [--tls PEM [--tls-required]].
Prints the port on the first line, then serves until killed. User "u",
password "p", ROOT writable. --refuse answers CMD with 500, or CODE (the
first N times, all times without N); --pasv-host names another host in 227 replies;
--stall answers RETR with 150 and sends nothing, and ABOR with the replies
named by --abort-replies (default 426,226); with --early-abort-replies
those come together with the 150, and ABOR gets no answer and leaves the
data connection open; --drop-after resets the
data connection of a RETR after that many bytes; --port-delay waits
before connecting to a PORT address. --listing sends the bytes of FILE as
the data of every LIST; --stall-list answers LIST and NLST with 150 and
sends nothing (ABOR as with --stall); --ignore-port answers PORT with 200
and never connects. --cwd-names-file answers CWD into a file with
"550 NAME: Not a directory." as some servers do. --log-segments writes
"SEGMENT in|out N" to the log as each data connection closes: the data it
received (in) or sent (out), and N the largest segment the server may send.
--cut-after sends only that many bytes of a longer file on RETR, ends the
data connection as at the end of a file and answers 426 (shorter files come
whole, with 226); --store-reply takes the
whole data of a STOR, keeps the file and answers CODE instead of 226.
--throttle sends data at most BYTES a second, and writes "SENT name" to the
log once a file went out whole. --anonymous also lets "anonymous" in, with
the same rights as "u". --loop-dir makes every directory below PATH (a
path as the client names it, such as /t) PATH itself: a CWD to /t/a/a/a
lands in /t, as through a link on the server leading back; PWD then
answers /t, as a server that resolves links does, or with --logical-pwd
the path the client asked for, so that nothing shows the loop.
--tls offers FTP over TLS (AUTH TLS, PBSZ, PROT) with the key and
certificate in PEM; --tls-required refuses the login and the data without
it.
"""
import argparse
import os
import socket
import struct
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

ap = argparse.ArgumentParser()
ap.add_argument("root")
ap.add_argument("log")
ap.add_argument("--host", default="127.0.0.1")
ap.add_argument("--refuse", action="append", default=[])
ap.add_argument("--pasv-host")
ap.add_argument("--stall", action="store_true")
ap.add_argument("--abort-replies", default="426,226")
ap.add_argument("--early-abort-replies", action="store_true")
ap.add_argument("--drop-after", type=int)
ap.add_argument("--port-delay", type=float)
ap.add_argument("--listing")
ap.add_argument("--stall-list", action="store_true")
ap.add_argument("--ignore-port", action="store_true")
ap.add_argument("--cwd-names-file", action="store_true")
ap.add_argument("--log-segments", action="store_true")
ap.add_argument("--cut-after", type=int)
ap.add_argument("--store-reply")
ap.add_argument("--throttle", type=int)
ap.add_argument("--anonymous", action="store_true")
ap.add_argument("--loop-dir")
ap.add_argument("--logical-pwd", action="store_true")
ap.add_argument("--tls")
ap.add_argument("--tls-required", action="store_true")
args = ap.parse_args()

refusals = {}
refusal_codes = {}
for r in args.refuse:
    r, _, code = r.partition("=")
    cmd, _, n = r.partition(":")
    refusals[cmd.upper()] = int(n) if n else -1
    refusal_codes[cmd.upper()] = code or "500"

log = open(args.log, "a", buffering=1)
abort_replies = [code + " Abort reply." for code in args.abort_replies.split(",")]


# The throttled handler gives up sendfile: only a throttled server uses it.
class DataChannel(TLS_DTPHandler if args.tls else ThrottledDTPHandler if args.throttle else DTPHandler):
    def close(self):
        if not self._closed:
            if args.log_segments:
                # Neither end sends segments larger than the other announced.
                mss = self.socket.getsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG)
                log.write("SEGMENT %s %d\n" % ("in" if self.receive else "out", mss))
            # The data has all moved; only the final reply says otherwise.
            if self._resp and self._resp[0].startswith("226"):
                if self.cmd == "RETR" and self.cmd_channel.cutting:
                    self._resp = ("426 Connection closed; transfer aborted.", self._resp[1])
                elif args.store_reply and self.cmd == "STOR":
                    self._resp = (args.store_reply + " Refused after the data.", self._resp[1])
        super().close()


class Recording(TLS_FTPHandler if args.tls else FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        # Telnet bytes before ABOR are not part of the command.
        log.write("".join(ch for ch in line if " " <= ch < "\x7f") + "\n")
        if cmd == "PORT" and args.port_delay:
            time.sleep(args.port_delay)
        left = refusals.get(cmd)
        if left:
            refusals[cmd] = left - 1
            self.respond(refusal_codes[cmd] + " Refused by the test.")
            return
        if args.ignore_port and cmd == "PORT":
            self.respond("200 Not connecting.")
            return
        if args.stall_list and cmd in ("LIST", "NLST"):
            self.respond("150 Stalling.")
            return
        if args.stall and cmd == "RETR":
            replies = ["150 Stalling."]
            if args.early_abort_replies:
                replies += abort_replies
            # One write, so that the client receives them in one piece.
            self.push("".join(r + "\r\n" for r in replies))
            return
        # The Telnet interrupt and synch arrive in front of ABOR, in line.
        if (args.stall or args.stall_list) and cmd.endswith("ABOR"):
            if args.early_abort_replies:
                return  # nothing more to say, the data connection stays
            self.push("".join(r + "\r\n" for r in abort_replies))
            if self.data_channel is not None:
                self.data_channel.close()
            return
        return super().pre_process_command(line, cmd, arg)

    def on_file_sent(self, file):
        if args.throttle:
            log.write("SENT %s\n" % os.path.basename(file))

    logical = None

    def ftp_CWD(self, path):
        if args.cwd_names_file and os.path.isfile(path):
            self.respond("550 %s: Not a directory." % os.path.basename(path))
            return
        self.logical = None
        if args.loop_dir:
            asked = self.fs.fs2ftp(path)
            if asked.startswith(args.loop_dir.rstrip("/") + "/"):
                self.logical = asked
                path = self.fs.ftp2fs(args.loop_dir)
        return super().ftp_CWD(path)

    def ftp_PWD(self, line):
        if args.logical_pwd and self.logical is not None:
            self.respond('257 "%s" is the current directory.' % self.logical)
            return
        return super().ftp_PWD(line)

    def ftp_LIST(self, path):
        if args.listing is None:
            return super().ftp_LIST(path)
        with open(args.listing, "rb") as f:
            self.push_dtp_data(f.read(), cmd="LIST")
        return path

    cutting = False

    def ftp_RETR(self, file):
        self.cutting = (args.cut_after is not None and os.path.isfile(file)
                        and os.path.getsize(file) > args.cut_after)
        if self.cutting:
            with open(file, "rb") as f:
                self.push_dtp_data(f.read(args.cut_after), cmd="RETR")
            return file
        if args.drop_after is None:
            return super().ftp_RETR(file)
        with open(file, "rb") as f:
            head = f.read(args.drop_after)
        self.respond("150 Sending part.")
        sock = self.data_channel.socket
        sock.setblocking(True)
        sock.sendall(head)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.data_channel.close()
        self.respond("426 Connection reset.")


auth = DummyAuthorizer()
auth.add_user("u", "p", args.root, perm="elradfmwMT")
if args.anonymous:
    auth.add_anonymous(args.root, perm="elradfmwMT")
Recording.authorizer = auth
if args.throttle:
    DataChannel.read_limit = args.throttle
    DataChannel.write_limit = args.throttle
Recording.dtp_handler = DataChannel
if args.tls:
    Recording.certfile = args.tls
    Recording.tls_control_required = args.tls_required
    Recording.tls_data_required = args.tls_required
if args.pasv_host:
    Recording.masquerade_address = args.pasv_host
server = FTPServer((args.host, 0), Recording)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
