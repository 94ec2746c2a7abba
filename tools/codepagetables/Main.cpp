// codepagetables OUT.cpp: writes the code-page tables the library uses
// where the C library has no iconv for the CJK code pages, read once from
// glibc's iconv, code by code and character by character, so that the
// tables answer exactly what iconv answers.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct TPage {
    const char* Name;
    std::vector<const char*> Aliases;  // kept only where glibc's tables are the same
};

const std::vector<TPage> kPages = {
    {"CP932", {"MS932", "WINDOWS-31J"}},
    {"CP936", {"GBK"}},
    {"CP949", {"UHC"}},
    {"CP950", {"BIG5"}},
    {"JOHAB", {}},
};

constexpr char32_t kLastChar = 0x10FFFF;

// One direction of a conversion, reset before every call.
class TIconv {
public:
    TIconv(const char* ATo, const char* AFrom) : FHandle(iconv_open(ATo, AFrom)) {
        if (FHandle == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "codepagetables: iconv does not know %s to %s\n", AFrom, ATo);
            std::exit(1);
        }
    }
    ~TIconv() { iconv_close(FHandle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // The output bytes, or false when iconv refuses any of the input.
    bool Convert(const char* AIn, size_t ACount, std::string& AOut) {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* in = const_cast<char*>(AIn);
        char* out = buffer;
        size_t inLeft = ACount, outLeft = sizeof buffer;
        if (iconv(FHandle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
        if (iconv(FHandle, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return false;
        AOut.assign(buffer, sizeof buffer - outLeft);
        return true;
    }

private:
    iconv_t FHandle;
};

// What the library's conversions answer: one character for a code
// (0 for none), and a code of one or two bytes for a character.
struct TMapping {
    std::vector<char32_t> ToChar = std::vector<char32_t>(0x10000, 0);
    std::map<char32_t, uint16_t> ToCode;
};

TMapping Read(const char* AName) {
    TMapping mapping;
    TIconv decode("UTF-32LE", AName), encode(AName, "UTF-32LE");
    std::string out;
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        char in[2];
        size_t count = 0;
        if (code > 0xFF) in[count++] = static_cast<char>(code >> 8);
        in[count++] = static_cast<char>(code & 0xFF);
        if (!decode.Convert(in, count, out) || out.size() != 4) continue;
        const auto* b = reinterpret_cast<const unsigned char*>(out.data());
        mapping.ToChar[code] = b[0] | b[1] << 8 | b[2] << 16 | static_cast<char32_t>(b[3]) << 24;
    }
    for (char32_t c = 0; c <= kLastChar; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                            static_cast<char>(c >> 16 & 0xFF), 0};
        if (!encode.Convert(in, sizeof in, out) || out.empty() || out.size() > 2) continue;
        const auto* b = reinterpret_cast<const unsigned char*>(out.data());
        mapping.ToCode[c] = out.size() == 1 ? b[0] : static_cast<uint16_t>(b[0] << 8 | b[1]);
    }
    return mapping;
}

bool Same(const TMapping& AA, const TMapping& AB) { return AA.ToChar == AB.ToChar && AA.ToCode == AB.ToCode; }

std::string Ident(const char* AName) { return std::string("k") + AName; }

// Writes numbers 12 to a line.
class TList {
public:
    explicit TList(FILE* AOut) : FOut(AOut) {}
    void Item(const std::string& AText) {
        std::fprintf(FOut, FCount % 12 == 0 ? "\n    %s," : " %s,", AText.c_str());
        ++FCount;
    }
    void End() { std::fprintf(FOut, "\n};\n"); }

private:
    FILE* FOut;
    int FCount = 0;
};

std::string Hex(uint32_t AValue) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", AValue);
    return text;
}

void WritePage(FILE* AOut, const TPage& APage, const TMapping& AMapping, std::string& ANames) {
    ANames = APage.Name;
    for (const char* alias : APage.Aliases)
        if (Same(Read(alias), AMapping)) ANames += std::string("|") + alias;

    // Runs of codes with a character each; a stretch of at least four
    // characters in a row is one sequential run.
    std::vector<std::string> runs;
    std::vector<uint16_t> chars;
    const auto& to = AMapping.ToChar;
    for (uint32_t code = 0; code <= 0xFFFF;) {
        if (!to[code]) {
            ++code;
            continue;
        }
        uint32_t length = 1;
        while (code + length <= 0xFFFF && length < 0xFFFF && to[code + length] == to[code] + length) ++length;
        if (length >= 4) {
            runs.push_back("{" + Hex(code) + ", " + std::to_string(length) + ", " + Hex(to[code]) + " | kSequential}");
            code += length;
            continue;
        }
        const uint32_t first = code;
        const size_t index = chars.size();
        while (code <= 0xFFFF && to[code] && code - first < 0xFFFF) {
            uint32_t ahead = 1;
            while (ahead < 4 && code + ahead <= 0xFFFF && to[code + ahead] == to[code] + ahead) ++ahead;
            if (ahead >= 4) break;
            if (to[code] > 0xFFFF) {
                std::fprintf(stderr, "codepagetables: %s has U+%X beyond the BMP\n", APage.Name, to[code]);
                std::exit(1);
            }
            chars.push_back(static_cast<uint16_t>(to[code]));
            ++code;
        }
        runs.push_back("{" + Hex(first) + ", " + std::to_string(code - first) + ", " + std::to_string(index) + "}");
    }
    // Encoding as the library would derive it from the runs: the first
    // code that decodes to the character. iconv's own answer where not.
    std::map<char32_t, uint16_t> derived;
    for (uint32_t code = 0; code <= 0xFFFF; ++code)
        if (to[code]) derived.emplace(to[code], static_cast<uint16_t>(code));
    std::vector<std::string> reverse;
    std::map<char32_t, int> differ;  // 1: iconv's code, 0: none
    for (const auto& [c, code] : AMapping.ToCode)
        if (const auto it = derived.find(c); it == derived.end() || it->second != code) differ[c] = 1;
    for (const auto& [c, code] : derived)
        if (!AMapping.ToCode.count(c)) differ[c] = 0;
    for (const auto& [c, has] : differ)
        reverse.push_back("{" + Hex(c) + ", " + Hex(has ? AMapping.ToCode.at(c) : 0) + ", " + std::to_string(has) + "}");

    const std::string id = Ident(APage.Name);
    std::fprintf(AOut, "\nconstexpr TRun %sRuns[] = {", id.c_str());
    TList runList(AOut);
    for (const std::string& run : runs) runList.Item(run);
    runList.End();
    // The characters' high bytes apart from their low ones: the high bytes
    // of a script's characters repeat, and so pack far smaller (gzip, the
    // WebAssembly module) than the characters whole.
    for (const int shift : {8, 0}) {
        std::fprintf(AOut, "\nconstexpr uint8_t %sChars%s[] = {", id.c_str(), shift ? "High" : "Low");
        TList charList(AOut);
        for (uint16_t c : chars) charList.Item(Hex(static_cast<uint32_t>(c >> shift) & 0xFFu));
        if (chars.empty()) charList.Item("0");
        charList.End();
    }
    std::fprintf(AOut, "\nconstexpr TReverse %sReverse[] = {", id.c_str());
    TList reverseList(AOut);
    for (const std::string& item : reverse) reverseList.Item(item);
    if (reverse.empty()) reverseList.Item("{0xFFFFFFFF, 0, 0}");
    reverseList.End();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: codepagetables OUT.cpp\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Made by tools/codepagetables from glibc's iconv (ninja -C build codepage-tables);\n"
                 "// not edited by hand. The layout is in CodePageTables.h.\n"
                 "#include \"CodePageTables.h\"\n\nnamespace shxfont::codepage_data {\n\nnamespace {\n");
    std::vector<std::string> names(kPages.size());
    for (size_t i = 0; i < kPages.size(); ++i) WritePage(out, kPages[i], Read(kPages[i].Name), names[i]);
    std::fprintf(out, "\n}  // namespace\n\nconst TTable kTables[] = {\n");
    for (size_t i = 0; i < kPages.size(); ++i) {
        const std::string id = Ident(kPages[i].Name);
        std::fprintf(out, "    {\"%s\", %sRuns, sizeof %sRuns / sizeof *%sRuns, %sCharsHigh, %sCharsLow, %sReverse,\n     sizeof %sReverse / sizeof *%sReverse},\n",
                     names[i].c_str(), id.c_str(), id.c_str(), id.c_str(), id.c_str(), id.c_str(), id.c_str(), id.c_str(),
                     id.c_str());
    }
    std::fprintf(out, "};\n\nconst size_t kTableCount = %zu;\n\n}  // namespace shxfont::codepage_data\n", kPages.size());
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
