"""Wall time of downloading a tree of 1,000 small files: the batch download
code (tree_driver, a tagged directory as "Download" fetches it) against
lftp's mirror of the same tree, both in active mode, from one private
vsftpd on loopback. Prints the median of RUNS runs of each and the ratio
Vorlix / lftp (below 1: Vorlix is faster).

    tree_download.py TREE_DRIVER [RUNS]

Needs root for vsftpd and lftp installed. Use a driver from a release
build: sanitizers distort the figures."""
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "integration"))
import vsftpd_server  # noqa: E402

FILES = 1000


def make_tree(top):
    # Ten directories of 100 files, 1 to 4 KiB each, two levels deep.
    for d in range(10):
        sub = os.path.join(top, "dir%02d" % d, "inner") if d % 2 else os.path.join(top, "dir%02d" % d)
        os.makedirs(sub)
        for f in range(FILES // 10):
            with open(os.path.join(sub, "file%03d.dat" % f), "wb") as out:
                out.write(os.urandom(1024 * (1 + f % 4)))


def same_tree(a, b):
    compared = filecmp.dircmp(a, b)
    if compared.left_only or compared.right_only or compared.diff_files or compared.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, compared.common_files, shallow=False)
    return not mismatch and not errors and all(same_tree(os.path.join(a, d), os.path.join(b, d))
                                                for d in compared.common_dirs)


def timed(command):
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    driver = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    reason = vsftpd_server.unavailable() or (None if shutil.which("lftp") else "lftp is not installed")
    if reason:
        sys.exit("cannot run: " + reason)
    work = tempfile.mkdtemp(prefix="vorlix-bench-tree-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    make_tree(os.path.join(root, "tree"))
    server = vsftpd_server.PrivateVsftpd(work, root)
    try:
        server.start()
        local = os.path.join(work, "local")
        ours = [driver, server.host, str(server.port), "anonymous", "bench@", "active", "tree", local]
        url = "ftp://anonymous:bench@%s:%d" % (server.host, server.port)
        theirs = ["lftp", "-e", "set ftp:passive-mode off; mirror tree %s/tree; quit" % local, url]
        times = {"vorlix": [], "lftp": []}
        order = [("vorlix", ours), ("lftp", theirs)]
        for _ in range(runs):
            for who, command in order:
                os.makedirs(local)
                times[who].append(timed(command))
                if not same_tree(os.path.join(root, "tree"), os.path.join(local, "tree")):
                    sys.exit("%s's copy of the tree differs from the server's" % who)
                shutil.rmtree(local)
            order.reverse()
        v, l = statistics.median(times["vorlix"]), statistics.median(times["lftp"])
        print("tree of %d files, median of %d runs, wall seconds" % (FILES, runs))
        print("vorlix %.3f   lftp %.3f   ratio %.2f" % (v, l, v / l))
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
