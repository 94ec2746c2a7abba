// Where the window keeps its settings file. A portable copy (one with a
// vellumark.ini beside the program, or in a folder it may write to) keeps
// it beside the program; an installed copy keeps it in the user's
// configuration folder, $XDG_CONFIG_HOME/vellumark/ (~/.config/vellumark/
// by default). The file's name, keys and format are the same in both.
#pragma once

#include <QString>

#include <functional>

namespace viewer {

// What the rule asks of the system, so that a test can answer in its place.
struct TSettingsSystem {
    QString ProgramFileName;                            // the executable's full path
    std::function<bool(const QString&)> Exists;         // a file or folder is there
    std::function<bool(const QString&)> FolderWritable; // files can be made in the folder
    QString ConfigHome;                                 // $XDG_CONFIG_HOME, empty when unset
    QString HomePath;                                   // the user's home folder
};

struct TSettingsPlace {
    QString FileName;
    // True for the file beside the program, false for the user's one.
    bool BesideProgram = true;
};

// The running program's answers: its own path, the file system, the
// environment.
TSettingsSystem RunningSystem();

// Whether this process may create files in the folder: the system's own
// access check, so that it answers for this user as the file system would
// (a user who may write anywhere is told yes).
bool FolderIsWritable(const QString& AFolder);

// The program's path with its extension replaced by ".ini".
QString SettingsFileBeside(const QString& AProgramFileName);

// The settings file for this program on this system.
TSettingsPlace SettingsPlace(const TSettingsSystem& ASystem);

// Makes the folder of the user's settings file when it is missing, so that
// the first save can write the file. Does nothing for the file beside the
// program.
void MakeSettingsFolder(const TSettingsPlace& APlace);

// The sample fonts installed with the program: the data folder beside its
// bin folder.
QString InstalledSamplesFolder(const QString& AProgramFileName);

// What a first start of an installed copy opens: the installed samples
// folder (with its simplex font picked, when it is there), when the user
// has no settings file yet and the folder is there.
// Empty otherwise, so the remembered folder and font open.
QString FirstStartFolder(const TSettingsPlace& APlace, const TSettingsSystem& ASystem);

}  // namespace viewer
