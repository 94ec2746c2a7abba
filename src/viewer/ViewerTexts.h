// The window's own texts: its title, prompts, dialog filter and messages.
#pragma once

namespace viewer::texts {

inline constexpr const char* ApplicationTitle = "Vellumark";
// "%s - %s": the title and the full path of the loaded font.
inline constexpr const char* CaptionFormat = "%1 - %2";

inline constexpr const char* SelectFolderPrompt = "Выберите папку:";

// The save dialog's filter: "description|pattern" pairs, here one entry.
inline constexpr const char* ShpFilter = "Файлы описания форм AutoCAD (*.shp)|*.shp";
inline constexpr const char* ShpDefaultSuffix = "shp";
// The save dialog, when the chosen name lies in a folder that does not exist.
inline constexpr const char* PathMustExist = "The folder does not exist. Check the path and try again.";

// The settings file, when it cannot be written; %s is its path.
inline constexpr const char* UnableToWrite = "Unable to write to %s";

// The settings file, when it is not read at start-up: its path and why.
inline constexpr const char* SettingsNotRead =
    "The settings file %1 was not read (%2); the window starts with the default settings, and they will not be "
    "saved this time.";
inline constexpr const char* SettingsIsAFolder = "it is a folder";
inline constexpr const char* SettingsIsNoFile = "it is not a regular file";
inline constexpr const char* SettingsTooLarge = "it is larger than 1 MiB";

// The path given on the command line, when there is nothing at it.
inline constexpr const char* PathDoesNotExist = "%1 does not exist; the remembered folder and font are opened.";

inline constexpr const char* UsageText = "Usage: vellumark [PATH]";
inline constexpr const char* PathArgumentHelp = "A folder of .shx files, or one .shx file, to open instead of the remembered one.";
inline constexpr const char* MapOptionHelp = "Open the glyph map of the .shx FILE (big fonts too) on its own.";

}  // namespace viewer::texts
