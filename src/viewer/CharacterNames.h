// What Unicode says of a character, from ICU: its name, its block, and
// the characters whose names hold some words.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace viewer {

// "DEGREE SIGN"; "" for a code with no name (unassigned, surrogates).
QString CharacterName(char32_t AChar);
// The character of a whole name ("degree sign", any case), or 0.
char32_t CharacterOfName(const QString& AName);
// The words of a typed text, for NameHasWords.
QStringList NameWords(const QString& AText);
// Every word begins a word of the name: "greek small alpha" in
// "GREEK SMALL LETTER ALPHA". The words are upper case, as NameWords gives them.
bool NameHasWords(const QString& AName, const QStringList& AWords);

// A block of the Basic Multilingual Plane, as Unicode names it ("Basic Latin").
struct TUnicodeBlockRange {
    char32_t First = 0;
    char32_t Last = 0;
    QString Name;
};
// The blocks of the plane, in code order; surrogates are left out, as no
// shape number stands for one.
const std::vector<TUnicodeBlockRange>& PlaneBlocks();
// Whether Unicode has given the code a character.
bool IsAssigned(char32_t AChar);

}  // namespace viewer
