"""Wall time of reading a 100,000-entry directory listing: the directory
reader (listing_driver, LIST parsed into entries) against curl fetching the
same LIST, both passive, from one private vsftpd on loopback. Prints the
median of RUNS runs of each and the ratio Vorlix / curl (below 1: Vorlix
is faster).

    listing_throughput.py LISTING_DRIVER [RUNS]

Needs root for vsftpd. Use a driver from a release build: sanitizers
distort the figures."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "integration"))
import vsftpd_server  # noqa: E402

ENTRIES = 100000


def timed(command):
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    driver = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    reason = vsftpd_server.unavailable()
    if reason:
        sys.exit("cannot run: " + reason)
    work = tempfile.mkdtemp(prefix="vorlix-bench-list-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    for i in range(ENTRIES):
        open(os.path.join(root, "file%06d" % i), "w").close()
    server = vsftpd_server.PrivateVsftpd(work, root)
    try:
        server.start()
        port = str(server.port)
        vorlix = [driver, server.host, port, "anonymous", "vorlix@", "passive", "0", "count"]
        curl = ["curl", "-s", "--user", "anonymous:vorlix@", "ftp://%s:%s/" % (server.host, port)]
        ours = statistics.median(timed(vorlix) for _ in range(runs))
        theirs = statistics.median(timed(curl) for _ in range(runs))
        print("%d-entry listing: Vorlix %.3f s, curl %.3f s, ratio %.2f" % (ENTRIES, ours, theirs, ours / theirs))
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
