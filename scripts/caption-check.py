#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the caption "Geschwindigkeit" in screenshots of the window.

Usage: caption-check.py REFERENCE BUNDLED DROPPED (binary PPM files, each a
shot of the whole window). REFERENCE shows the window where Arial is there,
BUNDLED where it is missing and the zip's fonts stand in, DROPPED the same
without the fonts folder. The caption must look in BUNDLED as in REFERENCE,
and differently in DROPPED: otherwise the system had Arial's widths anyway
and the comparison proved nothing. Says which and ends with status 1 when
either fails.
"""
import sys

CREAM = (255, 251, 240)
# LabelGeschw in the client area, as USelvaro.ui places it: GBAnimation at
# (15, 120), the label at (12, 57) inside it, 95 x 16 pixels.
LABEL = (27, 177, 95, 16)
# Dark pixels of one drawing with none of the other's beside them, that two
# drawings of the same caption may have. The same face through two paths
# (fontconfig's hinting for an installed font, Qt's own for an added one)
# moves edges by a pixel, and that is not counted; a face of other widths
# leaves a few dozen.
TOLERANCE = 4


def read_ppm(path):
    data = open(path, 'rb').read()
    fields, i = [], 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] not in (b'\n', b''):
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b'P6' or fields[3] != b'255':
        raise ValueError(f'{path}: not an 8-bit binary PPM')
    return int(fields[1]), int(fields[2]), data[i + 1:]


def caption(path):
    """The label's dark pixels, as a set of (x, y) inside the label."""
    width, height, pixels = read_ppm(path)

    def rgb(x, y):
        o = 3 * (y * width + x)
        return tuple(pixels[o:o + 3])

    # The client area is the first cream below the menu bar, whose height
    # depends on the font.
    top = next((y for y in range(height) if rgb(width // 2, y) == CREAM), None)
    if top is None:
        raise ValueError(f'{path}: no client area in the picture')
    left = next(x for x in range(width) if rgb(x, top + 5) == CREAM)
    x0, y0, w, h = LABEL
    if left + x0 + w > width or top + y0 + h > height:
        raise ValueError(f'{path}: the picture is too small for the label')
    return {(x, y) for x in range(w) for y in range(h)
            if sum(rgb(left + x0 + x, top + y0 + y)) < 3 * 128}


def unmatched(a, b):
    """The pixels of a with no pixel of b in the 3 x 3 square around them."""
    return sum(1 for x, y in a if not any((x + dx, y + dy) in b for dx in (-1, 0, 1) for dy in (-1, 0, 1)))


def difference(a, b):
    return unmatched(a, b) + unmatched(b, a)


def extent(ink):
    xs = [x for x, _ in ink]
    return f'{min(xs)}..{max(xs)}' if xs else 'none'


def main(reference_path, bundled_path, dropped_path):
    reference, bundled, dropped = (caption(p) for p in (reference_path, bundled_path, dropped_path))
    if not reference:
        print('caption-check: no caption in the reference picture')
        return 1
    same = difference(reference, bundled)
    other = difference(reference, dropped)
    print(f'caption-check: ink columns {extent(reference)} with Arial, {extent(bundled)} with the bundled fonts '
          f'({same} pixels differ), {extent(dropped)} without them ({other} pixels differ) '
          f'in a label of {LABEL[2]} pixels')
    if other <= TOLERANCE:
        print('caption-check: without the bundled fonts the caption is drawn as with Arial: '
              'the system has a face of its widths, and the check proves nothing')
        return 1
    if same > TOLERANCE:
        print('caption-check: with the bundled fonts the caption differs from the one drawn with Arial')
        return 1
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
