"""A private desktop for GUI tests: an Xvfb display, a session bus and the
accessibility bus on it, so a test can read the real program's windows
through AT-SPI the way a screen reader does."""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def available():
    """Whether Xvfb, dbus-launch and pyatspi are installed."""
    if not (shutil.which("Xvfb") and shutil.which("dbus-launch")):
        return False
    r = subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"], capture_output=True)
    return r.returncode == 0


class Desktop:
    def __init__(self):
        self.xvfb = None
        self.bus_pid = None
        self.env = {}

    def start(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            display = f.readline().strip()
        if not display:
            raise RuntimeError("Xvfb gave no display")
        out = subprocess.run(["dbus-launch", "--sh-syntax"], capture_output=True, text=True,
                             check=True, env=dict(os.environ, DISPLAY=f":{display}")).stdout
        values = {}
        for line in out.splitlines():
            name, _, value = line.partition("=")
            values[name] = value.rstrip(";").strip("'")
        self.bus_pid = int(values["DBUS_SESSION_BUS_PID"])
        self.env = {
            "DISPLAY": f":{display}",
            "DBUS_SESSION_BUS_ADDRESS": values["DBUS_SESSION_BUS_ADDRESS"],
            # Qt speaks AT-SPI only when asked to.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
        }
        return self

    def stop(self):
        # The accessibility bus and registry leave with their session bus.
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, 15)
            except ProcessLookupError:
                pass
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait()

    def accessible_tree(self, app_name, env, timeout=20):
        """The application's accessible objects, one "role: name" line each,
        indented by depth."""
        r = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "atspi_tree.py"), app_name, str(timeout)],
                           env=dict(env, **self.env), capture_output=True, text=True, timeout=timeout + 30)
        if r.returncode != 0:
            raise AssertionError(f"no accessible application {app_name}: {r.stdout}{r.stderr}")
        return r.stdout.splitlines()

    def driver(self, app_name, env):
        """An atspi_driver.py process for `app_name`: call it with requests."""
        return Driver(subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "atspi_driver.py"), app_name],
            env=dict(env, **self.env), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True))


class Driver:
    def __init__(self, process):
        self.process = process

    def __call__(self, op, **request):
        request["op"] = op
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError(f"the AT-SPI driver ended during {request}")
        answer = json.loads(line)
        if not answer.pop("ok"):
            raise AssertionError(answer["error"])
        return answer

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()
