#include "SettingsPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>

#include <unistd.h>

#ifndef VELLUMARK_SAMPLES_FROM_BIN
#define VELLUMARK_SAMPLES_FROM_BIN "../share/vellumark/samples"
#endif

namespace viewer {

namespace {

constexpr const char* kSettingsFolder = "vellumark";
constexpr const char* kSettingsName = "vellumark.ini";

// The configuration folder: $XDG_CONFIG_HOME when it is an absolute path
// (a relative one is ignored, as the base directory rules say), else
// ~/.config.
QString ConfigFolder(const TSettingsSystem& ASystem) {
    if (!ASystem.ConfigHome.isEmpty() && QDir::isAbsolutePath(ASystem.ConfigHome)) return ASystem.ConfigHome;
    return ASystem.HomePath + QStringLiteral("/.config");
}

}  // namespace

TSettingsSystem RunningSystem() {
    TSettingsSystem system;
    system.ProgramFileName = QCoreApplication::applicationFilePath();
    system.Exists = [](const QString& APath) { return QFileInfo::exists(APath); };
    system.FolderWritable = FolderIsWritable;
    system.ConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    system.HomePath = QDir::homePath();
    return system;
}

bool FolderIsWritable(const QString& AFolder) {
    return !AFolder.isEmpty() && ::access(QFile::encodeName(AFolder).constData(), W_OK | X_OK) == 0;
}

QString SettingsFileBeside(const QString& AProgramFileName) {
    const QFileInfo exe(AProgramFileName);
    const QString name = exe.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return exe.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".ini");
}

TSettingsPlace SettingsPlace(const TSettingsSystem& ASystem) {
    const QString beside = SettingsFileBeside(ASystem.ProgramFileName);
    if (ASystem.Exists(beside) || ASystem.FolderWritable(QFileInfo(beside).absolutePath())) return {beside, true};
    return {QDir::cleanPath(ConfigFolder(ASystem) + QLatin1Char('/') + QLatin1String(kSettingsFolder)) +
                QLatin1Char('/') + QLatin1String(kSettingsName),
            false};
}

void MakeSettingsFolder(const TSettingsPlace& APlace) {
    if (APlace.BesideProgram) return;
    // Each folder made here is the user's alone (0700), as the base
    // directory rules ask; folders already there are left as they are.
    QStringList missing;
    for (QString folder = QFileInfo(APlace.FileName).absolutePath(); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) break;
        folder = parent;
    }
    for (const QString& folder : missing)
        if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) return;
}

QString InstalledSamplesFolder(const QString& AProgramFileName) {
    return QDir::cleanPath(QFileInfo(AProgramFileName).absolutePath() + QLatin1Char('/') +
                           QStringLiteral(VELLUMARK_SAMPLES_FROM_BIN));
}

QString FirstStartFolder(const TSettingsPlace& APlace, const TSettingsSystem& ASystem) {
    if (APlace.BesideProgram || ASystem.Exists(APlace.FileName)) return QString();
    const QString samples = InstalledSamplesFolder(ASystem.ProgramFileName);
    if (!ASystem.Exists(samples)) return QString();
    // The folder's first font is a big font, which the window refuses: a
    // first start picks the simplex sample in it.
    const QString simplex = samples + QStringLiteral("/hershey-simplex.shx");
    return ASystem.Exists(simplex) ? simplex : samples;
}

}  // namespace viewer
