// The settings file and the three settings boxes.
#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>

#include "Font.h"
#include "IniFile.h"
#include "NumberText.h"
#include "ViewerTexts.h"
#include "frmMain.h"
#include "ui_frmMain.h"

namespace viewer {

namespace {

constexpr const char* kSection = "Main";

std::string ToUtf8(const QString& AText) { return AText.toStdString(); }
QString FromUtf8(const std::string& AText) { return QString::fromStdString(AText); }

std::string FileSystemName(const QString& AFileName) { return QFile::encodeName(AFileName).toStdString(); }

// A typed integer brought into [AMin, AMax]; no number gives ACurrent.
long long BoxInteger(const QString& AText, long long ACurrent, long long AMin, long long AMax) {
    return std::clamp(ParseInteger(AText).value_or(ACurrent), AMin, AMax);
}

// The line-length budget is a byte: a typed integer keeps its low 8 bits
// (300 gives 44, -1 gives 255), which the font then clamps. A number
// beyond an Integer is no integer and keeps ACurrent.
uint8_t BoxByte(const QString& AText, uint8_t ACurrent) {
    const std::optional<long long> typed = ParseInteger(AText);
    if (!typed || *typed < std::numeric_limits<int32_t>::min() || *typed > std::numeric_limits<int32_t>::max())
        return ACurrent;
    return static_cast<uint8_t>(static_cast<uint32_t>(*typed) & 0xFF);
}

}  // namespace

void TfrmMain::LoadSettings() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    const TIniFile ini(FileSystemName(FOptions.SettingsFileName));
    // A file that is not read is not written either: whatever it holds stays.
    FSettingsRefused = !ini.ReadProblem().empty();
    if (FSettingsRefused)
        ShowError(QString::fromUtf8(texts::SettingsNotRead)
                      .arg(FOptions.SettingsFileName, QString::fromStdString(ini.ReadProblem())));
    FFontsDirPath = FromUtf8(ini.ReadString(kSection, "FontsDirPath", ToUtf8(FFontsDirPath)));
    FFontFileName = FromUtf8(ini.ReadString(kSection, "FontFileName", ToUtf8(FFontFileName)));
    FShapeIndex = ini.ReadInteger(kSection, "ShapeIndex", 0);
    ui->edArcSmoothness->setText(FormatInteger(ini.ReadInteger(kSection, "ArcSmoothness", font.ArcSmoothness())));
    // Written with the locale's separator; a file written under a locale
    // with the other separator still reads.
    const std::string height = ini.ReadString(kSection, "TextHeight", std::string());
    ui->edTextHeight->setText(FormatFloat(ParseSettingsFloat(FromUtf8(height)).value_or(font.TextHeight())));
    ui->edMaxStrLen->setText(FormatInteger(ini.ReadInteger(kSection, "MaxStrLen", font.MaxStrLen())));
    FOrgX = ini.ReadInteger(kSection, "OrgX", FOrgX);
    FOrgY = ini.ReadInteger(kSection, "OrgY", FOrgY);
}

void TfrmMain::SaveSettings() {
    const shxfont::TShxFont& font = shxfont::CurrentFont();
    ApplySettings();
    if (FSettingsRefused) return;
    TIniFile ini(FileSystemName(FOptions.SettingsFileName));
    ini.WriteString(kSection, "FontsDirPath", ToUtf8(FFontsDirPath));
    ini.WriteString(kSection, "FontFileName", ToUtf8(FFontFileName));
    ini.WriteInteger(kSection, "ShapeIndex", ui->cbShapeNum->currentIndex());
    ini.WriteInteger(kSection, "ArcSmoothness", font.ArcSmoothness());
    ini.WriteString(kSection, "TextHeight", SettingsFloatText(font.TextHeight()));
    ini.WriteInteger(kSection, "MaxStrLen", font.MaxStrLen());
    ini.WriteInteger(kSection, "OrgX", FOrgX);
    ini.WriteInteger(kSection, "OrgY", FOrgY);
    ini.UpdateFile();
}

// Carries the boxes into the font and shows in each what the font now
// holds. The text height is stored as typed, however large: a height too
// large to draw fails in the drawing with its own message.
void TfrmMain::ApplySettings() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    font.SetMaxStrLen(BoxByte(ui->edMaxStrLen->text(), font.MaxStrLen()));
    ui->edMaxStrLen->setText(FormatInteger(font.MaxStrLen()));
    font.SetTextHeight(ParseBoxFloat(ui->edTextHeight->text()).value_or(font.TextHeight()));
    ui->edTextHeight->setText(FormatFloat(font.TextHeight()));
    font.SetArcSmoothness(static_cast<int32_t>(BoxInteger(ui->edArcSmoothness->text(), font.ArcSmoothness(),
                                                          std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
    ui->edArcSmoothness->setText(FormatInteger(font.ArcSmoothness()));
}

}  // namespace viewer
