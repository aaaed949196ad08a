#!/usr/bin/env python3
# Stores PNG files again, losslessly, with unfiltered rows so they read faster.
"""Stores PNG files again, losslessly, in the layout that reads fastest: rows without a filter.

    python3 art/repack.py FILE.png ...

The renderer's files use the Paeth filter on most rows; undoing it is most of the time a window
spends reading a large picture, and on these flat drawings rows without a filter compress as well
or better. The pixels stay exactly the same. A file whose new form would be more than half as
large again is left as it is. Only 8-bit RGB and RGBA files without interlacing are repacked.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
BYTES_PER_PIXEL = {2: 3, 6: 4}  # colour type: RGB, RGBA
LARGEST_GROWTH = 1.5


def chunks(data):
    pos = len(SIGNATURE)
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        yield data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfiltered_rows(raw, width, height, bpp):
    stride = width * bpp
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            for x in range(stride):
                line[x] = (line[x] + previous[x]) & 255
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + (left + previous[x]) // 2) & 255
        elif kind == 4:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                corner = previous[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + paeth(left, previous[x], corner)) & 255
        yield bytes(line)
        previous = line


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def repack(path):
    data = open(path, "rb").read()
    if not data.startswith(SIGNATURE):
        return "not a PNG"
    parts = list(chunks(data))
    header = dict(parts)[b"IHDR"]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or colour not in BYTES_PER_PIXEL or interlace != 0:
        return "left as it is (not 8-bit RGB or RGBA without interlacing)"
    raw = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    rows = unfiltered_rows(raw, width, height, BYTES_PER_PIXEL[colour])
    pixels = zlib.compress(b"".join(b"\x00" + row for row in rows), 9)
    kept = [chunk(kind, body) for kind, body in parts if kind not in (b"IHDR", b"IDAT", b"IEND")]
    packed = (SIGNATURE + chunk(b"IHDR", header) + b"".join(kept) + chunk(b"IDAT", pixels) +
              chunk(b"IEND", b""))
    if len(packed) > LARGEST_GROWTH * len(data):
        return "left as it is (%d bytes would grow to %d)" % (len(data), len(packed))
    open(path, "wb").write(packed)
    return "%d -> %d bytes" % (len(data), len(packed))


def main():
    for path in sys.argv[1:]:
        print("%s: %s" % (path, repack(path)))


if __name__ == "__main__":
    main()
