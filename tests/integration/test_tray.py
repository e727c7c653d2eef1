"""Iconify into the desktop's system tray: the real program on a private
desktop whose session bus has a tray (tray_host.py). It starts ICONIFIED
into the tray, a click on the tray icon brings the window back, "Iconify"
puts it into the tray again, and the tray icon's menu quits."""
import os
import select
import subprocess
import time
import unittest

from gi.repository import Gio, GLib

import desktop
from harness import VorlixCase

HERE = os.path.dirname(os.path.abspath(__file__))
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


def skip_reason():
    return None if desktop.available() else "Xvfb, dbus-launch or pyatspi missing"


@unittest.skipIf(skip_reason(), skip_reason())
class TrayIcon(VorlixCase):
    def setUp(self):
        super().setUp()
        self.desktop = desktop.Desktop().start()
        self.addCleanup(self.desktop.stop)
        self.gui_env = dict(self.env, **self.desktop.env)
        self.gui_env.pop("VORLIX_UI", None)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.desktop.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.addCleanup(self.bus.close_sync, None)

    def start_tray(self):
        self.tray = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "tray_host.py")],
                                     env=self.gui_env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.stop_tray)
        self.assertEqual(self.next_tray_line(), "ready")

    def stop_tray(self):
        self.tray.terminate()
        self.tray.wait(timeout=10)
        self.tray.stdout.close()

    def next_tray_line(self, timeout=20):
        ready, _, _ = select.select([self.tray.stdout], [], [], timeout)
        if not ready:
            self.fail("no tray icon registered")
        return self.tray.stdout.readline().strip()

    def next_item(self):
        """The bus name and path of the next tray icon that registers."""
        return self.next_tray_line().split()

    def call(self, name, path, interface, method, args, reply_type=None):
        return self.bus.call_sync(name, path, interface, method, args,
                                  GLib.VariantType(reply_type) if reply_type else None,
                                  Gio.DBusCallFlags.NONE, 10000, None)

    def menu_labels(self, name, path):
        """The tray icon's menu: label -> item id."""
        menu = self.call(name, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (ITEM, "Menu")), "(v)").unpack()[0]
        layout = self.call(name, menu, MENU, "GetLayout", GLib.Variant("(iias)", (0, -1, [])),
                           "(u(ia{sv}av))").unpack()[1]
        labels = {}
        for child in layout[2]:
            item_id, props, _ = child
            if "label" in props:
                labels[props["label"]] = item_id
        return menu, labels

    def launch(self, *args):
        self.program = self.start("PORTNAME=TRAY", *args, env=self.gui_env)
        self.wait_until_idle("TRAY", self.program)
        self.ui = self.desktop.driver("vorlix", self.gui_env)
        self.addCleanup(self.ui.close)

    def main_window_showing(self):
        return any(self.ui("windows")["showing"])

    def wait_for_showing(self, showing, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.main_window_showing() == showing:
                return
            time.sleep(0.2)
        self.fail(what)

    def test_iconified_into_the_tray_restored_by_a_click_and_quit_from_its_menu(self):
        self.start_tray()
        self.launch("ICONIFIED")
        name, path = self.next_item()
        self.assertFalse(self.main_window_showing(), "started ICONIFIED, yet the window is on screen")

        self.call(name, path, ITEM, "Activate", GLib.Variant("(ii)", (0, 0)))
        self.wait_for_showing(True, "a click on the tray icon did not bring the window back")

        self.ui("press", role="menu item", name="Iconify")
        self.wait_for_showing(False, "Iconify left the window on screen")
        name, path = self.next_item()

        menu, labels = self.menu_labels(name, path)
        self.assertEqual(sorted(labels), ["Quit", "_Restore"])
        self.call(name, menu, MENU, "Event",
                  GLib.Variant("(isvu)", (labels["Quit"], "clicked", GLib.Variant("i", 0), 0)))
        code, _, err = self.finish(self.program)
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
