// The .shx files of a fonts folder.
#pragma once

#include <QString>
#include <QStringList>

namespace viewer {

// Replaces AList with the names of the entries matching ADirPath followed
// directly by "*.shx": ADirPath is a folder ending with "/" (or, taken as
// it stands, a folder plus the start of a name). Letter case is ignored in
// the match; directories and hidden entries that match are listed too.
// Names come without their folder, sorted alphabetically with case
// ignored. A missing folder gives an empty list.
void GetShxFileNames(const QString& ADirPath, QStringList& AList);

// AFolder with a "/" added when it does not end with one.
QString WithTrailingSlash(const QString& AFolder);

}  // namespace viewer
