#!/usr/bin/env python3
"""Draws the busy indicator's loader frames: circle_loader_00000.png ... 00099.png.

A ring 8 px thick (outer radius 44) on a 92 x 92 transparent picture in the
accent yellow: the whole ring faint as a track, an opaque arc on it. Over the
loop the arc grows clockwise from the top until it closes the ring, stays
closed, then its tail runs clockwise after its head until a short arc at the
top is left, which is where the loop starts again.

Run it in this folder (python3 make_circle_loader.py); it needs nothing but
the standard library.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 92
CENTRE = SIZE / 2
OUTER = 44.0
INNER = 36.0
MID = (OUTER + INNER) / 2
HALF_WIDTH = (OUTER - INNER) / 2
COLOUR = (0xEE, 0xE2, 0x30)
TRACK_ALPHA = 0.25
FRAMES = 100
SHORT_ARC = 0.04  # turns
GROW_END = 0.36   # the arc closes the ring here ...
SHRINK_START = 0.64  # ... and opens again here
SAMPLES = 4       # per pixel and axis


def smoothstep(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3 - 2 * x)


def arc_ends(t):
    """Tail and head of the arc in turns clockwise from the top, head >= tail."""
    if t <= GROW_END:
        head = SHORT_ARC + (1 - SHORT_ARC) * smoothstep(t / GROW_END)
    else:
        head = 1 + SHORT_ARC * (t - GROW_END) / (1 - GROW_END)
    tail = 0.0 if t <= SHRINK_START else smoothstep((t - SHRINK_START) / (1 - SHRINK_START))
    return tail, head


def cap_centre(turn):
    angle = turn * 2 * math.pi
    return CENTRE + MID * math.sin(angle), CENTRE - MID * math.cos(angle)


def frame_pixels(t):
    tail, head = arc_ends(t)
    closed = head - tail >= 1
    caps = [cap_centre(tail), cap_centre(head)]
    rows = []
    step = 1.0 / SAMPLES
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            # Only the ring's neighbourhood needs sampling.
            dx0, dy0 = x + 0.5 - CENTRE, y + 0.5 - CENTRE
            r0 = math.hypot(dx0, dy0)
            if r0 < INNER - 1 or r0 > OUTER + 1:
                row += b"\0\0\0\0"
                continue
            alpha = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) * step
                    py = y + (sy + 0.5) * step
                    dx, dy = px - CENTRE, py - CENTRE
                    r = math.hypot(dx, dy)
                    if r < INNER or r > OUTER:
                        continue
                    turn = (math.atan2(dx, -dy) / (2 * math.pi)) % 1.0
                    on_arc = closed or (tail <= turn <= head) or (tail <= turn + 1 <= head)
                    if not on_arc:
                        on_arc = any(math.hypot(px - cx, py - cy) <= HALF_WIDTH for cx, cy in caps)
                    alpha += 1.0 if on_arc else TRACK_ALPHA
            alpha /= SAMPLES * SAMPLES
            row += bytes(COLOUR) + bytes([round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__)) if len(sys.argv) < 2 else sys.argv[1]
    for frame in range(FRAMES):
        write_png(os.path.join(folder, "circle_loader_%05d.png" % frame), frame_pixels(frame / FRAMES))


if __name__ == "__main__":
    main()
