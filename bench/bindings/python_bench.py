"""The Python module against ezdxf's shape-file reader in one process:
load kst32b; draw every glyph of kst32b. Runs interleave (module, peer,
module, ...) and the medians are reported; the points of every glyph are
compared once. Run by scripts/bench-bindings.sh with the wheel installed.
Usage: python python_bench.py KST32B.shx [ROUNDS]"""

import statistics
import sys
import time

import ezdxf.shapefile

import vellumark

path = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
data = open(path, "rb").read()


def peer_glyphs(font):
    # A path per shape, its vertices as a caller takes them from it.
    points = 0
    for number in font.shapes:
        if number:
            points += sum(len(list(p.control_vertices())) for p in font.render_shape(number).sub_paths())
    return points


def ours_glyphs(font):
    return len(font.all_glyphs()["points"])


cases = [
    ("load kst32b", lambda: None, lambda _: vellumark.load_font(data, path), lambda _: ezdxf.shapefile.readfile(path)),
    ("every glyph of kst32b", lambda: (vellumark.load_font(data, path), ezdxf.shapefile.readfile(path)),
     lambda s: ours_glyphs(s[0]), lambda s: peer_glyphs(s[1])),
]


def check_agreement():
    """Every glyph's polylines, ours against ezdxf's, to 1e-9."""
    ours = vellumark.load_font(data, path)
    peer = ezdxf.shapefile.readfile(path)
    every = ours.all_glyphs()
    differ = 0
    for g, number in enumerate(every["numbers"].tolist()):
        first, last = every["glyph_starts"][g], every["glyph_starts"][g + 1]
        mine = [every["points"][every["starts"][k]:every["starts"][k + 1]].tolist() for k in range(first, last)]
        theirs = [[[v.x, v.y] for v in p.control_vertices()] for p in peer.render_shape(number).sub_paths()]
        theirs = [p for p in theirs if len(p) > 1]
        same = len(mine) == len(theirs) and all(
            len(a) == len(b) and all(abs(x - u) <= 1e-9 and abs(y - v) <= 1e-9 for (x, y), (u, v) in zip(a, b))
            for a, b in zip(mine, theirs))
        differ += not same
    return len(every["numbers"]), differ


print(f"Python {sys.version.split()[0]}, ezdxf {ezdxf.__version__}, {rounds} interleaved rounds, medians in ms")
for name, setup, ours, peer in cases:
    times = {"ours": [], "peer": []}
    for r in range(rounds + 1):
        for side in (("ours", "peer") if r % 2 == 0 else ("peer", "ours")):
            state = setup()
            start = time.perf_counter()
            (ours if side == "ours" else peer)(state)
            elapsed = (time.perf_counter() - start) * 1000
            if r:
                times[side].append(elapsed)
    a, b = statistics.median(times["ours"]), statistics.median(times["peer"])
    print(f"{name:24} vellumark {a:9.2f}  ezdxf {b:9.2f}  {b / a:6.1f}x")
glyphs, differ = check_agreement()
print(f"polylines of {glyphs} glyphs compared with ezdxf's: {glyphs - differ} identical, {differ} differ")
