"""What a test does as a user of the real program on a private desktop,
through the AT-SPI driver in self.ui: pick menu items, answer requesters,
read the file list, and wait for what should follow."""
import time


class DesktopUser:
    def menu(self, name):
        self.ui("press", role="menu item", name=name)

    def answer(self, title, text=None, button="OK"):
        if text is not None:
            self.ui("set_text", window=title, text=text)
        self.ui("press", window=title, role="push button", name=button)

    def names(self):
        """The file list's name column."""
        return [row[0] for row in self.ui("cells")["cells"]]

    def wait_for_names(self, check, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            names = self.names()
            if check(names):
                return names
            time.sleep(0.2)
        self.fail(f"{what}: the file list shows {names}")

    def tag_only(self, name):
        """Tags exactly the row `name`: untag all, then toggle that row."""
        self.menu("Untag all")
        self.ui("press", role="table cell", name=name)

    def wait_until(self, check, what):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if check():
                return
            time.sleep(0.2)
        self.fail(f"{what} did not happen")

    @staticmethod
    def read(path):
        with open(path, "rb") as f:
            return f.read()
