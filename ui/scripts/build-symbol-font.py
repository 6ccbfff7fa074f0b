#!/usr/bin/python3
# Builds the page's tiny symbol font: the characters of fixed labels that neither Poppins
# nor the usual system fonts carry (the full-width plus "＋" of "＋ Neuer Benutzer"), drawn
# here so they never show as an empty box. The font is kept in the repository; run this
# after changing a glyph. Needs fontTools (Debian: python3-fonttools).
import pathlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000


def rectangles(*boxes):
    pen = TTGlyphPen(None)
    for left, bottom, right, top in boxes:
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()
    return pen.glyph()


# A plus as wide as the full-width forms, in the weight of Poppins SemiBold.
arm, half = 290, 46
centre_x, centre_y = 500, 330
plus = rectangles(
    (centre_x - arm, centre_y - half, centre_x + arm, centre_y + half),
    (centre_x - half, centre_y - arm, centre_x + half, centre_y - half),
    (centre_x - half, centre_y + half, centre_x + half, centre_y + arm),
)

builder = FontBuilder(EM, isTTF=True)
builder.setupGlyphOrder([".notdef", "uniFF0B"])
builder.setupCharacterMap({0xFF0B: "uniFF0B"})
builder.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "uniFF0B": plus})
builder.setupHorizontalMetrics({".notdef": (500, 0), "uniFF0B": (EM, centre_x - arm)})
builder.setupHorizontalHeader(ascent=880, descent=-120)
builder.setupNameTable({"familyName": "Kestrune Zeichen", "styleName": "Regular"})
builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
builder.setupPost()
builder.font.flavor = "woff"
builder.save(str(pathlib.Path(__file__).resolve().parent.parent / "src/assets/kestrune-zeichen.woff"))
