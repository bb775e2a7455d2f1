#!/usr/bin/env python3
"""Writes the atlas reader's seed corpus: tiny valid and broken TGA files, one per case.

Run from anywhere: python3 fuzz/make_seeds.py. The files are committed; rerun after editing.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus")

PREFIX2 = bytes([0, 0, 2] + [0] * 9)
PREFIX10 = bytes([0, 0, 10] + [0] * 9)


def image_fields(width, height, bits, descriptor=0):
    return struct.pack("<HHBB", width, height, bits, descriptor)


def pixels(count, bpp, seed=1):
    return bytes((seed * 37 + i * 11) & 0xFF for i in range(count * bpp))


def run(n, pixel):
    return bytes([127 + n]) + pixel


def raw(pix, bpp):
    n = len(pix) // bpp
    return bytes([n - 1]) + pix


seeds = {
    # valid
    "t2_24_2x2.tga": PREFIX2 + image_fields(2, 2, 24) + pixels(4, 3),
    "t2_32_3x2_trailing.tga": PREFIX2 + image_fields(3, 2, 32) + pixels(6, 4) + b"TRUEVISION-XFILE.\0",
    "t2_24_5x1_topleft.tga": PREFIX2 + image_fields(5, 1, 24, 0x20) + pixels(5, 3),
    "t10_24_run83.tga": PREFIX10 + image_fields(2, 2, 24) + bytes([0x83, 0x10, 0x20, 0x30]),
    "t10_32_mixed.tga": PREFIX10 + image_fields(3, 3, 32, 0x28)
    + raw(pixels(2, 4), 4) + run(5, pixels(1, 4, 7)) + raw(pixels(2, 4, 9), 4),
    "t10_24_across_rows.tga": PREFIX10 + image_fields(4, 2, 24) + run(3, b"\1\2\3") + raw(pixels(5, 3), 3),
    # larger than one read buffer, so packets straddle its refills
    "t10_32_raw_128x130.tga": PREFIX10 + image_fields(128, 130, 32)
    + b"".join(raw(pixels(128, 4, row), 4) for row in range(130)),
    "t10_24_mixed_big.tga": PREFIX10 + image_fields(256, 200, 24)
    + b"".join(raw(pixels(100, 3, k), 3) + run(28, pixels(1, 3, k + 5)) for k in range(400)),
    # broken
    "short_header.tga": PREFIX2[:7],
    "type3.tga": bytes([0, 0, 3] + [0] * 9) + image_fields(1, 1, 24) + b"\0\0\0",
    "id_length.tga": bytes([4, 0, 2] + [0] * 9) + image_fields(1, 1, 24) + b"abcd\0\0\0",
    "short_info.tga": PREFIX10 + image_fields(1, 1, 24)[:4],
    "bits16.tga": PREFIX2 + image_fields(1, 1, 16) + b"\0\0",
    "width0.tga": PREFIX10 + image_fields(0, 4, 32),
    "t2_short_data.tga": PREFIX2 + image_fields(2, 2, 32) + pixels(4, 4)[:-1],
    "t10_no_header.tga": PREFIX10 + image_fields(2, 2, 24) + run(2, b"\1\2\3"),
    "t10_short_raw.tga": PREFIX10 + image_fields(2, 2, 24) + bytes([3]) + pixels(2, 3) + b"\1",
    "t10_short_run.tga": PREFIX10 + image_fields(2, 2, 32) + bytes([0x81]) + b"\1\2",
    "t10_overflow.tga": PREFIX10 + image_fields(2, 2, 24) + run(3, b"\1\2\3") + run(2, b"\4\5\6"),
    "t2_wide_short.tga": PREFIX2 + image_fields(65535, 2, 24) + pixels(8, 3),
}

os.makedirs(OUT, exist_ok=True)
for name, data in sorted(seeds.items()):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
print(f"{len(seeds)} seeds in {OUT}")
