/*
 * Turns each canvas call into a line of text appended to Calls, in call order. The mapping calls
 * are recorded first and then handed to the base class, while the drawing calls end here. PenCalls
 * and Moves filter copies out of that one list by its leading letter.
 */
#include "RecordingCanvas.h"

#include <cstdio>

namespace testsupport {

namespace {

// The longest name used here, four letters, with two 32-bit values needs at most 29 bytes with the
// NUL, well within the buffer.
std::string Format(const char* AName, long long AA, long long AB) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %lld %lld", AName, AA, AB);
    return buffer;
}

// APrefixes is a set of single letters, not one prefix: "MLP" accepts "L 3 4". The space after the
// letter is required, so longer call names never match.
bool StartsWithAny(const std::string& ACall, const char* APrefixes) {
    for (const char* p = APrefixes; *p; ++p)
        if (ACall.size() > 1 && ACall[0] == *p && ACall[1] == ' ') return true;
    return false;
}

std::vector<std::string> Filter(const std::vector<std::string>& ACalls, const char* APrefixes) {
    std::vector<std::string> result;
    for (const std::string& call : ACalls)
        if (StartsWithAny(call, APrefixes)) result.push_back(call);
    return result;
}

}  // namespace

void TRecordingCanvas::MoveTo(int32_t AX, int32_t AY) { Calls.push_back(Format("M", AX, AY)); }
void TRecordingCanvas::LineTo(int32_t AX, int32_t AY) { Calls.push_back(Format("L", AX, AY)); }

void TRecordingCanvas::SetPixel(int32_t AX, int32_t AY, shxfont::TColor AColor) {
    char buffer[64];
    // The colour is padded to six digits: FFh is written as 0000FF.
    std::snprintf(buffer, sizeof buffer, "P %d %d %06X", AX, AY, AColor);
    Calls.push_back(buffer);
}

void TRecordingCanvas::FillRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
    Calls.push_back(Format("F", ALeft, ATop) + " " + std::to_string(ARight) + " " + std::to_string(ABottom));
}

int TRecordingCanvas::SetMapMode(int AMode) {
    Calls.push_back("mode " + std::to_string(AMode));
    return TCanvas::SetMapMode(AMode);
}

void TRecordingCanvas::SetWindowExt(int32_t AX, int32_t AY) {
    Calls.push_back(Format("wext", AX, AY));
    TCanvas::SetWindowExt(AX, AY);
}

void TRecordingCanvas::SetViewportExt(int32_t AX, int32_t AY) {
    Calls.push_back(Format("vext", AX, AY));
    TCanvas::SetViewportExt(AX, AY);
}

void TRecordingCanvas::SetViewportOrg(int32_t AX, int32_t AY) {
    Calls.push_back(Format("vorg", AX, AY));
    TCanvas::SetViewportOrg(AX, AY);
}

std::vector<std::string> TRecordingCanvas::PenCalls() const { return Filter(Calls, "MLP"); }
std::vector<std::string> TRecordingCanvas::Moves() const { return Filter(Calls, "ML"); }

}  // namespace testsupport
