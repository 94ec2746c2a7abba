"""Reads the files vellumark-cli convert writes with the readers of their
formats and prints what the tests compare, one fact a line:

  read_outputs.py FOLDER NAME...   for each NAME: NAME.otf, NAME.ttf
                                   (fontTools), NAME.ufo (ufoLib2),
                                   NAME.dxf (ezdxf), NAME.svg (XML)
  read_outputs.py ink A.png B.png  how far the ink of each picture lies
                                   from the other's, in pixels
  read_outputs.py inkcount A.png...  the dark pixels of each picture
"""
import math
import sys
import xml.etree.ElementTree as ET
import zlib


def read_fonts(folder, name):
    from fontTools.ttLib import TTFont
    for ext in ("otf", "ttf"):
        font = TTFont(f"{folder}/{name}.{ext}")
        order = font.getGlyphOrder()
        print("glyphs", name, ext, len(order))
        for code, glyph in sorted(font.getBestCmap().items()):
            print("cmap", name, ext, code, glyph)
        for glyph in order:
            print("advance", name, ext, glyph, font["hmtx"][glyph][0])
        print("upem", name, ext, font["head"].unitsPerEm)
        head, os2 = font["head"], font["OS/2"]
        print("win", name, ext, os2.usWinAscent - head.yMax, os2.usWinDescent + head.yMin)


def read_ufo(folder, name):
    import ufoLib2
    font = ufoLib2.Font.open(f"{folder}/{name}.ufo", validate=True)
    print("ufo", name, len(font), font.info.unitsPerEm)
    for glyph in font:
        points = sum(len(contour) for contour in glyph)
        print("ufoglyph", name, glyph.name, len(glyph), points, glyph.width)


def read_dxf(folder, name):
    import ezdxf
    doc = ezdxf.readfile(f"{folder}/{name}.dxf")
    auditor = doc.audit()
    # ezdxf reports the end of every polyline in a block of an R12 drawing
    # as a fix, for the files it writes itself too: those are not counted.
    fixes = [f for f in auditor.fixes if not f.message.startswith("Deleted SEQEND")]
    print("dxf", name, len(auditor.errors), len(fixes))
    layers = set()
    for entity in doc.modelspace():
        layers.add(entity.dxf.layer)
        if entity.dxftype() == "INSERT":
            block = entity.dxf.name
            print("dxfpoint", name, block, repr(entity.dxf.insert.x), repr(entity.dxf.insert.y))
            for part in entity.virtual_entities():
                layers.add(part.dxf.layer)
                if part.dxftype() == "POLYLINE":
                    vertices = [v.dxf.location for v in part.vertices]
                    coords = " ".join(f"{v.x!r} {v.y!r}" for v in vertices)
                    print("dxfline", name, block, len(vertices), coords)
        elif entity.dxftype() == "TEXT":
            print("dxflabel", name, entity.dxf.text, repr(entity.dxf.insert.x), repr(entity.dxf.insert.y))
    print("dxflayers", name, *sorted(layers))


def read_svg(folder, name):
    ns = "{http://www.w3.org/2000/svg}"
    root = ET.parse(f"{folder}/{name}.svg").getroot()
    for glyph in root.iter(ns + "glyph"):
        d = glyph.get("d", "")
        code = ord(glyph.get("unicode")) if glyph.get("unicode") else 0
        print("svgglyph", name, glyph.get("glyph-name"), code, d.count("L"), d.count("M"))


def png_ink(path):
    """The dark pixels of a non-interlaced 8-bit PNG, as a set of (x, y)."""
    data = open(path, "rb").read()
    pos, chunks, width, height, kind = 8, [], 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            kind = body[9]
        elif tag == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[kind]
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind_of_filter, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    ink = set()
    for y, line in enumerate(rows):
        for x in range(width):
            pixel = line[x * channels:(x + 1) * channels]
            alpha = pixel[-1] if channels in (2, 4) else 255
            grey = sum(pixel[:3 if channels >= 3 else 1]) / (3 if channels >= 3 else 1)
            if alpha > 128 and grey < 128:
                ink.add((x, y))
    return ink


def farthest(from_ink, to_ink, limit=40):
    """The largest distance from a pixel of from_ink to the nearest of to_ink."""
    worst = 0.0
    for x, y in from_ink:
        best = None
        for r in range(limit + 1):
            for dx in range(-r, r + 1):
                for dy in (-r, r) if abs(dx) != r else range(-r, r + 1):
                    if (x + dx, y + dy) in to_ink:
                        d = math.hypot(dx, dy)
                        best = d if best is None or d < best else best
            if best is not None and best <= r:
                break
        worst = max(worst, best if best is not None else float(limit))
    return worst


def main(args):
    if args[0] == "inkcount":
        print(" ".join(str(len(png_ink(path))) for path in args[1:]))
        return
    if args[0] == "ink":
        a, b = png_ink(args[1]), png_ink(args[2])
        print("ink", len(a), len(b), farthest(a, b), farthest(b, a))
        return
    folder = args[0]
    for name in args[1:]:
        read_fonts(folder, name)
        read_ufo(folder, name)
        read_dxf(folder, name)
        read_svg(folder, name)


main(sys.argv[1:])
