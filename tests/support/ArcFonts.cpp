/*
 * Generates test fonts with a chosen share of arc codes, repeatable from a seed, and counts the
 * arcs a font holds. MakeArcFont asks ArcGlyphCode for the bytes of each glyph, which a
 * TGlyphWriter appends item by item while it follows the pen, and AddGlyph puts them into the
 * font. One seed is passed by reference through all of this, so adding, removing or reordering a
 * single random draw changes everything generated after it. CensusOf works apart from the
 * generator: it steps through the codes of a font by their lengths.
 */
#include "ArcFonts.h"

#include <algorithm>
#include <cmath>

#include "CodeTable.h"
#include "ShxWriter.h"

namespace testsupport {

namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

// A small random stream of its own, the same on every platform.
class TRandom {
public:
    explicit TRandom(unsigned& ASeed) : FSeed(ASeed) {}
    // Steps a linear congruential generator, where unsigned overflow is well defined, and uses the
    // upper 16 bits, since the low ones repeat after short periods. The result is 0 to AN - 1, and
    // AN must be above 0. With a 32-bit unsigned, seed 1 becomes 1103527590, whose upper half is
    // 16838, so Below(8) gives 6.
    int Below(int AN) {
        FSeed = FSeed * 1103515245u + 12345u;
        return static_cast<int>((FSeed >> 16) % static_cast<unsigned>(AN));
    }
    // Both ends are included; ALow must not exceed AHigh.
    int Between(int ALow, int AHigh) { return ALow + Below(AHigh - ALow + 1); }

private:
    // A reference to the caller's variable: generators made on the same seed continue one stream
    // instead of repeating it.
    unsigned& FSeed;
};

// Signed value as a two's complement byte, clamped first so that it cannot wrap: -12 gives 0xF4,
// and -200 gives 0x81, which is -127.
uint8_t Byte(int AValue) { return static_cast<uint8_t>(static_cast<int8_t>(std::clamp(AValue, -127, 127))); }

// Writes a glyph's codes and follows its pen (roughly: arcs by their end
// points), so that the strokes stay within the cell.
class TGlyphWriter {
public:
    // A height of 21 gives a cell from -7 to 21 and 16 wide, with steps of up to 3. A big font
    // glyph of height 8 has no descender, is 6 wide and takes steps of 1.
    TGlyphWriter(unsigned& ASeed, int AHeight, bool ABigFont, int AArcPercent)
        : FRandom(ASeed), FArcPercent(AArcPercent), FTop(AHeight), FBottom(ABigFont ? 0 : -AHeight / 3),
          FRight(AHeight * 4 / 5), FLarge(std::max(1, AHeight / 6)) {}

    std::vector<uint8_t>& Code() { return FCode; }
    bool Outside() const { return FX < 0 || FX > FRight || FY < FBottom || FY > FTop; }

    // Pen up to a point of the cell, pen down.
    void Jump() {
        const int x = FRandom.Between(0, FRight), y = FRandom.Between(FBottom, FTop);
        // The move is counted from the rounded pen position, since the codes hold whole numbers
        // only. Setting the pen to the target afterwards drops the fraction an arc left behind.
        FCode.insert(FCode.end(), {2, 8, Byte(x - static_cast<int>(std::lround(FX))),
                                   Byte(y - static_cast<int>(std::lround(FY))), 1});
        FX = x;
        FY = y;
    }
    void OctantArc() {
        const int radius = FRandom.Between(1, FLarge);
        const int start = FRandom.Below(8), count = FRandom.Below(4) == 0 ? 2 : 1;
        const bool clockwise = FRandom.Below(2) == 1;
        // The last byte packs direction, start octant and octant count: clockwise from octant 3
        // over 2 octants is 0x80 | 0x30 | 2 = 0xB2.
        FCode.insert(FCode.end(), {10, static_cast<uint8_t>(radius),
                                   static_cast<uint8_t>((clockwise ? 0x80 : 0) | start << 4 | count)});
        FollowArc(radius, start * 45.0, (clockwise ? -45.0 : 45.0) * count);
    }
    void FractionalArc() {
        const int radius = FRandom.Between(1, FLarge + 1);
        const int startOffset = FRandom.Below(256), endOffset = FRandom.Below(256);
        const int start = FRandom.Below(8), count = FRandom.Between(1, 2);
        const bool clockwise = FRandom.Below(2) == 1;
        FCode.insert(FCode.end(), {11, static_cast<uint8_t>(startOffset), static_cast<uint8_t>(endOffset), 0,
                                   static_cast<uint8_t>(radius),
                                   static_cast<uint8_t>((clockwise ? 0x80 : 0) | start << 4 | count)});
        // Offsets are 256ths of an octant. Start octant 2 with offsets 64 and 192 and a count of 1
        // starts at 90 + 11.25 degrees and sweeps 128 * 45 / 256 = 22.5.
        const double sweep = (count - 1) * 45.0 + (endOffset - startOffset) * 45 / 256.0;
        FollowArc(radius, start * 45.0 + startOffset * 45 / 256.0, clockwise ? -sweep : sweep);
    }
    // A bulge item: a chord and how far it bows.
    void BulgeItem() {
        // Redrawn until the chord is not 0,0, because in the list of code 13 that pair is the end
        // mark and the bytes after it would be read as new codes.
        int dx = 0, dy = 0;
        while (dx == 0 && dy == 0) dx = FRandom.Between(-FLarge, FLarge), dy = FRandom.Between(-FLarge, FLarge);
        const int bulge = FRandom.Between(20, 127) * (FRandom.Below(2) ? -1 : 1);
        FCode.insert(FCode.end(), {Byte(dx), Byte(dy), Byte(bulge)});
        FX += dx;
        FY += dy;
    }
    void Bulge() {
        FCode.push_back(12);
        BulgeItem();
    }
    void Bulges() {
        FCode.push_back(13);
        for (int n = FRandom.Between(2, 4); n > 0; --n) BulgeItem();
        FCode.insert(FCode.end(), {0, 0});
    }
    void Vector() {
        const int length = FRandom.Between(1, std::min(15, FLarge + 1)), direction = FRandom.Below(16);
        // The length is at least 1, so the byte is 0x10 or more and cannot be taken for a special
        // code. Length 4 in direction 2 is 0x42.
        FCode.push_back(static_cast<uint8_t>(length << 4 | direction));
        FX += length * shxfont::kVectorSteps[direction][0];
        FY += length * shxfont::kVectorSteps[direction][1];
    }
    void Displacement() {
        const int dx = FRandom.Between(-FLarge * 2, FLarge * 2), dy = FRandom.Between(-FLarge * 2, FLarge * 2);
        FCode.insert(FCode.end(), {8, Byte(dx), Byte(dy)});
        FX += dx;
        FY += dy;
    }
    // Pen up to the advance on the baseline, and the end.
    void Finish() {
        // Leaves FX and FY as they were, so nothing may be written after it. With a height of 21
        // the glyph ends at x = 17.
        FCode.insert(FCode.end(), {2, 8, Byte(FRight + 1 - static_cast<int>(std::lround(FX))),
                                   Byte(-static_cast<int>(std::lround(FY))), 0});
    }
    void Item() {
        // Checked before drawing, so one item may carry the pen out of the cell and the next
        // brings it back.
        if (Outside()) return Jump();
        if (FRandom.Below(100) < FArcPercent) {
            // Of 11 arc items on average 6 are octant arcs, 2 fractional arcs, 2 single bulges and
            // 1 a bulge list.
            const int kind = FRandom.Below(11);
            if (kind < 6) return OctantArc();
            if (kind < 8) return FractionalArc();
            if (kind < 10) return Bulge();
            return Bulges();
        }
        const int kind = FRandom.Below(100);
        if (kind < 70) return Vector();
        if (kind < 90) return Displacement();
        return Jump();
    }

private:
    void FollowArc(double ARadius, double AStart, double ASweep) {
        // The centre lies one radius back from the pen along the start angle. From 0,0 with radius
        // 3, start 0 and sweep 90, the centre is -3,0 and the pen ends at -3,3. A negative sweep
        // runs clockwise.
        const double cx = FX - ARadius * std::cos(AStart * kRad), cy = FY - ARadius * std::sin(AStart * kRad);
        FX = cx + ARadius * std::cos((AStart + ASweep) * kRad);
        FY = cy + ARadius * std::sin((AStart + ASweep) * kRad);
    }

    TRandom FRandom;
    int FArcPercent;
    int FTop, FBottom, FRight, FLarge;
    double FX = 0, FY = 0;
    std::vector<uint8_t> FCode;
};

void AddGlyph(shxfont::TShxFont& AFont, uint16_t ANumber, std::vector<uint8_t> ACode) {
    // The extra byte is the NUL of the empty name.
    auto shape = std::make_unique<shxfont::TShxShape>(&AFont, ANumber, static_cast<uint16_t>(ACode.size() + 1));
    shape->SetGlyphBytes(ACode.data(), ACode.size());
    AFont.Add(std::move(shape));
}

// Big5's codes in order: lead bytes from A4, trail bytes 40-7E and A1-FE.
uint16_t Big5Code(int AIndex) {
    // A lead byte has 63 + 94 = 157 trail bytes. Index 62 is A47E, 63 jumps to A4A1, and 157
    // starts the next lead byte with A540.
    const int lead = 0xA4 + AIndex / 157, cell = AIndex % 157;
    return static_cast<uint16_t>(lead << 8 | (cell < 63 ? 0x40 + cell : 0xA1 + cell - 63));
}

}  // namespace

// The shares of arcs make the old allowance (2^23 and 32 per code byte)
// refuse about as many shapes at smoothness 20000 as it did of the real
// fonts: 13, 15, 1,968 and 730.
TArcFontProfile ArcShapesFont88K() { return {false, 103, 320, 1600, 11, 10, 6}; }
TArcFontProfile ArcShapesFont35K() { return {false, 107, 200, 460, 12, 10, 17}; }
TArcFontProfile ArcBigFont665K() { return {true, 5887, 60, 156, 13, 0, 4}; }
TArcFontProfile ArcBigFont224K() { return {true, 1533, 90, 200, 14, 0, 8}; }

std::vector<uint8_t> ArcGlyphCode(unsigned& ASeed, int ABytes, int AHeight, bool ABigFont, int AArcPercent) {
    // Items take up to 15 bytes and Finish adds 5, so for the sizes used here the result is within
    // 7 bytes of ABytes: 33 to 47 for 40.
    TGlyphWriter writer(ASeed, AHeight, ABigFont, AArcPercent);
    writer.Jump();
    while (static_cast<int>(writer.Code().size()) + 12 < ABytes) writer.Item();
    writer.Finish();
    return std::move(writer.Code());
}

std::unique_ptr<shxfont::TShxFont> MakeArcFont(const TArcFontProfile& AProfile) {
    auto font = std::make_unique<shxfont::TShxFont>();
    // A copy, so the profile stays unchanged and gives the same font each time.
    unsigned seed = AProfile.Seed;
    TRandom random(seed);
    if (AProfile.BigFont) {
        const uint8_t record[] = {0, 64, 2, 0};
        font->SetBigFontHeader({{0xA1, 0xFE}}, shxfont::BigFontSlotsFor(static_cast<unsigned>(AProfile.Shapes + 1)),
                               record, 4);
        font->SetFontName(u"arcbig");
        for (int i = 0; i < AProfile.Shapes; ++i)
            AddGlyph(*font, Big5Code(i), ArcGlyphCode(seed, random.Between(AProfile.MinBytes, AProfile.MaxBytes), 8, true,
                                                    AProfile.ArcPercent));
        return font;
    }
    font->SetFontKind(shxfont::fkShpFont);
    font->SetFontName(u"arcs");
    font->SetHeader(true, 21, 7, 0, 0, 0);
    for (int i = 0; i < AProfile.Shapes; ++i) {
        const uint16_t number = static_cast<uint16_t>(33 + i);
        std::vector<uint8_t> code;
        // Base letters are numbers 33 to 52, indexes 0 to 19. Composites start above index 20, so
        // they refer to plain shapes already added and never to each other.
        if (AProfile.CompositeEvery > 0 && i > 20 && i % AProfile.CompositeEvery == 0) {
            // A base letter, then an accent over it.
            code = {7, static_cast<uint8_t>(33 + random.Below(20))};
            const std::vector<uint8_t> accent = ArcGlyphCode(seed, 40, 7, false, AProfile.ArcPercent);
            // The base letter leaves the pen at 17,0, so the move by -12,20 starts the accent at
            // 5,20. The accent brings the closing 0.
            code.insert(code.end(), {2, 8, 0xF4, 20, 1});
            code.insert(code.end(), accent.begin(), accent.end());
        } else {
            code = ArcGlyphCode(seed, random.Between(AProfile.MinBytes, AProfile.MaxBytes), 21, false,
                                AProfile.ArcPercent);
        }
        AddGlyph(*font, number, std::move(code));
    }
    return font;
}

TArcFontCensus CensusOf(const shxfont::TShxFont& AFont) {
    TArcFontCensus census;
    const bool wide = AFont.FontKind() == shxfont::fkUniFont;
    const bool big = AFont.FontKind() == shxfont::fkBigFont;
    for (int s = 0; s < AFont.Count(); ++s) {
        const shxfont::TShxShape& shape = *AFont.GetShape(s);
        const uint8_t* b = shape.GlyphData();
        const int size = shape.GlyphLength();
        census.Bytes += size;
        for (int i = 0; i < size;) {
            const uint8_t code = b[i];
            if (code == shxfont::scDisplacements || code == shxfont::scBulgeArcs) {
                const int item = code == shxfont::scDisplacements ? 2 : 3;
                int at = i + 1;
                // Steps by whole items until both leading bytes are 0, counting each bulge instead
                // of the code once. A list cut off by the end of the shape ends the outer loop
                // too.
                for (; at + 1 < size && (b[at] != 0 || b[at + 1] != 0); at += item)
                    if (code == shxfont::scBulgeArcs) ++census.Bulges;
                i = at + 2;
                continue;
            }
            if (code == shxfont::scOctantArc) ++census.OctantArcs;
            if (code == shxfont::scFractionalArc) ++census.FractionalArcs;
            if (code == shxfont::scBulgeArc) ++census.Bulges;
            const int length = big ? shxfont::BigFontCodeLength(b, i, size, AFont.IsExtended())
                                   : 1 + shxfont::CodeArgBytes(code, wide);
            // Without a length the walk could not move on. The rest of this shape is skipped,
            // though its bytes are already in the total.
            if (length == 0) break;
            i += length;
        }
    }
    return census;
}

}  // namespace testsupport
