"""The Python module against the native tool: the same points on every
font, styled texts measured as natively, the library's messages as
ValueErrors, the ezdxf helper, and drawing from several threads at once."""

import importlib.util
import json
import math
import os
import re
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
    for folder in (ROOT / "samples", ROOT / "samples" / "bigfont", ROOT.parent / "shared" / "corpus"):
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
        big = vellumark.readfile(ROOT / "samples/bigfont/hershey-bigfont.shx")
        info = big.info
        self.assertEqual((info["kind"], info["name"], info["code_page"]), ("bigfont", "Hershey Full Width", "CP932"))
        self.assertEqual(info["ranges"], [(0x81, 0x9F), (0xE0, 0xFC)])
        native = cli("def", ROOT / "samples/bigfont/hershey-bigfont.shx", "0x8260")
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

    def test_threads_draw_texts_of_two_shared_fonts(self):
        # Texts that draw with both fonts beside texts of the big font
        # alone, all at once: each gives what it draws alone.
        simplex = vellumark.readfile(ROOT / "samples/hershey-simplex.shx")
        big = vellumark.readfile(ROOT / "samples/bigfont/hershey-bigfont.shx")
        calls = [
            lambda: simplex.text("A、あ 12", big_font=big)["points"],
            lambda: big.styled_text("あ、A", height=5)["points"],
            lambda: simplex.styled_text("A、あ", big_font=big, vertical=True)["points"],
        ]
        references = [call() for call in calls]
        results = []

        def draw(index):
            for _ in range(40):
                results.append(numpy.array_equal(calls[index % 3](), references[index % 3]))

        threads = [threading.Thread(target=draw, args=(i,)) for i in range(6)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(results, [True] * 240)


def snake(name):
    return re.sub(r"[A-Z]", lambda m: "_" + m.group(0).lower(), name)


def measure_args(case):
    """The case as measure's options, spelt as the command line spells them."""
    options = case["options"]
    args = ["measure", ROOT / case["font"], "--text", case["text"], "--height", options.get("height", 1)]
    if "bigFont" in case:
        args += ["--bigfont", ROOT / case["bigFont"]]
    if "codePage" in options:
        args += ["--encoding", options["codePage"]]
    for key in ("widthFactor", "oblique", "align"):
        if key in options:
            args += ["--" + snake(key).replace("_", "-"), options[key]]
    if "to" in options:
        args += ["--to", ",".join(map(str, options["to"]))]
    args += ["--" + snake(flag).replace("_", "-") for flag in ("backwards", "upsideDown", "vertical") if options.get(flag)]
    return args


def parse_measure(text):
    """"bounds Xmin Xmax Ymin Ymax" (or "bounds none"), "advance X Y", "end X Y"."""
    lines = {line.split(" ")[0]: line.split(" ")[1:] for line in text.strip().split("\n")}
    bounds = lines["bounds"]
    ink = None if bounds == ["none"] else tuple(float(bounds[i]) for i in (0, 2, 1, 3))
    return ink, tuple(map(float, lines["advance"])), tuple(map(float, lines["end"]))


class StyledTextTest(unittest.TestCase):
    def assert_close(self, actual, expected, what):
        numpy.testing.assert_allclose(actual, expected, rtol=1e-9, atol=1e-9, err_msg=what)

    def test_styled_texts_measure_as_natively(self):
        cases = json.loads((ROOT / "bindings/common/styled-text-cases.json").read_text(encoding="utf-8"))["cases"]
        for case in cases:
            if not (ROOT / case["font"]).exists():
                continue
            with self.subTest(text=case["text"], font=case["font"], options=case["options"]):
                font = vellumark.readfile(ROOT / case["font"])
                options = {snake(key): value for key, value in case["options"].items()}
                if "bigFont" in case:
                    options["big_font"] = vellumark.readfile(ROOT / case["bigFont"])
                ink, advance, end = parse_measure(cli(*measure_args(case)))
                measured = font.measure_text(case["text"], **options)
                drawn = font.styled_text(case["text"], **options)
                for metrics in (measured, drawn):
                    self.assert_close(metrics["advance"], advance, "advance")
                    self.assert_close(metrics["end"], end, "end")
                    self.assertEqual(metrics["ink"] is None, ink is None)
                    if ink:
                        self.assert_close(metrics["ink"], ink, "ink")
                self.assertEqual(drawn["ink"], measured["ink"])
                self.assertTrue(drawn["points"].flags["OWNDATA"])
                self.assertEqual(drawn["starts"][-1], len(drawn["points"]))
                if ink:
                    points = drawn["points"]
                    self.assertEqual(drawn["ink"], (*points.min(axis=0), *points.max(axis=0)))

    def test_the_style_acts_on_each_glyph(self):
        simplex = vellumark.readfile(ROOT / "samples/hershey-simplex.shx")
        a = simplex.glyph(65)["points"]  # shape units: Above is 21
        styled = simplex.styled_text("A", height=21, width_factor=2, oblique=30)
        self.assert_close(styled["points"][:, 0], 2 * a[:, 0] + math.tan(math.radians(30)) * a[:, 1], "x")
        self.assert_close(styled["points"][:, 1], a[:, 1], "y")
        plain = simplex.styled_text("AB", height=7)["points"]
        self.assert_close(simplex.styled_text("AB", height=7, at=(100, -50))["points"], plain + (100, -50), "at")
        unicode = vellumark.readfile(ROOT / "samples/hershey-unicode.shx")
        for code, same in (("%%065", "A"), ("%%%", "%"), ("%%u%%O", "")):
            numpy.testing.assert_array_equal(unicode.styled_text(code)["points"], unicode.styled_text(same)["points"])
        under, word = unicode.styled_text("%%uab%%u", height=10), unicode.styled_text("ab", height=10)
        self.assertEqual(len(under["starts"]), len(word["starts"]) + 1)
        self.assertLess(under["ink"][1], 0)
        for align in ("aligned", "fit"):
            text = simplex.styled_text("Text", height=5, align=align, at=(10, 10), to=(70, 40))
            self.assertEqual(text["end"], (70.0, 40.0))
        self.assertEqual(simplex.measure_text("Text", height=5, align="fit", at=(10, 10), to=(70, 40))["height"], 5)
        column = unicode.measure_text("ABC", height=10, vertical=True)
        self.assertEqual(column["end"][0], 0)
        self.assertLess(column["end"][1], -20)
        self.assertIsNone(simplex.measure_text("   ")["ink"])
        self.assertNotIn("points", simplex.measure_text("A"))

    def test_styled_text_failures_are_value_errors(self):
        simplex = vellumark.readfile(ROOT / "samples/hershey-simplex.shx")
        big = vellumark.readfile(ROOT / "samples/bigfont/hershey-bigfont.shx")
        cases = [
            ({"align": "centre"}, 'Unknown text alignment "centre"'),
            ({"align": "fit"}, "needs the second point"),
            ({"to": (1, 1)}, "goes with aligned and fit"),
            ({"align": "aligned", "to": (0, 0)}, "Two Different Points"),
            ({"align": "fit", "to": (5, 0), "vertical": True}, "Cannot Be Vertical"),
            ({"oblique": 90}, "Oblique Angle Out of Range"),
            ({"width_factor": 0}, "Width Factor Out of Range"),
            ({"height": float("nan")}, "Text Height Out of Range"),
            ({"big_font": simplex}, "not a big font"),
            ({"big_font": big, "code_page": "NO-SUCH-PAGE"}, 'Unknown code page "NO-SUCH-PAGE"'),
        ]
        for options, message in cases:
            for call in (simplex.styled_text, simplex.measure_text):
                with self.subTest(call=call.__name__, options=options), self.assertRaises(vellumark.Error) as caught:
                    call("A", **options)
                self.assertIsInstance(caught.exception, ValueError)
                self.assertIn(message, str(caught.exception))
        with self.assertRaises(TypeError):
            simplex.styled_text("A", 2.0)  # the style is given by name
        self.assertGreater(len(simplex.styled_text("A")["points"]), 0)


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
