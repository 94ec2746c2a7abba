// A settings file of sections and key=value lines, read and rewritten in
// place: values are stored exactly as given, keys keep the order in which
// they stand (new ones are added where they belong), and every other line
// (other sections, other keys, comments, blank lines) is kept as it was.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// A settings file that could not be written: "Unable to write to %s".
class EIniWriteError : public std::runtime_error {
public:
    explicit EIniWriteError(const std::string& AMessage) : std::runtime_error(AMessage) {}
};

class TIniFile {
public:
    // Reads the file when it exists; a missing or unreadable file is empty.
    // Only a regular file of a settings file's size is read: anything else
    // is empty too, and ReadProblem() says why.
    explicit TIniFile(std::string AFileName);

    // A file given by its text instead of read from disk.
    static TIniFile FromText(std::string AFileName, std::string_view AText);

    const std::string& FileName() const { return FFileName; }
    // Why the file that stands at FileName() was not read, in the window's
    // words; empty when it was read or when there is none.
    const std::string& ReadProblem() const { return FReadProblem; }

    // Section and key names compare without regard to ASCII letter case.
    // The value is the text after the first '=', with surrounding blanks
    // removed.
    bool ValueExists(std::string_view ASection, std::string_view AKey) const;
    std::string ReadString(std::string_view ASection, std::string_view AKey, const std::string& ADefault) const;
    // Decimal digits with an optional sign, in the range of int; anything
    // else gives ADefault.
    int ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const;

    // A value holding a line break raises EIniWriteError.
    void WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue);
    void WriteInteger(std::string_view ASection, std::string_view AKey, int AValue);

    // The file's text as UpdateFile writes it: the lines joined by CR LF.
    std::string Text() const;
    // Replaces the file with Text() in one step, so a failure leaves the
    // old file as it was. Raises EIniWriteError.
    void UpdateFile() const;

private:
    TIniFile() = default;
    void SetText(std::string_view AText);
    // Line index of the section's header, or npos.
    size_t FindSection(std::string_view ASection) const;
    // Line index of the key inside the section starting at ASectionLine, or npos.
    size_t FindKey(size_t ASectionLine, std::string_view AKey) const;
    size_t SectionEnd(size_t ASectionLine) const;

    std::string FFileName;
    std::string FReadProblem;
    std::vector<std::string> FLines;
};

}  // namespace viewer
