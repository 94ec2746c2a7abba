#include "FontFolder.h"

#include <QDir>

#include <algorithm>

namespace viewer {

namespace {

const QString kShxSuffix = QStringLiteral(".shx");

bool NameBefore(const QString& AA, const QString& AB) {
    const int folded = QString::compare(AA, AB, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(AA, AB, Qt::CaseSensitive) < 0;
}

}  // namespace

void GetShxFileNames(const QString& ADirPath, QStringList& AList) {
    AList.clear();
    // The path and the wildcard are joined as text: what follows the last
    // "/" is the start of every name listed.
    const qsizetype slash = ADirPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = ADirPath.left(slash + 1);
    const QString prefix = ADirPath.mid(slash + 1);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (name.size() >= prefix.size() + kShxSuffix.size() && name.startsWith(prefix, Qt::CaseInsensitive) &&
            name.endsWith(kShxSuffix, Qt::CaseInsensitive))
            AList.append(name);
    }
    std::sort(AList.begin(), AList.end(), NameBefore);
}

QString WithTrailingSlash(const QString& AFolder) {
    return AFolder.endsWith(QLatin1Char('/')) ? AFolder : AFolder + QLatin1Char('/');
}

}  // namespace viewer
