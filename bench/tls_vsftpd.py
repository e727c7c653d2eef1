"""The private vsftpd of tests/integration/vsftpd_server.py with TLS forced
for the login and every data connection, and data connections that must
resume the control connection's TLS session, for the TLS benchmarks. Its
certificate is self-signed for 127.0.0.1, made with the openssl command."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "integration"))
import vsftpd_server  # noqa: E402


class Failed(Exception):
    """A client that did not do its job; `output` says what it printed."""

    def __init__(self, status, output):
        super().__init__("exit status %d" % status)
        self.output = output


def timed(command, env=None):
    """Wall seconds COMMAND took; Failed when it did not exit 0."""
    start = time.monotonic()
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    elapsed = time.monotonic() - start
    if done.returncode != 0:
        raise Failed(done.returncode, done.stdout.decode(errors="replace"))
    return elapsed


def unavailable():
    """Why the server cannot run here, or None."""
    if not shutil.which("openssl"):
        return "the openssl command is not installed"
    return vsftpd_server.unavailable()


def make_certificate(directory):
    """Writes cert.pem and key.pem into DIRECTORY; returns their paths and
    the certificate's SHA-256 fingerprint as the drivers take it (upper-case
    hex pairs joined by colons)."""
    cert = os.path.join(directory, "cert.pem")
    key = os.path.join(directory, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.chmod(key, 0o600)
    printed = subprocess.run(["openssl", "x509", "-in", cert, "-fingerprint", "-sha256", "-noout"],
                             check=True, capture_output=True, text=True).stdout
    # "sha256 Fingerprint=AB:CD:..."
    fingerprint = printed.strip().split("=", 1)[1].upper()
    return cert, key, fingerprint


class TlsVsftpd(vsftpd_server.PrivateVsftpd):
    """A PrivateVsftpd (anonymous, ROOT served, ROOT/incoming writable) that
    speaks only TLS. `fingerprint` is its certificate's, once made by the
    constructor in WORKDIR."""

    def __init__(self, workdir, root, **options):
        cert, key, self.fingerprint = make_certificate(workdir)
        self.certificate = cert
        tls = [
            "ssl_enable=YES",
            # Anonymous sessions are the ones the benchmarks use.
            "allow_anon_ssl=YES",
            "force_local_logins_ssl=YES",
            "force_anon_logins_ssl=YES",
            "force_local_data_ssl=YES",
            "force_anon_data_ssl=YES",
            "require_ssl_reuse=YES",
            "ssl_ciphers=HIGH",
            "rsa_cert_file=" + cert,
            "rsa_private_key_file=" + key,
        ]
        super().__init__(workdir, root, extra=tls + list(options.pop("extra", ())), **options)

    def driver_environment(self):
        """The environment that makes the protocol drivers require explicit
        TLS and trust this server's certificate."""
        env = dict(os.environ)
        env["VORLIX_DRIVER_ENCRYPTION"] = "1"
        env["VORLIX_DRIVER_TRUST"] = self.fingerprint
        return env
