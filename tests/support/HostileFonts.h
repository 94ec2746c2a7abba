// The amplifying font of the bounded-work tests and benchmarks, built in
// memory (header only, so that the benchmarks need not link the tests'
// support library).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Font.h"

namespace testsupport {

// Shape 1: 20000 full circles 10,(255,000); shape 2: 30000 calls 7,1 of
// shape 1; then ATiny shapes 7,2,0 calling shape 2 (numbers 3 on). Every
// shape costs as much as one drawing may do: 121 KB with 100 tiny shapes.
inline void AddAmplifyingShapes(shxfont::TShxFont& AFont, int ATiny) {
    const auto add = [&](uint16_t ANumber, const std::vector<uint8_t>& ACode) {
        auto shape = std::make_unique<shxfont::TShxShape>(&AFont, ANumber, static_cast<uint16_t>(ACode.size() + 1));
        shape->SetGlyphBytes(ACode.data(), ACode.size());
        AFont.Add(std::move(shape));
    };
    std::vector<uint8_t> circles;
    for (int i = 0; i < 20000; ++i) circles.insert(circles.end(), {10, 255, 0x00});
    circles.push_back(0);
    add(1, circles);
    std::vector<uint8_t> calls;
    for (int i = 0; i < 30000; ++i) calls.insert(calls.end(), {7, 1});
    calls.push_back(0);
    add(2, calls);
    for (int i = 0; i < ATiny; ++i) add(static_cast<uint16_t>(3 + i), {7, 2, 0});
}

}  // namespace testsupport
