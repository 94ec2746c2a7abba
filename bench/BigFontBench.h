// Big fonts made for the benchmarks, of the size of the largest real ones:
// 8178 GB-numbered glyphs (rows A1 to F7, cells A1 to FE) of about 100
// bytes each, 900 KB in all, each glyph framed by two shared-state
// subshapes. In the scaled font these set and restore a scale of 9/102, as
// a Chinese engineering font does (every move then takes an extended sum);
// in the other they only move the pen, as the Japanese and Korean fonts
// draw at scale 1.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Font.h"
#include "ShxWriter.h"

namespace bench {

inline std::string MakeBigFont(bool AScaled) {
    {  // the font, gone once its file is written
        shxfont::TShxFont font;
        const uint8_t record[] = {0, 64, 2, 0};
        font.SetBigFontHeader({{0xA1, 0xFE}}, shxfont::BigFontSlotsFor(8180), record, 4);
        auto add = [&](uint16_t ANumber, const std::vector<uint8_t>& ACode) {
            auto shape = std::make_unique<shxfont::TShxShape>(&font, ANumber, 0);
            shape->SetGlyphBytes(ACode.data(), ACode.size());
            font.Add(std::move(shape));
        };
        // 8Eh: scale by 9/102, start point; 8Fh: back, to the advance.
        if (AScaled) {
            add(0x8E, {2, 4, 9, 3, 102, 14, 8, 0xD8, 0x9C, 8, 0, 0xFB, 1, 0});
            add(0x8F, {6, 14, 8, 30, 0x9C, 2, 8, 66, 5, 4, 102, 3, 9, 0});
        } else {
            add(0x8E, {2, 14, 8, 0xF9, 0xF1, 8, 0, 0xFB, 1, 0});
            add(0x8F, {6, 14, 8, 7, 0xF1, 2, 8, 66, 5, 0});
        }
        unsigned seed = 1;
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
                std::vector<uint8_t> code = {7, 0x8E, 5};
                // Strokes: a pen-up move, then vectors and displacements.
                for (int stroke = 0; stroke < 7; ++stroke) {
                    code.insert(code.end(), {2, 8, static_cast<uint8_t>(next() % 21), static_cast<uint8_t>(next() % 21), 1});
                    for (int step = 0; step < 5; ++step) code.push_back(static_cast<uint8_t>(0x20 + 0x10 * (next() % 6) + next() % 16));
                    code.insert(code.end(), {8, static_cast<uint8_t>(next() % 9), static_cast<uint8_t>(0xF8 + next() % 8)});
                }
                code.insert(code.end(), {7, 0x8F, 0});
                add(static_cast<uint16_t>(lead << 8 | trail), code);
            }
        }
        const std::string file = std::string("/tmp/vellumark-bench-bigfont-900k") + (AScaled ? "-scaled" : "") + ".shx";
        std::ofstream(file, std::ios::binary) << shxfont::BigFontFileBytes(font);
        return file;
    }
}

inline std::string GeneratedBigFontPath() {
    static const std::string path = MakeBigFont(false);
    return path;
}

inline std::string GeneratedScaledBigFontPath() {
    static const std::string path = MakeBigFont(true);
    return path;
}

}  // namespace bench
