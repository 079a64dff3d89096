#!/usr/bin/env python3
"""Writes small drawing files of versions 1 to 6 into fuzz/seeds/load_table, laid out field by
field, as starting points for fuzz_load_table."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "load_table")


def ints(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def field(raw, width):
    return raw + b"\0" * (width - len(raw))


def drawing(version, rows=3, cols=11):
    gbk = lambda s: s.encode("gb18030")
    texts = [(0, 0, b"1200"), (1, 0, gbk("外框")), (1, 1, b"0"), (2, 0, gbk("文字")),
             (2, 7, gbk("推拉窗"))]
    states = [(0, c, 0x10) for c in range(cols)] + [(r, 0, 0x10) for r in range(1, rows)]
    block = ints(rows, cols, 1, 1, 24, 60, 0xC0C0C0, 0xFFFFFF, 0, 0, 3, 1, 1, 1, 1, 0, 1,
                 0, 1, 0xFFFFFF, 0xFFFFFF, 1, 1, len(texts), 1, 1, 1, 1, 1, 1, 1)
    if version >= 2:
        block += ints(len(states))
    if version >= 3:
        block += ints(1)
    if version >= 4:
        block += ints(1)
    if version >= 5:
        block += field(gbk("门窗"), 256) + field(gbk("宋体"), 32) + ints(20, 1, 2)
        block += ints(60, 60, 40, 40, 20, 20, 20)
    body = ints(*[24] * rows) + ints(*[60] * cols)
    body += ints(3, 104) + field(b"", 8) + field(b"", 12) + ints(203, 2, 2)
    body += field(gbk("是"), 100) + field(gbk("否"), 100)
    body += ints(1, 1, 1, 1, 2, 2)
    for r, c, t in texts:
        if version >= 6:
            body += ints(r, c, len(t) + 1) + t + b"\0"
        else:
            body += ints(r, c) + field(t, 256)
        body += ints(0, 0)
    body += ints(1, 2, -12, 0, 0, 0, 700) + bytes([1, 0, 0, 134, 0, 0, 0, 0])
    body += field(gbk("黑体"), 32)
    body += ints(1, 3, 0xFF00) + ints(1, 4, 0xFF) + ints(1, 5, 0x25) + ints(1, 6, 3)
    body += ints(1, 7, 12) + ints(1, 8, 1)
    if version >= 2:
        for r, c, s in states:
            body += ints(r, c, s)
    if version >= 3:
        body += ints(4, 5, 501, 6)
    if version >= 4:
        body += ints(6, 1, 2, 0)
    return b"EGRD" + ints(version) + b"\0\0\0\0" + block + body


def main():
    os.makedirs(OUT, exist_ok=True)
    for version in range(1, 7):
        with open(os.path.join(OUT, "v%d.kdb" % version), "wb") as f:
            f.write(drawing(version))


if __name__ == "__main__":
    main()
