#!/usr/bin/env python3
"""Time from starting vorlix (headless) to its scripting port answering.

Usage: startup_latency.py PATH/TO/vorlix [runs]
Prints each run's figure and the median in milliseconds.
"""
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(vorlix, root, n):
    env = dict(os.environ, VORLIX_UI="headless", XDG_RUNTIME_DIR=root,
               XDG_CONFIG_HOME=os.path.join(root, "config"), HOME=root)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    name = f"BENCH{n}"
    path = os.path.join(root, "vorlix", name)
    start = time.perf_counter()
    proc = subprocess.Popen([vorlix, f"PORTNAME={name}"], env=env, cwd=root,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        while True:
            if proc.poll() is not None:
                raise RuntimeError(f"vorlix ended with {proc.returncode}")
            try:
                with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                    s.connect(path)
                    s.sendall(b"QUIT\n")
                    answer = b""
                    while not answer.endswith(b"\n") or b"RC " not in answer:
                        chunk = s.recv(4096)
                        if not chunk:
                            break
                        answer += chunk
                    if b"RC 0" in answer:
                        elapsed = time.perf_counter() - start
                        break
            except OSError:
                time.sleep(0.0005)
        proc.wait(timeout=30)
        return elapsed * 1000.0
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    vorlix = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as root:
        os.chmod(root, 0o700)
        times = [one_run(vorlix, root, n) for n in range(runs)]
    for t in times:
        print(f"run: {t:.1f} ms")
    print(f"start to scripting port answering (headless), median of {runs}: "
          f"{statistics.median(times):.1f} ms (min {min(times):.1f}, max {max(times):.1f})")


if __name__ == "__main__":
    main()
