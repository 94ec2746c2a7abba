"""The glyphs as ezdxf draws with them: polylines as lists of ezdxf Vec2,
and paths, from a font read by vellumark. Needs ezdxf installed.

    from vellumark.ezdxf import readfile   # instead of ezdxf.shapefile's
    font = readfile("kst32b.shx")
    for polyline in font.polylines(0x41): ...
"""

from ezdxf.math import Vec2
from ezdxf.path import Path

from . import readfile as _readfile

__all__ = ["ShapeFile", "readfile"]


class ShapeFile:
    """A font read by vellumark, with the calls an ezdxf user draws by."""

    def __init__(self, font):
        self.font = font

    def polylines(self, number):
        """The shape's polylines, each a list of Vec2."""
        drawing = self.font.glyph(number)
        points, starts = drawing["points"].tolist(), drawing["starts"].tolist()
        return [[Vec2(x, y) for x, y in points[starts[i]:starts[i + 1]]] for i in range(len(starts) - 1)]

    def render_shape(self, number):
        """The shape as one ezdxf Path of line segments."""
        path = Path()
        for polyline in self.polylines(number):
            path.move_to(polyline[0])
            for point in polyline[1:]:
                path.line_to(point)
        return path


def readfile(filename):
    """Reads a .shx font file of any kind."""
    return ShapeFile(_readfile(filename))
