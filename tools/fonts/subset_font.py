#!/usr/bin/env python3
"""Cuts a font down to the characters the game's string tables use, so that a font of tens of
thousands of glyphs (the Chinese one) ships as a few hundred.

usage: subset_font.py FONT FONT_NUMBER OUT TABLE...

Every character of every text in the tables is kept, with printable ASCII and the punctuation the game
draws from code (digits, signs, the percent sign)."""

import json
import sys

from fontTools import subset


def characters(tables):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("…×÷·“”‘’")
    for table in tables:
        with open(table, encoding="utf-8") as f:
            entries = json.load(f)
        if not isinstance(entries, dict):
            raise SystemExit(f"{table}: not an object of texts")
        for text in entries.values():
            if isinstance(text, str):
                chars.update(text)
    chars.discard("\n")
    return "".join(sorted(chars))


def main():
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    font, number, out, tables = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    options = subset.Options()
    options.font_number = int(number)
    options.hinting = False
    options.layout_features = []  # the game draws glyph by glyph: no shaping tables
    options.name_IDs = ["*"]  # keep the family name and licence notice
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(tables))
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)


if __name__ == "__main__":
    main()
