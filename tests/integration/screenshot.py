"""Saves what an X display shows as a PNG, with libX11 through ctypes and
the standard library's zlib: no image tools needed on the test machine."""
import ctypes
import os
import struct
import zlib


class _XImage(ctypes.Structure):
    # The fields of XImage up to the ones read here (Xlib.h).
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def _png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def save(display_name, path, box=None):
    """Writes the root window of `display_name` (or the part `box`, as
    x, y, width, height) to `path`. 32-bit TrueColor displays only (Xvfb's
    24-bit depth)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"no display {display_name}")
    try:
        if box is None:
            box = (0, 0, x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0))
        x, y, width, height = box
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, all_planes, z_pixmap)
        if not image or image.contents.bits_per_pixel != 32:
            raise RuntimeError("no 32-bit image of the display")
        stride = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, stride * height)
        rows = []
        for r in range(height):
            line = data[r * stride:r * stride + width * 4]
            # BGRX in memory on a little-endian TrueColor display.
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(rgb))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        _png(path, width, height, rows)
    finally:
        x11.XCloseDisplay(display)
