"""Wall time of the protocol engine's transfers against curl's, both
clients moving the same files from and to one private vsftpd on loopback
(pyftpdlib when vsftpd cannot run here). Prints the median of RUNS runs
of each and the ratio engine / curl (below 1: the engine is faster).

    transfer_throughput.py TRANSFER_DRIVER [RUNS] [WORD]

With WORD, only the transfers whose title contains it (e.g. ASCII).

Use a driver from a release build: sanitizers distort the figures. Needs
about 4 GiB of free space in the temporary directory."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "integration"))
import vsftpd_server  # noqa: E402

GIB = 1 << 30
TEXT_SIZE = 200 << 20
CHUNK = 16 << 20


def write_random(path, size):
    with open(path, "wb") as f:
        for _ in range(size // CHUNK):
            f.write(os.urandom(CHUNK))


def write_text(path, size):
    # CR LF line ends, as a server sends text: the engine turns them into LF.
    line = b"The quick brown fox jumps over the lazy dog 0123456789.\r\n"
    block = line * (CHUNK // len(line))
    with open(path, "wb") as f:
        written = 0
        while written < size:
            f.write(block[:size - written])
            written += min(len(block), size - written)


class PyftpdlibServer:
    """Fallback: an anonymous pyftpdlib server, ROOT writable."""

    def __init__(self, root):
        self.root = root
        self.incoming = os.path.join(root, "incoming")
        self.host = "127.0.0.1"
        self.process = None

    def start(self):
        os.makedirs(self.incoming, exist_ok=True)
        code = ("import sys\n"
                "from pyftpdlib.authorizers import DummyAuthorizer\n"
                "from pyftpdlib.handlers import FTPHandler\n"
                "from pyftpdlib.servers import FTPServer\n"
                "a = DummyAuthorizer(); a.add_anonymous(sys.argv[1], perm='elrw')\n"
                "FTPHandler.authorizer = a\n"
                "s = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
                "print(s.socket.getsockname()[1], flush=True)\n"
                "s.serve_forever()\n")
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", code, self.root], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.process.stdout.readline())

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


def timed(command):
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    driver = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    only = sys.argv[3] if len(sys.argv) > 3 else ""
    work = tempfile.mkdtemp(prefix="vorlix-bench-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    reason = vsftpd_server.unavailable()
    if reason is None:
        # ASCII data passes unchanged, so the server does the same work for both clients.
        server = vsftpd_server.PrivateVsftpd(work, root, ascii_conversion=False)
        name = "vsftpd"
    else:
        server = PyftpdlibServer(root)
        name = "pyftpdlib (%s)" % reason
    try:
        write_random(os.path.join(root, "big.bin"), GIB)
        write_text(os.path.join(root, "text.txt"), TEXT_SIZE)
        server.start()
        url = "ftp://%s:%d/" % (server.host, server.port)
        local = os.path.join(work, "local")

        def engine(mode, type_, verb, remote, local_file):
            return [driver, server.host, str(server.port), "anonymous", "bench@", mode, type_, verb, remote,
                    local_file]

        cases = [
            ("binary download 1 GiB, active",
             engine("active", "I", "get", "big.bin", local), ["curl", "-s", "-P", "-", url + "big.bin", "-o", local]),
            ("binary download 1 GiB, passive",
             engine("passive", "I", "get", "big.bin", local), ["curl", "-s", url + "big.bin", "-o", local]),
            ("binary upload 1 GiB, active",
             engine("active", "I", "put", "incoming/up.bin", os.path.join(root, "big.bin")),
             ["curl", "-s", "-P", "-", "-T", os.path.join(root, "big.bin"), url + "incoming/up.bin"]),
            ("ASCII download 200 MiB (curl: binary), passive",
             engine("passive", "A", "get", "text.txt", local), ["curl", "-s", url + "text.txt", "-o", local]),
        ]
        print("server: %s, median of %d runs, wall seconds" % (name, runs))
        print("%-48s %9s %9s %7s" % ("transfer", "engine", "curl", "ratio"))
        for title, ours, theirs in (c for c in cases if only in c[0]):
            times = {"engine": [], "curl": []}
            order = [("engine", ours), ("curl", theirs)]
            for _ in range(runs):
                for who, command in order:
                    # The previous run's file is written back before the clock
                    # starts, so neither client pays for the other's pages.
                    os.sync()
                    times[who].append(timed(command))
                    for leftover in (local, os.path.join(server.incoming, "up.bin")):
                        if os.path.exists(leftover):
                            os.remove(leftover)
                # Each client goes first in every other run.
                order.reverse()
            e, c = statistics.median(times["engine"]), statistics.median(times["curl"])
            print("%-48s %9.3f %9.3f %7.2f" % (title, e, c, e / c), flush=True)
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
