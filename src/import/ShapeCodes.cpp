#include "ShapeCodes.h"

#include <algorithm>
#include <cstdlib>

namespace importer {

namespace {

constexpr uint8_t kEnd = 0, kPenDown = 1, kPenUp = 2, kMove = 8, kMoves = 9, kBulge = 12, kBulges = 13;
constexpr int kMaxStep = 127;

uint8_t Byte(int AValue) { return static_cast<uint8_t>(AValue & 0xFF); }

// The vector byte that moves exactly by (dx, dy), or 0: a length of 1 to
// 15 along one of the sixteen directions, whose in-between steps go 1 and
// a half.
uint8_t VectorByte(int ADx, int ADy) {
    static constexpr int kTwiceDirections[16][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},  {0, 2},  {-1, 2},
                                                    {-2, 2}, {-2, 1},  {-2, 0},  {-2, -1}, {-2, -2}, {-1, -2},
                                                    {0, -2}, {1, -2},  {2, -2},  {2, -1}};
    const int length = std::max(std::abs(ADx), std::abs(ADy));
    if (length == 0 || length > 15) return 0;
    for (int d = 0; d < 16; ++d)
        if (kTwiceDirections[d][0] * length == 2 * ADx && kTwiceDirections[d][1] * length == 2 * ADy)
            return static_cast<uint8_t>(length << 4 | d);
    return 0;
}

// A move of any length as steps that one byte pair each can hold.
std::vector<TPiece> Steps(int ADx, int ADy) {
    std::vector<TPiece> steps;
    while (ADx != 0 || ADy != 0) {
        const int dx = std::clamp(ADx, -kMaxStep, kMaxStep), dy = std::clamp(ADy, -kMaxStep, kMaxStep);
        steps.push_back({dx, dy, 0});
        ADx -= dx;
        ADy -= dy;
    }
    return steps;
}

// Lines: a vector byte where one is exact, a single pair as code 8, and
// two or more pairs in a row as one code 9.
void PutLines(std::vector<uint8_t>& AOut, const std::vector<TPiece>& ALines) {
    for (size_t i = 0; i < ALines.size();) {
        if (const uint8_t vector = VectorByte(ALines[i].Dx, ALines[i].Dy)) {
            AOut.push_back(vector);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < ALines.size() && !VectorByte(ALines[end].Dx, ALines[end].Dy)) ++end;
        if (end - i == 1) {
            AOut.insert(AOut.end(), {kMove, Byte(ALines[i].Dx), Byte(ALines[i].Dy)});
        } else {
            AOut.push_back(kMoves);
            for (size_t k = i; k < end; ++k) AOut.insert(AOut.end(), {Byte(ALines[k].Dx), Byte(ALines[k].Dy)});
            AOut.insert(AOut.end(), {0, 0});
        }
        i = end;
    }
}

// Arcs with the few lines between them: one arc as code 12, more as 13.
void PutArcs(std::vector<uint8_t>& AOut, const std::vector<TPiece>& APieces) {
    if (APieces.size() == 1) {
        AOut.insert(AOut.end(), {kBulge, Byte(APieces[0].Dx), Byte(APieces[0].Dy), Byte(APieces[0].Bulge)});
        return;
    }
    AOut.push_back(kBulges);
    for (const TPiece& p : APieces) AOut.insert(AOut.end(), {Byte(p.Dx), Byte(p.Dy), Byte(p.Bulge)});
    AOut.insert(AOut.end(), {0, 0});
}

// A contour's pieces in runs: lines that sit between arcs join the arcs'
// run when there are at most two of them (leaving the run would cost more
// bytes than the items do), otherwise they go as lines.
void PutPieces(std::vector<uint8_t>& AOut, const std::vector<TPiece>& APieces) {
    constexpr size_t kLinesKeptInRun = 2;
    size_t i = 0;
    while (i < APieces.size()) {
        size_t end = i;
        if (APieces[i].Bulge == 0) {
            while (end < APieces.size() && APieces[end].Bulge == 0) ++end;
            PutLines(AOut, {APieces.begin() + static_cast<long>(i), APieces.begin() + static_cast<long>(end)});
        } else {
            size_t lastArc = i;
            while (end < APieces.size()) {
                if (APieces[end].Bulge != 0) {
                    lastArc = end++;
                    continue;
                }
                size_t lines = end;
                while (lines < APieces.size() && APieces[lines].Bulge == 0) ++lines;
                if (lines == APieces.size() || lines - end > kLinesKeptInRun) break;
                end = lines;
            }
            end = lastArc + 1;
            PutArcs(AOut, {APieces.begin() + static_cast<long>(i), APieces.begin() + static_cast<long>(end)});
        }
        i = end;
    }
}

}  // namespace

std::vector<uint8_t> EncodeShape(const TFittedGlyph& AGlyph, int AAdvance) {
    std::vector<uint8_t> out;
    int x = 0, y = 0;
    for (const TShapeContour& contour : AGlyph.Contours) {
        out.push_back(kPenUp);
        PutLines(out, Steps(contour.StartX - x, contour.StartY - y));
        out.push_back(kPenDown);
        if (contour.Pieces.empty()) out.push_back(0x0F);  // a dot: a vector of no length plots its point
        PutPieces(out, contour.Pieces);
        x = contour.StartX;
        y = contour.StartY;
        for (const TPiece& p : contour.Pieces) x += p.Dx, y += p.Dy;
    }
    out.push_back(kPenUp);
    PutLines(out, Steps(AAdvance - x, -y));
    out.push_back(kEnd);
    return out;
}

}  // namespace importer
