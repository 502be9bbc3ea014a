#!/usr/bin/env python3
"""Writes the navigation arrows and the print icon that ship in System/.

    python3 tools/gif_erzeugen.py [TARGET_DIR]      (default: resources/System)
    python3 tools/gif_erzeugen.py --png DIR         also writes a PNG of each picture, for a look

Pictures (GIF89a, transparent background, colour index 0 transparent):
  xgoup/xgdown 001 and 009   14 x 10   up / down   (black "001", white "009")
  xgprev/xgnext 001 and 009  10 x 10   back / forward
  xdruckformat                18 x 12   printer symbol
The sizes are those the pages give the images in their img tags.
Standard library only; the LZW encoder and a decoder for the self-check are below.
"""

import os
import struct
import sys
import zlib

TRANSPARENT = (0xFF, 0x00, 0xFF)  # colour under index 0, never shown
BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0xA9, 0xA9, 0xA9)
GREEN = (0x00, 0x80, 0x00)


# ---------------------------------------------------------------- pictures

def up_arrow(width, height, head_rows, shaft_width):
    """Rows of 0/1: a filled triangle head on top of a centred shaft."""
    rows = []
    mid_left = (width - 1) // 2
    mid_right = width // 2
    for r in range(height):
        row = [0] * width
        if r < head_rows:
            spread = round(r * (mid_left) / max(1, head_rows - 1))
            for c in range(mid_left - spread, mid_right + spread + 1):
                row[c] = 1
        else:
            left = (width - shaft_width) // 2
            for c in range(left, left + shaft_width):
                row[c] = 1
        rows.append(row)
    return rows


def flip_vertical(rows):
    return [list(r) for r in reversed(rows)]


def rotate_right(rows):
    """Turns an upward picture clockwise: up becomes forward (right)."""
    h, w = len(rows), len(rows[0])
    return [[rows[h - 1 - c][r] for c in range(h)] for r in range(w)]


def rotate_left(rows):
    h, w = len(rows), len(rows[0])
    return [[rows[c][w - 1 - r] for c in range(h)] for r in range(w)]


PRINTER = [
    "....##########....",
    "....#wwwwwwww#....",
    "....#w######w#....",
    "....#wwwwwwww#....",
    ".################.",
    "#gggggggggggggggg#",
    "#ggggggggggggGGgg#",
    "#gggggggggggggggg#",
    "##################",
    "...#wwwwwwwwww#...",
    "...#w########w#...",
    "...############...",
]


def printer_icon():
    palette = [TRANSPARENT, BLACK, WHITE, GREY, GREEN]
    codes = {".": 0, "#": 1, "w": 2, "g": 3, "G": 4}
    rows = []
    for line in PRINTER:
        assert len(line) == 18
        rows.append([codes[ch] for ch in line])
    assert len(rows) == 12
    return palette, rows


def arrows():
    """(name, palette, rows) of the eight arrows."""
    up_wide = up_arrow(14, 10, 7, 4)
    up_square = up_arrow(10, 10, 5, 4)
    shapes = {
        "xgoup": up_wide,
        "xgdown": flip_vertical(up_wide),
        "xgnext": rotate_right(up_square),
        "xgprev": rotate_left(up_square),
    }
    result = []
    for suffix, colour in (("001", BLACK), ("009", WHITE)):
        for stem in ("xgdown", "xgnext", "xgoup", "xgprev"):
            result.append((stem + suffix + ".gif", [TRANSPARENT, colour], shapes[stem]))
    return result


# ---------------------------------------------------------------- encoder

def lzw_encode(indices, min_code_size):
    """Variable-width LZW as GIF uses it, LSB-first bit packing."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}

    table = fresh_table()
    next_code = end + 1
    width = min_code_size + 1
    emit(clear, width)
    current = ()
    for px in indices:
        candidate = current + (px,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table = fresh_table()
            next_code = end + 1
            width = min_code_size + 1
        current = (px,)
    if current:
        emit(table[current], width)
        # The decoder adds one more entry on reading this code and may widen before the end code.
        if next_code == (1 << width) and width < 12:
            width += 1
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def gif_bytes(palette, rows):
    height, width = len(rows), len(rows[0])
    bits = 1
    while (1 << bits) < len(palette):
        bits += 1
    table_size = 1 << bits
    colours = list(palette) + [(0, 0, 0)] * (table_size - len(palette))
    min_code_size = max(2, bits)

    data = bytearray(b"GIF89a")
    # Logical screen: global colour table present, colour resolution = bits, table size field.
    data += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for rgb in colours:
        data += bytes(rgb)
    # Graphic control extension: transparent colour index 0.
    data += bytes([0x21, 0xF9, 4, 0x01, 0, 0, 0, 0])
    data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(min_code_size)
    compressed = lzw_encode([px for row in rows for px in row], min_code_size)
    for i in range(0, len(compressed), 255):
        block = compressed[i:i + 255]
        data.append(len(block))
        data += block
    data.append(0)
    data.append(0x3B)
    return bytes(data)


# ---------------------------------------------------------------- decoder (self-check)

def gif_decode(blob):
    """(width, height, palette, transparent index, pixel indices) of a one-image GIF."""
    if blob[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("no GIF signature")
    width, height, flags = struct.unpack_from("<HHB", blob, 6)
    pos = 13
    palette = []
    if flags & 0x80:
        n = 1 << ((flags & 7) + 1)
        palette = [tuple(blob[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
        pos += 3 * n
    transparent = None
    while True:
        kind = blob[pos]
        if kind == 0x21:
            label = blob[pos + 1]
            pos += 2
            if label == 0xF9 and blob[pos + 1] & 1:
                transparent = blob[pos + 4]
            while blob[pos]:
                pos += blob[pos] + 1
            pos += 1
        elif kind == 0x2C:
            break
        else:
            raise ValueError("unexpected block %#x" % kind)
    _, _, iw, ih, iflags = struct.unpack_from("<HHHHB", blob, pos + 1)
    pos += 10
    if iflags & 0x80:
        raise ValueError("local colour table not expected")
    min_code_size = blob[pos]
    pos += 1
    stream = bytearray()
    while blob[pos]:
        stream += blob[pos + 1:pos + 1 + blob[pos]]
        pos += blob[pos] + 1
    if blob[pos + 1] != 0x3B:
        raise ValueError("trailer missing")

    clear = 1 << min_code_size
    end = clear + 1
    width_bits = min_code_size + 1
    table = [(i,) for i in range(clear)] + [(), ()]
    pixels = []
    prev = None
    bitpos = 0
    total_bits = len(stream) * 8
    while bitpos + width_bits <= total_bits:
        code = 0
        for b in range(width_bits):
            if stream[(bitpos + b) >> 3] >> ((bitpos + b) & 7) & 1:
                code |= 1 << b
        bitpos += width_bits
        if code == clear:
            table = table[:end + 1]
            width_bits = min_code_size + 1
            prev = None
            continue
        if code == end:
            break
        if code < len(table):
            entry = table[code]
            if prev is not None:
                table.append(prev + entry[:1])
        elif code == len(table) and prev is not None:
            entry = prev + prev[:1]
            table.append(entry)
        else:
            raise ValueError("bad LZW code")
        pixels.extend(entry)
        prev = entry
        if len(table) == (1 << width_bits) and width_bits < 12:
            width_bits += 1
    if len(pixels) != iw * ih or (iw, ih) != (width, height):
        raise ValueError("pixel count wrong")
    return width, height, palette, transparent, pixels


def png_bytes(width, height, palette, transparent, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            i = pixels[y * width + x]
            if i == transparent:
                raw += bytes((0x80, 0xC0, 0xE0, 0xFF))  # shows the transparent area light blue
            else:
                raw += bytes(palette[i]) + b"\xFF"

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


# ---------------------------------------------------------------- main

def all_pictures():
    pictures = arrows()
    palette, rows = printer_icon()
    pictures.append(("xdruckformat.gif", palette, rows))
    return pictures


def main(argv):
    png_dir = None
    if len(argv) >= 2 and argv[0] == "--png":
        png_dir = argv[1]
        argv = argv[2:]
    here = os.path.dirname(os.path.abspath(__file__))
    target = argv[0] if argv else os.path.join(here, "..", "resources", "System")
    os.makedirs(target, exist_ok=True)
    for name, palette, rows in all_pictures():
        blob = gif_bytes(palette, rows)
        w, h, pal, transparent, pixels = gif_decode(blob)
        expected = [px for row in rows for px in row]
        if (w, h) != (len(rows[0]), len(rows)) or pixels != expected or transparent != 0:
            raise SystemExit("self-check failed for " + name)
        with open(os.path.join(target, name), "wb") as f:
            f.write(blob)
        if png_dir:
            os.makedirs(png_dir, exist_ok=True)
            with open(os.path.join(png_dir, name[:-4] + ".png"), "wb") as f:
                f.write(png_bytes(w, h, pal, transparent, pixels))
        print("%-18s %2d x %2d  %4d bytes" % (name, w, h, len(blob)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
