"""Images a page can ask for, made here: PNGs without a library."""

import struct
import zlib


def _png(width, height, colour_type, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    scanlines = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(scanlines)) + chunk(b"IEND", b""))


def png_pixel():
    """A 1x1 grey PNG."""
    return _png(1, 1, 0, [b"\x80"])


def png_picture(width, height):
    """A colour PNG of `width` x `height` whose pixels all differ, so that
    it neither compresses to nothing nor decodes for free, as a diagram or
    photo in a test item does not."""
    return _png(width, height, 2, [
        bytes(channel for x in range(width) for channel in (
            (x * 7 + y * 3) % 256, (x * y) % 256, (x * 13 ^ y * 5) % 256))
        for y in range(height)])
