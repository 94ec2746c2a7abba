// The bodies of the fuzz targets, shared by the libFuzzer programs and by
// the test that replays the inputs the fuzzers once found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Each runs one input through a path of the library and returns normally
// when the library ended with a correct result or one of its own messages.
// Anything else (a crash, another exception, a broken invariant) escapes.
void FuzzReader(const uint8_t* AData, size_t ASize);
// Three bytes of drawing settings (smoothness, text height, line budget),
// then a .shx file: every shape measured and drawn as one text, and the
// first shapes alone, with and without a surface, which must agree.
void FuzzDraw(const uint8_t* AData, size_t ASize);
// The same settings bytes, then a .shx file: every definition text and the
// .shp export, which must read back to the same shapes.
void FuzzDefinition(const uint8_t* AData, size_t ASize);
// .shp source text.
void FuzzShpReader(const uint8_t* AData, size_t ASize);
// A code page byte, a lead-range byte, then UTF-16 text: the text as big-
// font codes, drawn with a small big font and a primary font.
void FuzzBigText(const uint8_t* AData, size_t ASize);
// A style byte (big font, mirrors, vertical, alignment), height, width
// factor and slant bytes, then UTF-16 text: the text measured by a text
// style with the same fonts, its special codes read.
void FuzzStyledText(const uint8_t* AData, size_t ASize);

// Runs the named target ("reader", ...) on one input; false for a name
// that is not a target.
bool RunTarget(const std::string& AName, const uint8_t* AData, size_t ASize);

}  // namespace fuzz
