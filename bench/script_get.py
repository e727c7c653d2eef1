"""The scripting port at speed: `vorlixctl GET` of a 1 GiB file from a
private vsftpd on loopback against curl's download of the same file
(both active mode, median of RUNS runs, ratio Vorlix / curl), then
`vorlixctl CD` into a directory of 100,000 entries followed by `GETATTR
FILELIST` (wall time of each).

    script_get.py VORLIX VORLIXCTL [RUNS]

Needs root for vsftpd and about 3 GiB free in the temporary directory.
Use binaries from a release build: sanitizers distort the figures."""
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "integration"))
import vsftpd_server  # noqa: E402

GIB = 1 << 30
CHUNK = 16 << 20
ENTRIES = 100000
PORT = "BENCH"


class Program:
    """vorlix headless in a private environment, driven by vorlixctl."""

    def __init__(self, vorlix, vorlixctl, work):
        self.vorlixctl = vorlixctl
        self.env = dict(os.environ)
        runtime = os.path.join(work, "run")
        os.mkdir(runtime, 0o700)
        for d in ("config", "home"):
            os.mkdir(os.path.join(work, d))
        self.env.update(VORLIX_UI="headless", XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(work, "config"),
                        HOME=os.path.join(work, "home"), LANG="C")
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.process = subprocess.Popen([vorlix, "PORTNAME=" + PORT], env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(runtime, "vorlix", PORT)
        deadline = time.monotonic() + 20
        while True:
            try:
                with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                    s.connect(path)
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise RuntimeError("vorlix did not open its port")
                time.sleep(0.05)

    def command(self):
        return [self.vorlixctl, "--port", PORT]

    def ctl(self, *words):
        result = subprocess.run(self.command() + list(words), env=self.env, capture_output=True, text=True,
                                timeout=600)
        if result.returncode != 0:
            raise RuntimeError("%s gave %d: %s" % (" ".join(words), result.returncode, result.stderr))
        return result.stdout

    def stop(self):
        if self.process.poll() is None:
            subprocess.run(self.command() + ["QUIT"], env=self.env, capture_output=True, timeout=30)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def timed(command, env=None):
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env)
    return time.monotonic() - start


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    vorlix, vorlixctl = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    reason = vsftpd_server.unavailable()
    if reason:
        sys.exit("cannot run: " + reason)
    work = tempfile.mkdtemp(prefix="vorlix-bench-script-")
    root = os.path.join(work, "root")
    local = os.path.join(work, "local")
    os.makedirs(os.path.join(root, "many"))
    os.mkdir(local)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        for _ in range(GIB // CHUNK):
            f.write(os.urandom(CHUNK))
    for i in range(ENTRIES):
        open(os.path.join(root, "many", "file%06d" % i), "w").close()
    server = vsftpd_server.PrivateVsftpd(work, root)
    program = None
    try:
        server.start()
        program = Program(vorlix, vorlixctl, work)
        program.ctl("SETATTR", "QUIET=TRUE", "HOST=" + server.host, "PORT=%d" % server.port, "LOCALDIR=" + local)
        program.ctl("CONNECT")
        ours = program.command() + ["GET", "FILE=big.bin"]
        theirs = ["curl", "-s", "-P", "-", "ftp://%s:%d/big.bin" % (server.host, server.port), "-o",
                  os.path.join(local, "big.bin")]
        times = {"vorlix": [], "curl": []}
        order = [("vorlix", ours, program.env), ("curl", theirs, None)]
        for _ in range(runs):
            for who, command, env in order:
                os.sync()
                times[who].append(timed(command, env))
                if os.path.getsize(os.path.join(local, "big.bin")) != GIB:
                    sys.exit("%s did not fetch the whole file" % who)
                os.remove(os.path.join(local, "big.bin"))
            order.reverse()
        v, c = statistics.median(times["vorlix"]), statistics.median(times["curl"])
        print("GET of 1 GiB, median of %d runs: vorlixctl %.3f s, curl %.3f s, ratio %.2f" % (runs, v, c, v / c))

        start = time.monotonic()
        program.ctl("CD", "DIR=many")
        cd = time.monotonic() - start
        start = time.monotonic()
        listing = program.ctl("GETATTR", "STEM=f", "FILELIST")
        getattr_time = time.monotonic() - start
        count = next(line for line in listing.splitlines() if line.startswith("F.FILELIST.COUNT="))
        print("CD into %d entries: %.3f s; GETATTR FILELIST (%s): %.3f s" % (ENTRIES, cd, count, getattr_time))
    finally:
        if program is not None:
            program.stop()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
