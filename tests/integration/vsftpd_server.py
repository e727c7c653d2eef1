"""A private vsftpd on loopback for tests and benchmarks: anonymous
sessions chrooted to ROOT with a writable ROOT/incoming, active and passive
allowed. It needs root (for its chroot and the switch to the ftp user);
`unavailable()` says why it cannot run, or None."""
import os
import pwd
import signal
import socket
import subprocess
import time

VSFTPD = "/usr/sbin/vsftpd"


def unavailable():
    if not os.path.exists(VSFTPD):
        return "vsftpd is not installed"
    if os.geteuid() != 0:
        return "vsftpd needs root for its chroot"
    try:
        pwd.getpwnam("ftp")
    except KeyError:
        return "no ftp user for anonymous sessions"
    return None


def free_port(host="127.0.0.1"):
    with socket.socket(socket.AF_INET6 if ":" in host else socket.AF_INET) as s:
        s.bind((host, 0))
        return s.getsockname()[1]


class PrivateVsftpd:
    """Started by start(), ended (with every session) by stop(). `workdir`
    holds the configuration, the log and the empty secure_chroot_dir;
    `root` is served and must be readable but not writable by the ftp
    user. With `ascii_conversion` the server converts line ends in ASCII
    mode; without it ASCII data passes unchanged. `host` is 127.0.0.1 or
    ::1; `max_rate` (bytes per second, 0 for none) slows every transfer
    down, so that a test can interrupt one. With `mkdir` anonymous users
    may also make directories. `extra` are further configuration lines
    ("ssl_enable=YES"), written after the others so that they win."""

    def __init__(self, workdir, root, ascii_conversion=True, host="127.0.0.1", max_rate=0, mkdir=False,
                 extra=()):
        self.workdir = workdir
        self.root = root
        self.incoming = os.path.join(root, "incoming")
        self.ascii_conversion = ascii_conversion
        self.host = host
        self.max_rate = max_rate
        self.mkdir = mkdir
        self.extra = list(extra)
        self.port = None
        self.process = None

    def start(self):
        ftp_user = pwd.getpwnam("ftp")
        os.chmod(self.workdir, 0o755)
        os.chmod(self.root, 0o755)
        os.makedirs(self.incoming, exist_ok=True)
        os.chown(self.incoming, ftp_user.pw_uid, ftp_user.pw_gid)
        empty = os.path.join(self.workdir, "empty")
        os.makedirs(empty, 0o755, exist_ok=True)
        self.port = free_port(self.host)
        ascii = "YES" if self.ascii_conversion else "NO"
        if ":" in self.host:
            listen = ["listen=NO", "listen_ipv6=YES", "listen_address6=" + self.host]
        else:
            listen = ["listen=YES", "listen_ipv6=NO", "listen_address=" + self.host]
        conf = os.path.join(self.workdir, "vsftpd.conf")
        with open(conf, "w") as f:
            f.write("\n".join([
                *listen, "listen_port=%d" % self.port, "anon_max_rate=%d" % self.max_rate, "background=NO",
                "anonymous_enable=YES", "local_enable=NO", "no_anon_password=YES",
                "anon_root=" + self.root, "write_enable=YES", "anon_upload_enable=YES",
                "anon_other_write_enable=YES", "anon_umask=022",
                "anon_mkdir_write_enable=" + ("YES" if self.mkdir else "NO"),
                "pasv_enable=YES", "port_enable=YES",
                "ascii_upload_enable=" + ascii, "ascii_download_enable=" + ascii,
                "secure_chroot_dir=" + empty, "seccomp_sandbox=NO",
                "xferlog_enable=NO", "vsftpd_log_file=" + os.path.join(self.workdir, "vsftpd.log"),
                *self.extra,
            ]) + "\n")
        # Its own process group: the sessions are children of the listener.
        self.process = subprocess.Popen([VSFTPD, conf], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self._wait_for_greeting()

    def stop(self):
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.process.stdout.close()
        self.process = None

    def _wait_for_greeting(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                output = self.process.stdout.read().decode(errors="replace")
                self.stop()
                raise RuntimeError("vsftpd ended: " + output)
            try:
                with socket.create_connection((self.host, self.port), timeout=2) as s:
                    # With implicit TLS the greeting comes after a handshake:
                    # a connection that is accepted is as good a sign.
                    if "implicit_ssl=YES" in self.extra or s.recv(4).startswith(b"220"):
                        return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise RuntimeError("vsftpd did not greet")
