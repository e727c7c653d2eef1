"""The installed program: what `cmake --install` puts where, and that the
program runs from a moved prefix with the source and build trees out of reach."""
import os
import shutil
import subprocess
import unittest

from harness import VorlixCase

BUILD_DIR = os.environ["VORLIX_BUILD_DIR"]
SOURCE_DIR = os.environ["VORLIX_SOURCE_DIR"]


def can_hide_folders():
    """Whether an unprivileged mount namespace is available to hide trees in."""
    if shutil.which("unshare") is None:
        return False
    r = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "true"],
                       capture_output=True)
    return r.returncode == 0


class InstalledProgram(VorlixCase):
    def setUp(self):
        super().setUp()
        first = os.path.join(self.root, "first-prefix")
        r = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", first],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        # Moving the whole prefix proves the data are found relative to the
        # executable, not through a path fixed at build time.
        self.prefix = os.path.join(self.root, "moved-prefix")
        os.rename(first, self.prefix)

    def keep_sanitizer_files_reachable(self):
        """A sanitizer build reads its suppressions from the source tree."""
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            options = self.env.get(name, "").split(":")
            for i, option in enumerate(options):
                key, _, value = option.partition("=")
                if key == "suppressions" and os.path.isfile(value):
                    copy = os.path.join(self.root, os.path.basename(value))
                    shutil.copyfile(value, copy)
                    options[i] = f"{key}={copy}"
            if name in self.env:
                self.env[name] = ":".join(options)

    def installed(self, relative):
        return os.path.join(self.prefix, relative)

    def test_layout_has_the_programs_data_and_desktop_entry(self):
        for path in ("bin/vorlix", "bin/vorlixctl", "share/vorlix/Images/Vorlix.png",
                     "share/vorlix/locale/de/LC_MESSAGES/vorlix.mo",
                     "share/vorlix/help/vorlix.html",
                     "share/applications/org.vorlix.Vorlix.desktop",
                     "share/icons/hicolor/128x128/apps/vorlix.png"):
            self.assertTrue(os.path.isfile(self.installed(path)), path)
        with open(self.installed("share/applications/org.vorlix.Vorlix.desktop")) as f:
            entry = f.read()
        self.assertIn("Exec=vorlix %u\n", entry)
        self.assertIn("MimeType=x-scheme-handler/ftp;\n", entry)
        self.assertIn("Implements=org.freedesktop.Application;\n", entry)

    def test_no_empty_folders(self):
        empty = [d for d, subdirs, files in os.walk(self.prefix) if not subdirs and not files]
        self.assertEqual(empty, [])

    def run_hidden(self, *args, env=None):
        """Runs the installed program with the source and build trees hidden."""
        # The build tree may sit inside the source tree: hide it first.
        hide = " && ".join(f"mount -t tmpfs none '{d}'" for d in (BUILD_DIR, SOURCE_DIR))
        program = self.installed("bin/vorlix")
        words = " ".join(f"'{a}'" for a in args)
        script = f"{hide} && exec '{program}' {words}"
        p = subprocess.Popen(["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script],
                             cwd=self.cwd, env=env or self.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.procs.append(p)
        return p

    def quit_installed(self, proc, port):
        self.wait_for_port(port, proc)
        r = subprocess.run([self.installed("bin/vorlixctl"), "--port", port, "QUIT"],
                           env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        status, _, err = self.finish(proc)
        self.assertEqual(status, 0, err)
        return err

    @unittest.skipUnless(can_hide_folders(), "no user namespaces to hide the trees in")
    def test_runs_with_source_and_build_trees_hidden(self):
        self.keep_sanitizer_files_reachable()
        german = dict(self.env, LANG="de_DE.UTF-8")
        err = self.quit_installed(self.run_hidden("PORTNAME=INSTALLED", env=german), "INSTALLED")
        self.assertNotIn("vorlix.mo", err)

        # Where it looks for its catalog shows where it finds its data: a
        # catalog that cannot be read is named in a message.
        catalog = self.installed("share/vorlix/locale/de/LC_MESSAGES/vorlix.mo")
        os.remove(catalog)
        os.mkfifo(catalog)
        err = self.quit_installed(self.run_hidden("PORTNAME=INSTALLED", env=german), "INSTALLED")
        self.assertIn(f"{catalog} is not a regular file", err)


if __name__ == "__main__":
    unittest.main()
