// The library's own code-page tables, which stand in for iconv where the
// C library has none: they answer as glibc's iconv does on every code and
// every character of every code page they hold.
#include <gtest/gtest.h>

#include "CodePage.h"
#include "CodePageConversion.h"

using namespace shxfont;

namespace {

const char* const kTableNames[] = {"CP932", "MS932", "WINDOWS-31J", "CP936", "GBK",  "CP949",
                                   "UHC",   "CP950", "BIG5",        "JOHAB", "cp936"};

}  // namespace

TEST(CodePageTables, AgreeWithIconvOnEveryCodeAndCharacter) {
    for (const char* name : kTableNames) {
        SCOPED_TRACE(name);
        const TCodePageConversion* table = TableConversion(name);
        const TCodePageConversion* iconv = IconvConversion(name);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(iconv, nullptr);
        int mismatches = 0;
        for (uint32_t code = 0; code <= 0xFFFF && mismatches < 5; ++code) {
            const auto c = static_cast<uint16_t>(code);
            if (table->ToChar(c) != iconv->ToChar(c)) {
                ADD_FAILURE() << "code " << std::hex << code << ": U+" << uint32_t(table->ToChar(c)) << " against U+"
                              << uint32_t(iconv->ToChar(c));
                ++mismatches;
            }
        }
        for (char32_t c = 0; c <= 0x10FFFF && mismatches < 5; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            uint16_t fromTable = 0, fromIconv = 0;
            const bool inTable = table->ToCode(c, fromTable), inIconv = iconv->ToCode(c, fromIconv);
            if (inTable != inIconv || (inTable && fromTable != fromIconv)) {
                ADD_FAILURE() << "U+" << std::hex << uint32_t(c) << ": " << inTable << " " << fromTable << " against "
                              << inIconv << " " << fromIconv;
                ++mismatches;
            }
        }
    }
}

TEST(CodePageTables, HoldOnlyTheirOwnNames) {
    // Shift-JIS and EUC-KR are other tables than CP932 and CP949: the
    // tables do not stand in for them.
    for (const char* name : {"SHIFT_JIS", "EUC-KR", "UTF-8", "", "CP93", "CP9320", "CP932|GBK"})
        EXPECT_EQ(TableConversion(name), nullptr) << name;
    EXPECT_EQ(TableConversion("johab"), TableConversion("JOHAB"));
}

TEST(CodePageTables, TheSampleTextHasItsCodes) {
    // "A、あ" in the Japanese code page: one byte, then two two-byte codes.
    const TCodePageConversion* table = TableConversion("CP932");
    ASSERT_NE(table, nullptr);
    uint16_t code = 0;
    ASSERT_TRUE(table->ToCode(U'A', code));
    EXPECT_EQ(code, 0x41);
    ASSERT_TRUE(table->ToCode(U'、', code));
    EXPECT_EQ(code, 0x8141);
    ASSERT_TRUE(table->ToCode(U'あ', code));
    EXPECT_EQ(code, 0x82A0);
    EXPECT_FALSE(table->ToCode(U'한', code));  // refused, not turned into '*'
}
