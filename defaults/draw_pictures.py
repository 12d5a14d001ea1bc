#!/usr/bin/env python3
"""Draws the part groupings screen's pictures (24-bit BMP) into this folder."""
import struct

GLYPHS = {  # 5 x 7
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    ' ': ["00000"] * 7,
}


class Picture:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def border(self, t, c):
        self.rect(0, 0, self.w, t, c)
        self.rect(0, self.h - t, self.w, self.h, c)
        self.rect(0, 0, t, self.h, c)
        self.rect(self.w - t, 0, self.w, self.h, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i // n
            y = y0 + (y1 - y0) * i // n
            self.rect(x - t // 2, y - t // 2, x - t // 2 + t, y - t // 2 + t, c)

    def text(self, s, cy, scale, c):
        width = len(s) * 6 * scale - scale
        x = (self.w - width) // 2
        y = cy - 7 * scale // 2
        for ch in s:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, b in enumerate(bits):
                    if b == '1':
                        self.rect(x + col * scale, y + row * scale,
                                  x + (col + 1) * scale, y + (row + 1) * scale, c)
            x += 6 * scale

    def save(self, name):
        row = (self.w * 3 + 3) // 4 * 4
        data = b''
        for y in range(self.h - 1, -1, -1):
            line = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in self.px[y])
            data += line + b'\0' * (row - self.w * 3)
        head = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, 'wb') as f:
            f.write(head + info + data)


WHITE, GREY, BLACK = (255, 255, 255), (128, 128, 128), (0, 0, 0)
RED, GREEN, YELLOW = (210, 0, 0), (0, 150, 0), (240, 200, 40)

# A grouping whose list names no picture: an empty profile outline, dashed.
p = Picture(160, 120, WHITE)
p.border(2, GREY)
for x in range(30, 130, 8):
    p.rect(x, 20, x + 4, 22, GREY)
    p.rect(x, 58, x + 4, 60, GREY)
p.text("NO FILE", 82, 2, BLACK)
p.text("NAME", 102, 2, BLACK)
p.save("NoFileName2.bmp")

# A named picture that is not there: a crossed-out frame.
p = Picture(160, 120, WHITE)
p.border(2, GREY)
p.rect(50, 12, 110, 14, GREY); p.rect(50, 60, 110, 62, GREY)
p.rect(50, 12, 52, 62, GREY); p.rect(108, 12, 110, 62, GREY)
p.line(55, 16, 105, 58, RED, 3)
p.line(105, 16, 55, 58, RED, 3)
p.text("FILE", 82, 2, BLACK)
p.text("NOT FOUND", 102, 2, BLACK)
p.save("FileNotFound2.bmp")

# Tree nodes: a finished grouping (a tick), one with parts left (a red dot), a level (a folder).
p = Picture(16, 16, WHITE)
p.line(3, 8, 6, 12, GREEN, 2)
p.line(6, 12, 13, 3, GREEN, 2)
p.save("GroupDone.bmp")
p = Picture(16, 16, WHITE)
for y in range(16):
    for x in range(16):
        if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 25:
            p.put(x, y, RED)
p.save("GroupNotDone.bmp")
p = Picture(16, 16, WHITE)
p.rect(1, 3, 7, 5, YELLOW)
p.rect(1, 5, 15, 14, YELLOW)
p.rect(1, 13, 15, 14, (180, 140, 0))
p.save("GroupItem.bmp")

# The pusher run's clear span: light wood with darker grain lines along the board.
import math
p = Picture(200, 40, (226, 196, 140))
for k in range(6):
    y0 = 4 + k * 6
    for x in range(200):
        y = y0 + int(2 * math.sin((x + 17 * k) / 23.0))
        p.put(x, y, (188, 150, 96))
p.save('ClearSpan.bmp')

# The auto pusher's bar strip: brushed aluminium, the bar's length running top to bottom, with
# a lighter edge on each side.
p = Picture(60, 400, (196, 200, 206))
for x in range(60):
    shade = 180 + int(30 * math.sin(x / 60.0 * math.pi))
    for y in range(400):
        grain = 6 if (x * 7 + y // 50) % 11 == 0 else 0
        p.put(x, y, (shade - grain, shade - grain + 2, shade - grain + 8))
p.rect(0, 0, 3, 400, (150, 154, 160))
p.rect(57, 0, 60, 400, (150, 154, 160))
p.save('Alum.bmp')
