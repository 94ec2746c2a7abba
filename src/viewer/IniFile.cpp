/*
 * Holds a settings file as a list of lines and searches it afresh on each call, so comments, blank
 * lines and order survive a rewrite. SetText splits the text; FindSection, SectionEnd and FindKey
 * turn names into line positions, on which reading and writing rest. Writes change only the lines
 * in memory until UpdateFile stores them. Names match without regard to ASCII case, and where a
 * section or key occurs twice the first one counts.
 */
#include "IniFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "AtomicFile.h"
#include "BoundedFile.h"
#include "Errors.h"
#include "ViewerTexts.h"

namespace viewer {

namespace {

// Also stands for "no such line" in the searches below.
constexpr size_t npos = std::string::npos;

// Returns a view into the caller's text, so the result is valid only as long as that text is.
std::string_view Trim(std::string_view AText) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!AText.empty() && blank(AText.front())) AText.remove_prefix(1);
    while (!AText.empty() && blank(AText.back())) AText.remove_suffix(1);
    return AText;
}

// The lengths are compared first because std::equal reads as many characters from AB as AA has.
// Letters outside A to Z must match exactly.
bool SameName(std::string_view AA, std::string_view AB) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return AA.size() == AB.size() && std::equal(AA.begin(), AA.end(), AB.begin(),
                                                [&](char a, char b) { return lower(a) == lower(b); });
}

// True for a "[name]" line, with the name in AName.
bool SectionName(std::string_view ALine, std::string_view& AName) {
    const std::string_view line = Trim(ALine);
    if (line.size() < 2 || line.front() != '[') return false;
    const size_t close = line.find(']');
    if (close == npos) return false;
    // Text after the bracket is ignored: "[ Window ] x" names the section "Window".
    AName = Trim(line.substr(1, close - 1));
    return true;
}

// Only a whole line can be a comment; a ';' after a value is part of that value.
bool IsComment(std::string_view ALine) {
    const std::string_view line = Trim(ALine);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// Splits "key=value"; false for lines without '=' and for comments.
bool KeyValue(std::string_view ALine, std::string_view& AKey, std::string_view& AValue) {
    if (IsComment(ALine)) return false;
    // The first '=' divides the line, so "a=b=c" has key "a" and value "b=c".
    const size_t equals = ALine.find('=');
    if (equals == npos) return false;
    AKey = Trim(ALine.substr(0, equals));
    AValue = Trim(ALine.substr(equals + 1));
    return true;
}

// Far beyond the few hundred bytes of any settings file.
constexpr size_t kLargestFile = size_t{1} << 20;

// The file's text; a file that is not there is empty, and so is one that
// is not read, with AProblem saying why.
std::string ReadWholeFile(const std::string& AFileName, std::string& AProblem) {
    std::string text;
    int error = 0;
    switch (shxfont::ReadBoundedFile(AFileName, kLargestFile, false, text, error)) {
        case shxfont::TReadFault::None: break;
        case shxfont::TReadFault::System:
            if (error != ENOENT) AProblem = std::strerror(error);
            break;
        case shxfont::TReadFault::Folder: AProblem = texts::SettingsIsAFolder; break;
        case shxfont::TReadFault::NotRegular: AProblem = texts::SettingsIsNoFile; break;
        case shxfont::TReadFault::TooLarge: AProblem = texts::SettingsTooLarge; break;
    }
    return text;
}

}  // namespace

// A failed read does not throw here; the reason is left in FReadProblem.
TIniFile::TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {
    SetText(ReadWholeFile(FFileName, FReadProblem));
}

// Does not read the named file; the name serves UpdateFile and error messages.
TIniFile TIniFile::FromText(std::string AFileName, std::string_view AText) {
    TIniFile file;
    file.FFileName = std::move(AFileName);
    file.SetText(AText);
    return file;
}

// Accepts LF and CRLF endings. "a=1\r\nb=2\n" gives two lines, with no empty third one for the
// final break.
void TIniFile::SetText(std::string_view AText) {
    FLines.clear();
    while (!AText.empty()) {
        const size_t end = AText.find('\n');
        std::string_view line = AText.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FLines.emplace_back(line);
        // Needed for a last line without a break: npos + 1 wraps to 0, so nothing would be removed
        // and the loop would not end.
        if (end == npos) break;
        AText.remove_prefix(end + 1);
    }
}

size_t TIniFile::FindSection(std::string_view ASection) const {
    std::string_view name;
    for (size_t i = 0; i < FLines.size(); ++i)
        if (SectionName(FLines[i], name) && SameName(name, ASection)) return i;
    return npos;
}

size_t TIniFile::SectionEnd(size_t ASectionLine) const {
    std::string_view name;
    size_t i = ASectionLine + 1;
    while (i < FLines.size() && !SectionName(FLines[i], name)) ++i;
    return i;
}

size_t TIniFile::FindKey(size_t ASectionLine, std::string_view AKey) const {
    std::string_view key, value;
    const size_t end = SectionEnd(ASectionLine);
    for (size_t i = ASectionLine + 1; i < end; ++i)
        if (KeyValue(FLines[i], key, value) && SameName(key, AKey)) return i;
    return npos;
}

bool TIniFile::ValueExists(std::string_view ASection, std::string_view AKey) const {
    const size_t section = FindSection(ASection);
    return section != npos && FindKey(section, AKey) != npos;
}

// The default is for a missing section or key; a key with nothing after its '=' gives an empty
// string.
std::string TIniFile::ReadString(std::string_view ASection, std::string_view AKey, const std::string& ADefault) const {
    const size_t section = FindSection(ASection);
    const size_t line = section == npos ? npos : FindKey(section, AKey);
    if (line == npos) return ADefault;
    std::string_view key, value;
    KeyValue(FLines[line], key, value);
    return std::string(value);
}

// The whole value must be a number that fits an int: "12px", an empty value or one too large gives
// the default.
int TIniFile::ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const {
    const std::string text = ReadString(ASection, AKey, std::string());
    std::string_view digits = text;
    // std::from_chars accepts a leading minus but no plus, so "+5" needs its sign removed.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return ADefault;
    return value;
}

// Replaces the value of an existing key, or adds the key, and the section too if it is missing.
// Only memory changes.
void TIniFile::WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue) {
    // A line break would end the value early and turn its rest into lines
    // of their own: such a value cannot be written.
    if (AValue.find_first_of("\r\n") != std::string_view::npos)
        throw EIniWriteError(shxfont::FormatMessage(texts::UnableToWrite, FFileName.c_str()));
    size_t section = FindSection(ASection);
    if (section == npos) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!FLines.empty() && !Trim(FLines.back()).empty()) FLines.emplace_back();
        std::string header(1, '[');
        header.append(ASection).append(1, ']');
        FLines.push_back(std::move(header));
        section = FLines.size() - 1;
    }
    const size_t line = FindKey(section, AKey);
    if (line != npos) {
        // Keep the key as it is spelt in the file; replace only the value.
        const std::string& old = FLines[line];
        // The new line is complete before it is assigned, which matters because old refers to the
        // line being replaced. Spaces around '=' are lost: "Width = 5" set to 7 becomes "Width=7".
        FLines[line] = std::string(Trim(std::string_view(old).substr(0, old.find('=')))) + "=" + std::string(AValue);
        return;
    }
    // A new key goes after the section's last non-blank line, so blank
    // lines that separate it from the next section stay in between.
    size_t insertAt = SectionEnd(section);
    while (insertAt > section + 1 && Trim(FLines[insertAt - 1]).empty()) --insertAt;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::string(AKey) + "=" + std::string(AValue));
}

void TIniFile::WriteInteger(std::string_view ASection, std::string_view AKey, int AValue) {
    WriteString(ASection, AKey, std::to_string(AValue));
}

// Ends each line with CRLF, the last included, so a file that had LF endings changes them when
// stored.
std::string TIniFile::Text() const {
    std::string text;
    for (const std::string& line : FLines) text += line + "\r\n";
    return text;
}

// Turns the file layer's error into the type WriteString throws, so callers can catch one type for
// both.
void TIniFile::UpdateFile() const {
    try {
        shxfont::WriteFileAtomically(FFileName, Text());
    } catch (const shxfont::EShxError&) {
        throw EIniWriteError(shxfont::FormatMessage(texts::UnableToWrite, FFileName.c_str()));
    }
}

}  // namespace viewer
