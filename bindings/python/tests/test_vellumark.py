"""The Python module against the native tool: the same points on every
font, the library's messages as ValueErrors, the ezdxf helper, and
drawing from several threads at once."""

import importlib.util
import os
import pathlib
import subprocess
import threading
import unittest

import numpy

import vellumark

ROOT = pathlib.Path(os.environ.get("VELLUMARK_ROOT", pathlib.Path(__file__).resolve().parents[3]))
CLI = os.environ.get("VELLUMARK_CLI", str(ROOT / "build/src/cli/vellumark-cli"))


def fonts():
    found = []
    for folder in (ROOT / "samples", ROOT.parent / "shared" / "corpus"):
        if folder.is_dir():
            found += sorted(p for p in folder.iterdir() if p.suffix.lower() == ".shx")
    return found


def cli(*args):
    return subprocess.run([CLI, *map(str, args)], check=True, capture_output=True, text=True).stdout


def parse_polylines(text):
    glyphs, lines, i = [], text.split("\n"), 0
    while i < len(lines):
        if not lines[i]:
            i += 1
            continue
        _, number, count, end_x, end_y = lines[i].split(" ")
        i += 1
        polylines = [list(map(float, lines[i + k].split(" "))) for k in range(int(count))]
        i += int(count)
        glyphs.append((int(number), polylines, (float(end_x), float(end_y))))
    return glyphs


class AgreementTest(unittest.TestCase):
    def test_every_glyph_of_every_font_is_the_native_tools(self):
        for path in fonts():
            with self.subTest(font=path.name):
                font = vellumark.readfile(path)
                every = font.all_glyphs()
                expected = parse_polylines(cli("polylines", path))
                self.assertEqual(len(every["numbers"]), len(expected))
                for arrays in every.values():
                    self.assertTrue(arrays.flags["OWNDATA"])
                for g, (number, polylines, end) in enumerate(expected):
                    self.assertEqual(every["numbers"][g], number)
                    numpy.testing.assert_allclose(every["ends"][g], end, rtol=1e-9, atol=1e-9)
                    first, last = every["glyph_starts"][g], every["glyph_starts"][g + 1]
                    self.assertEqual(last - first, len(polylines))
                    for p, coordinates in enumerate(polylines):
                        a, b = every["starts"][first + p], every["starts"][first + p + 1]
                        numpy.testing.assert_allclose(every["points"][a:b].ravel(), coordinates, rtol=1e-9, atol=1e-9)

    def test_info_definition_and_text(self):
        big = vellumark.readfile(ROOT / "samples/hershey-bigfont.shx")
        info = big.info
        self.assertEqual((info["kind"], info["name"], info["code_page"]), ("bigfont", "Hershey Full Width", "CP932"))
        self.assertEqual(info["ranges"], [(0x81, 0x9F), (0xE0, 0xFC)])
        native = cli("def", ROOT / "samples/hershey-bigfont.shx", "0x8260")
        self.assertEqual(big.definition(0x8260).replace("\r\n", "\n").rstrip("\n"), native.replace("\r\n", "\n").rstrip("\n"))
        simplex = vellumark.readfile(ROOT / "samples/hershey-simplex.shx")
        self.assertEqual(len(simplex.text("A、あ", big_font=big)["points"]), 27)
        glyph = simplex.glyph(65, scale=2)
        self.assertEqual(glyph["end"], (36.0, 0.0))
        self.assertEqual(vellumark.polylines(glyph)[0], [(18.0, 42.0), (2.0, 0.0)])

    def test_failures_are_value_errors_with_the_library_message(self):
        simplex = vellumark.readfile(ROOT / "samples/hershey-simplex.shx")
        cases = [
            (lambda: vellumark.load_font(b"\x01\x02\x03", "x.shx"), "Error Reading File"),
            (lambda: simplex.glyph(12345), "Shape 12345 not found!"),
            (lambda: simplex.glyph(65, scale=0), "scale"),
            (lambda: simplex.text("A", big_font=simplex, code_page="NO-SUCH-PAGE"), 'Unknown code page "NO-SUCH-PAGE"'),
        ]
        for call, message in cases:
            with self.assertRaises(ValueError) as caught:
                call()
            self.assertIsInstance(caught.exception, vellumark.Error)
            self.assertIn(message, str(caught.exception))
        self.assertEqual(len(simplex.glyph(65)["starts"]), 4)

    def test_threads_draw_their_own_and_a_shared_font(self):
        path = max(fonts(), key=lambda p: p.stat().st_size)
        reference = vellumark.readfile(path).all_glyphs()["points"]
        shared = vellumark.readfile(path)
        results = []

        def draw(font):
            results.append(numpy.array_equal(font.all_glyphs()["points"], reference))

        threads = [threading.Thread(target=draw, args=(shared if i % 2 else vellumark.readfile(path),)) for i in range(6)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(results, [True] * 6)


@unittest.skipUnless(importlib.util.find_spec("ezdxf"), "ezdxf is not installed")
class EzdxfTest(unittest.TestCase):
    def test_polylines_are_vec2_lists_and_paths(self):
        from ezdxf.math import Vec2
        from vellumark.ezdxf import readfile

        font = readfile(ROOT / "samples/hershey-simplex.shx")
        lines = font.polylines(65)
        self.assertEqual(lines, [[Vec2(9, 21), Vec2(1, 0)], [Vec2(9, 21), Vec2(17, 0)], [Vec2(4, 7), Vec2(14, 7)]])
        self.assertEqual(len(list(font.render_shape(65).sub_paths())), 3)


if __name__ == "__main__":
    unittest.main()
