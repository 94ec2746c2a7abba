"""Compiled vector shape fonts (.shx): every kind of font read, its glyphs
and texts drawn as polylines into numpy arrays."""

from ._vellumark import Error, Font

__all__ = ["Error", "Font", "load_font", "readfile"]


def load_font(data, name="font.shx"):
    """Reads a .shx font of any kind from its bytes."""
    return Font(bytes(data), name)


def readfile(filename):
    """Reads a .shx font file."""
    with open(filename, "rb") as file:
        return Font(file.read(), str(filename))


def polylines(drawing):
    """A drawing's polylines as lists of (x, y) tuples."""
    points, starts = drawing["points"], drawing["starts"]
    return [[(float(x), float(y)) for x, y in points[starts[i]:starts[i + 1]]] for i in range(len(starts) - 1)]
