/*
 * Looks up Unicode names through ICU in both directions, matches names against typed words and
 * lists the blocks of the first plane. A failed lookup gives an empty string or 0, not an error.
 * NameHasWords compares case as it stands, so its words should come from NameWords, whose upper
 * case is that of ICU's names.
 */
#include "CharacterNames.h"

#include <unicode/uchar.h>

#include <QRegularExpression>

namespace viewer {

QString CharacterName(char32_t AChar) {
    char buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(static_cast<UChar32>(AChar), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
    // A character without a name, such as a control, has length 0 and no error.
    if (U_FAILURE(status) || length <= 0) return {};
    return QString::fromLatin1(buffer, std::min<int32_t>(length, sizeof buffer - 1));
}

char32_t CharacterOfName(const QString& AName) {
    const QByteArray name = AName.simplified().toUpper().toLatin1();
    if (name.isEmpty()) return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UChar32 c = u_charFromName(U_UNICODE_CHAR_NAME, name.constData(), &status);
    // 0 can stand for "not found" because U+0000 has no name of this kind.
    return U_FAILURE(status) || c < 0 ? 0 : static_cast<char32_t>(c);
}

QStringList NameWords(const QString& AText) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return AText.toUpper().split(spaces, Qt::SkipEmptyParts);
}

bool NameHasWords(const QString& AName, const QStringList& AWords) {
    if (AWords.isEmpty() || AName.isEmpty()) return false;
    for (const QString& word : AWords) {
        bool found = false;
        // A word must start a word of the name but need not end it: "LET" finds LETTER. The search
        // goes on past hits inside a word: "A" in "LATIN SMALL LETTER A" fails at 1 and 8 and
        // matches at 19.
        for (qsizetype at = AName.indexOf(word); at >= 0; at = AName.indexOf(word, at + 1)) {
            const QChar before = at > 0 ? AName.at(at - 1) : QLatin1Char(' ');
            if (before == QLatin1Char(' ') || before == QLatin1Char('-')) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

const std::vector<TUnicodeBlockRange>& PlaneBlocks() {
    static const std::vector<TUnicodeBlockRange> blocks = [] {
        std::vector<TUnicodeBlockRange> list;
        int current = -1;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const int code = ublock_getCode(static_cast<UChar32>(c));
            if (code == UBLOCK_NO_BLOCK || code == UBLOCK_HIGH_SURROGATES || code == UBLOCK_LOW_SURROGATES ||
                code == UBLOCK_HIGH_PRIVATE_USE_SURROGATES) {
                current = -1;
                continue;
            }
            // Equal only after a push, so the list has a last entry to extend.
            if (code == current) {
                list.back().Last = c;
                continue;
            }
            current = code;
            const char* name = u_getPropertyValueName(UCHAR_BLOCK, code, U_LONG_PROPERTY_NAME);
            list.push_back({c, c, QString::fromLatin1(name ? name : "").replace(QLatin1Char('_'), QLatin1Char(' '))});
        }
        return list;
    }();
    return blocks;
}

// Private use characters and surrogates count as assigned, noncharacters such as U+FFFF do not.
bool IsAssigned(char32_t AChar) { return u_charType(static_cast<UChar32>(AChar)) != U_UNASSIGNED; }

}  // namespace viewer
