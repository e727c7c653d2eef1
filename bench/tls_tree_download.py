"""Wall time of downloading a tree of 1,000 small files over TLS: the batch
download code (tree_driver, a tagged directory as "Download" fetches it)
against lftp's mirror of the same tree, from one private vsftpd on loopback
that forces TLS on the login and the data connections and makes every data
connection resume the control connection's TLS session: one TLS handshake
per file and listing. Prints the median of RUNS runs of each and the ratio
Vorlix / lftp (below 1: Vorlix is faster).

    tls_tree_download.py TREE_DRIVER [RUNS] [active|passive]

Active by default, as in tree_download.py, so that the two compare. The
driver is told the certificate's SHA-256 fingerprint (VORLIX_DRIVER_TRUST)
and to require explicit TLS (VORLIX_DRIVER_ENCRYPTION). lftp gets
ftp:ssl-force and ftp:ssl-protect-data and does not verify the
certificate. As it comes, lftp spends about 60 ms on each data
connection: it loads the system's CA list for every one, and its TLS 1.3
handshake sends the compatibility ChangeCipherSpec and its Finished in two
small writes, so Nagle holds the Finished until the server's delayed ACK.
"lftp tuned" is also timed, with ssl:ca-file set to the server's
certificate and %DISABLE_TLS13_COMPAT_MODE in ssl:priority; its ratio is the
one that says how the transfer code itself compares.

When the driver fails, its output is shown and lftp's figures are still
printed; the exit status is then 1.

Needs root for vsftpd, the openssl command and lftp. Use a driver from a
release build: sanitizers distort the figures."""
import os
import shutil
import statistics
import sys
import tempfile

import tls_vsftpd
import tree_download


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    driver = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    mode = sys.argv[3] if len(sys.argv) > 3 else "active"
    if mode not in ("active", "passive"):
        sys.exit(__doc__)
    reason = tls_vsftpd.unavailable() or (None if shutil.which("lftp") else "lftp is not installed")
    if reason:
        sys.exit("cannot run: " + reason)
    work = tempfile.mkdtemp(prefix="vorlix-bench-tls-tree-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    tree = os.path.join(root, "tree")
    tree_download.make_tree(tree)
    server = tls_vsftpd.TlsVsftpd(work, root)
    failed = False
    try:
        server.start()
        local = os.path.join(work, "local")
        ours = [driver, server.host, str(server.port), "anonymous", "bench@", mode, "tree", local]
        url = "ftp://anonymous:bench@%s:%d" % (server.host, server.port)
        settings = ("set ftp:ssl-force true; set ftp:ssl-protect-data true; set ssl:verify-certificate no; "
                    "set ftp:passive-mode %s; " % ("on" if mode == "passive" else "off"))
        tuned = 'set ssl:ca-file "%s"; set ssl:priority "NORMAL:%%DISABLE_TLS13_COMPAT_MODE"; ' % server.certificate
        mirror = "mirror tree %s/tree; quit" % local
        clients = [("vorlix", ours, server.driver_environment()),
                   ("lftp", ["lftp", "-e", settings + mirror, url], None),
                   ("lftp tuned", ["lftp", "-e", settings + tuned + mirror, url], None)]
        times = {who: [] for who, _, _ in clients}
        broken = set()
        for run in range(runs):
            # Each client goes first in turn.
            for who, command, env in clients[run % len(clients):] + clients[:run % len(clients)]:
                if who in broken:
                    continue
                os.makedirs(local)
                try:
                    times[who].append(tls_vsftpd.timed(command, env))
                    if not tree_download.same_tree(tree, os.path.join(local, "tree")):
                        raise tls_vsftpd.Failed(0, "its copy of the tree differs from the server's")
                except tls_vsftpd.Failed as failure:
                    broken.add(who)
                    failed = True
                    print("%s failed (%s):\n%s" % (who, failure, failure.output.rstrip()), file=sys.stderr,
                          flush=True)
                finally:
                    shutil.rmtree(local)
        median = {who: None if who in broken else statistics.median(times[who]) for who in times}
        print("TLS, tree of %d files, %s, median of %d runs, wall seconds"
              % (tree_download.FILES, mode, runs))
        print("vorlix %s" % ("failed" if median["vorlix"] is None else "%.3f" % median["vorlix"]))
        for who in ("lftp", "lftp tuned"):
            shown = "failed" if median[who] is None else "%.3f" % median[who]
            ratio = ("-" if median[who] is None or median["vorlix"] is None
                     else "%.2f" % (median["vorlix"] / median[who]))
            print("%-10s %s   ratio vorlix / %s %s" % (who, shown, who, ratio))
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
