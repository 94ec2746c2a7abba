// OpenType fonts compiled from a UFO by fontmake, the font compiler of the
// UFO tool chain; no table is written here by hand.
#pragma once

#include <string>

namespace output {

// The program's path when it is an executable in PATH, else "".
std::string FindProgram(const std::string& AName);

// fontmake's path; raises EShxError naming ATarget (the file the user
// asked for) when it is not installed.
std::string FindFontmake(const std::string& ATarget);

// Compiles the UFO folder AUfo into AOutput ("otf" or "ttf" in AFormat)
// with the fontmake at AFontmake (FindFontmake), its messages kept in
// ALog. ARetraced: the contours go out and back along themselves, which
// the CFF optimizer would fold into nothing (a line and its way back become
// one line of length 0), so the CFF is written as it is. Raises EShxError
// naming ATarget when fontmake fails or writes nothing.
void CompileUfo(const std::string& AFontmake, const std::string& AUfo, const std::string& AFormat,
                const std::string& AOutput, const std::string& ALog, const std::string& ATarget,
                bool ARetraced = false);

}  // namespace output
