"""Wall time of the protocol engine's transfers over TLS against curl's,
both clients moving the same 1 GiB file from and to one private vsftpd on
loopback that forces TLS on the login and the data connections and makes
every data connection resume the control connection's TLS session. Prints
the median of RUNS runs of each and the ratio engine / curl (below 1: the
engine is faster).

    tls_transfer_throughput.py TRANSFER_DRIVER [RUNS]

Both transfers are passive: curl's active mode over TLS fails against this
server (curl 7.88 starts no TLS on the data connection it accepts, so its
download stalls and vsftpd resets its upload). curl trusts the self-signed
certificate through --cacert; the driver is told its SHA-256 fingerprint
(VORLIX_DRIVER_TRUST) and to require explicit TLS (VORLIX_DRIVER_ENCRYPTION).
When the driver fails, its output is shown and curl's figures are still
printed; the exit status is then 1.

Needs root for vsftpd, the openssl command and curl. Use a driver from a
release build: sanitizers distort the figures. Needs about 2 GiB of free
space in the temporary directory."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import tls_vsftpd
from transfer_throughput import GIB, write_random


def negotiated(url, certificate):
    """The TLS version and cipher curl gets from the server, e.g.
    "TLSv1.3 / TLS_AES_256_GCM_SHA384"."""
    done = subprocess.run(["curl", "-v", "-s", "--ssl-reqd", "--cacert", certificate, "-l", url],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in done.stderr.splitlines():
        if "SSL connection using" in line:
            return line.split("SSL connection using", 1)[1].strip()
    return "unknown"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    driver = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    reason = tls_vsftpd.unavailable() or (None if shutil.which("curl") else "curl is not installed")
    if reason:
        sys.exit("cannot run: " + reason)
    work = tempfile.mkdtemp(prefix="vorlix-bench-tls-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    # ASCII conversion off, as in the plain benchmark; binary transfers only here.
    server = tls_vsftpd.TlsVsftpd(work, root, ascii_conversion=False)
    failed = False
    try:
        big = os.path.join(root, "big.bin")
        write_random(big, GIB)
        server.start()
        url = "ftp://%s:%d/" % (server.host, server.port)
        local = os.path.join(work, "local")
        uploaded = os.path.join(server.incoming, "up.bin")
        env = server.driver_environment()
        curl = ["curl", "-s", "-S", "--ssl-reqd", "--cacert", server.certificate]

        def engine(verb, remote, local_file):
            return [driver, server.host, str(server.port), "anonymous", "bench@", "passive", "I", verb, remote,
                    local_file]

        # title, engine command, curl command, the file the transfer writes
        cases = [
            ("TLS binary download 1 GiB, passive", engine("get", "big.bin", local),
             curl + [url + "big.bin", "-o", local], local),
            ("TLS binary upload 1 GiB, passive", engine("put", "incoming/up.bin", big),
             curl + ["-T", big, url + "incoming/up.bin"], uploaded),
        ]
        print("server: vsftpd, TLS (curl negotiates %s), median of %d runs, wall seconds"
              % (negotiated(url, server.certificate), runs))
        print("%-48s %9s %9s %7s" % ("transfer", "engine", "curl", "ratio"))
        for title, ours, theirs, written in cases:
            times = {"engine": [], "curl": []}
            order = [("engine", ours, env), ("curl", theirs, None)]
            broken = set()
            for _ in range(runs):
                for who, command, environment in order:
                    if who in broken:
                        continue
                    # The previous run's file is written back before the clock
                    # starts, so neither client pays for the other's pages.
                    os.sync()
                    try:
                        times[who].append(tls_vsftpd.timed(command, environment))
                        size = os.path.getsize(written) if os.path.exists(written) else -1
                        if size != GIB:
                            raise tls_vsftpd.Failed(0, "wrote %d bytes instead of %d\n" % (size, GIB))
                    except tls_vsftpd.Failed as failure:
                        broken.add(who)
                        failed = True
                        print("%s failed (%s) on \"%s\":\n%s" % (who, failure, title, failure.output.rstrip()),
                              file=sys.stderr, flush=True)
                    finally:
                        for leftover in (local, uploaded):
                            if os.path.exists(leftover):
                                os.remove(leftover)
                # Each client goes first in every other run.
                order.reverse()
            shown = {who: ("failed" if who in broken else "%.3f" % statistics.median(times[who]))
                     for who in times}
            ratio = ("%.2f" % (statistics.median(times["engine"]) / statistics.median(times["curl"]))
                     if not broken else "-")
            print("%-48s %9s %9s %7s" % (title, shown["engine"], shown["curl"], ratio), flush=True)
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
