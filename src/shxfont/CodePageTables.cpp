// The code pages from the generated tables: a binary search over the runs
// of codes, and for the other way a sorted list made from the runs on
// first use, with the characters whose code iconv gives otherwise.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "CodePageConversion.h"
#include "CodePageTables.h"

namespace shxfont {

namespace {

using namespace codepage_data;

std::string Upper(std::string AText) {
    for (char& c : AText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return AText;
}

bool HasName(const TTable& ATable, const std::string& AUpperName) {
    std::string_view names = ATable.Names;
    while (!names.empty()) {
        const size_t bar = names.find('|');
        if (names.substr(0, bar) == AUpperName) return true;
        if (bar == std::string_view::npos) break;
        names.remove_prefix(bar + 1);
    }
    return false;
}

class TTableConversion : public TCodePageConversion {
public:
    explicit TTableConversion(const TTable& ATable) : FTable(ATable) {
        for (size_t i = 0; i < ATable.RunCount; ++i) {
            const TRun& run = ATable.Runs[i];
            for (uint32_t k = 0; k < run.Count; ++k) FToCode.push_back({CharOf(run, k), static_cast<uint16_t>(run.Code + k)});
        }
        // The first code of a character is the one kept: a stable sort by
        // character keeps the codes' ascending order among equals.
        std::stable_sort(FToCode.begin(), FToCode.end(), [](const TPair& a, const TPair& b) { return a.Char < b.Char; });
        FToCode.erase(std::unique(FToCode.begin(), FToCode.end(), [](const TPair& a, const TPair& b) { return a.Char == b.Char; }),
                      FToCode.end());
    }

    char32_t ToChar(uint16_t ACode) const override {
        const TRun* end = FTable.Runs + FTable.RunCount;
        const TRun* it = std::upper_bound(FTable.Runs, end, ACode, [](uint16_t code, const TRun& run) { return code < run.Code; });
        if (it == FTable.Runs) return 0;
        --it;
        const uint32_t offset = ACode - it->Code;
        return offset < it->Count ? CharOf(*it, offset) : 0;
    }

    bool ToCode(char32_t AChar, uint16_t& ACode) const override {
        const TReverse* end = FTable.Reverse + FTable.ReverseCount;
        const TReverse* special =
            std::lower_bound(FTable.Reverse, end, AChar, [](const TReverse& r, char32_t c) { return r.Char < c; });
        if (special != end && special->Char == AChar) {
            if (!special->HasCode) return false;
            ACode = special->Code;
            return true;
        }
        const auto it = std::lower_bound(FToCode.begin(), FToCode.end(), AChar,
                                         [](const TPair& p, char32_t c) { return p.Char < c; });
        if (it == FToCode.end() || it->Char != AChar) return false;
        ACode = it->Code;
        return true;
    }

private:
    struct TPair {
        char32_t Char;
        uint16_t Code;
    };

    char32_t CharOf(const TRun& ARun, uint32_t AOffset) const {
        if (ARun.Value & kSequential) return (ARun.Value & ~kSequential) + AOffset;
        const uint32_t at = ARun.Value + AOffset;
        return static_cast<char32_t>(FTable.CharsHigh[at]) << 8 | FTable.CharsLow[at];
    }

    const TTable& FTable;
    std::vector<TPair> FToCode;
};

}  // namespace

const TCodePageConversion* TableConversion(const std::string& ACodePage) {
    // Made on first use and kept: the lists are read-only afterwards.
    static const std::vector<std::unique_ptr<TTableConversion>> conversions = [] {
        std::vector<std::unique_ptr<TTableConversion>> list;
        for (size_t i = 0; i < kTableCount; ++i) list.push_back(std::make_unique<TTableConversion>(kTables[i]));
        return list;
    }();
    const std::string name = Upper(ACodePage);
    for (size_t i = 0; i < kTableCount; ++i)
        if (HasName(kTables[i], name)) return conversions[i].get();
    return nullptr;
}

#ifdef VELLUMARK_CODEPAGE_TABLES
const TCodePageConversion* FindConversion(const std::string& ACodePage) { return TableConversion(ACodePage); }
#endif

}  // namespace shxfont
