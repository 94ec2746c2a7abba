// How a shape's code bytes are read: the argument bytes of each code in a
// font of each kind, and the walks of the two codes whose items run to an
// ending (0, 0) pair. The interpreter, the definition writer and the
// survey of the codes a shape uses all read the bytes through these, so
// that they cannot disagree on where a code ends.
//
// Positions are indices into the shape's code bytes; AHigh is the index of
// the last byte, which belongs to the end code.
#pragma once

#include <cstdint>

#include "CodeTable.h"
#include "Errors.h"
#include "Font.h"
#include "Messages.h"

namespace shxfont {

// The error of a code whose bytes run into the last byte.
[[noreturn]] inline void RaiseUnexpectedCode(const uint8_t* ABytes, int APosition, int AHigh) {
    RaiseError(msg::UnexpectedSpecialCode, APosition, ABytes[APosition], AHigh);
}

// What the font's kind changes in the reading of the codes: every rule of
// argument bytes that depends on the kind is here, and the interpreter's
// code 7 reads its number through it.
class TCodeGrammar {
public:
    explicit TCodeGrammar(const TShxFont* AFont) : FWideSubshape(AFont && AFont->FontKind() == fkUniFont) {}

    // Argument bytes of the code at AIndex, which is not 9 or 13: none for
    // a vector byte. Unchecked: the bytes may end before them.
    int ArgBytes(const uint8_t* ABytes, int AIndex) const { return CodeArgBytes(ABytes[AIndex], FWideSubshape); }

    // The same, raising the error when an argument byte would reach the
    // last byte: every argument byte comes before it, a skipped code's too.
    int CheckedArgBytes(const uint8_t* ABytes, int AIndex, int AHigh) const {
        const int args = ArgBytes(ABytes, AIndex);
        if (args > 0 && AIndex + args >= AHigh) RaiseUnexpectedCode(ABytes, AIndex, AHigh);
        return args;
    }

    // Code 7 takes a shape number; in a Unicode font high byte, low byte.
    bool WideSubshape() const { return FWideSubshape; }
    uint16_t SubshapeNumber(const uint8_t* ABytes, int AIndex) const {
        return FWideSubshape ? static_cast<uint16_t>(ABytes[AIndex + 1] << 8 | ABytes[AIndex + 2]) : ABytes[AIndex + 1];
    }

private:
    bool FWideSubshape;
};

// Code 9 at AIndex: (dx, dy) pairs up to a (0, 0) pair, every pair, the
// ending one too, before the last byte. AOnPair(dx, dy) gets each pair
// before the ending one, then AOnEnd() is called. Returns the position
// after the ending pair.
template <typename TOnPair, typename TOnEnd>
int WalkPairs(const uint8_t* ABytes, int AIndex, int AHigh, TOnPair&& AOnPair, TOnEnd&& AOnEnd) {
    for (int q = AIndex + 2;; q += 2) {
        if (q >= AHigh) RaiseUnexpectedCode(ABytes, q - 2, AHigh);
        if (ABytes[q - 1] == 0 && ABytes[q] == 0) {
            AOnEnd();
            return q + 1;
        }
        AOnPair(ABytes[q - 1], ABytes[q]);
    }
}

// Code 13 at AIndex: (dx, dy, bulge) items up to a (0, 0) pair. An item's
// bulge byte may be the last byte; the ending pair is tested like an item,
// so it needs a byte after it. AOnItem(dx, dy, bulge) gets each item, then
// AOnEnd() is called. Returns the position after the ending pair.
template <typename TOnItem, typename TOnEnd>
int WalkBulges(const uint8_t* ABytes, int AIndex, int AHigh, TOnItem&& AOnItem, TOnEnd&& AOnEnd) {
    for (int q = AIndex + 3;; q += 3) {
        if (q > AHigh) RaiseUnexpectedCode(ABytes, q - 3, AHigh);
        if (ABytes[q - 2] == 0 && ABytes[q - 1] == 0) {
            AOnEnd();
            return q;
        }
        AOnItem(ABytes[q - 2], ABytes[q - 1], ABytes[q]);
    }
}

}  // namespace shxfont
