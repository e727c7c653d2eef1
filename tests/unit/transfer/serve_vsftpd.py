"""Runs a private vsftpd for the batch tests: serve_vsftpd.py INTEGRATION_DIR
WORKDIR ROOT [CONFIG_LINE...] (lines added to its configuration) prints the
port (0 when vsftpd cannot run here, with the reason on standard error) and
serves until SIGTERM, which stops vsftpd and its sessions."""
import signal
import sys

sys.path.insert(0, sys.argv[1])
import vsftpd_server  # noqa: E402

reason = vsftpd_server.unavailable()
if reason:
    print(0, flush=True)
    print(reason, file=sys.stderr)
    sys.exit(0)
server = vsftpd_server.PrivateVsftpd(sys.argv[2], sys.argv[3], extra=sys.argv[4:])


def stop(*_):
    server.stop()
    sys.exit(0)


signal.signal(signal.SIGTERM, stop)
server.start()
print(server.port, flush=True)
while True:
    signal.pause()
