// The settings file and the three settings boxes.
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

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

// The highest text height whose drawing stays finite: a drawing takes at
// most 2^23 steps, none longer than 65535 font units (the largest arc
// radius), and a font unit is at most the height itself (Above 1) at the
// pane's density.
double LargestDrawableHeight(int APixelsPerInch) {
    constexpr long double kLongestReach = 65535.0L * (1 << 23);
    return static_cast<double>(std::numeric_limits<double>::max() / kLongestReach * 25.4L /
                               std::max(APixelsPerInch, 1));
}

// A typed integer brought into [AMin, AMax]; no number gives ACurrent.
long long BoxInteger(const QString& AText, long long ACurrent, long long AMin, long long AMax) {
    return std::clamp(ParseInteger(AText).value_or(ACurrent), AMin, AMax);
}

}  // namespace

void TfrmMain::LoadSettings() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    const TIniFile ini(FileSystemName(FOptions.SettingsFileName));
    if (!ini.ReadProblem().empty())
        ShowError(QString::fromUtf8(texts::SettingsNotRead)
                      .arg(FOptions.SettingsFileName, QString::fromStdString(ini.ReadProblem())));
    FFontsDirPath = FromUtf8(ini.ReadString(kSection, "FontsDirPath", ToUtf8(FFontsDirPath)));
    FFontFileName = FromUtf8(ini.ReadString(kSection, "FontFileName", ToUtf8(FFontFileName)));
    FShapeIndex = ini.ReadInteger(kSection, "ShapeIndex", 0);
    ui->edArcSmoothness->setText(FormatInteger(ini.ReadInteger(kSection, "ArcSmoothness", font.ArcSmoothness())));
    // Written with a ".", but a file from a locale with another separator
    // still reads.
    const std::string height = ini.ReadString(kSection, "TextHeight", std::string());
    ui->edTextHeight->setText(FormatFloat(ParseSettingsFloat(FromUtf8(height)).value_or(font.TextHeight())));
    ui->edMaxStrLen->setText(FormatInteger(ini.ReadInteger(kSection, "MaxStrLen", font.MaxStrLen())));
    FOrgX = ini.ReadInteger(kSection, "OrgX", FOrgX);
    FOrgY = ini.ReadInteger(kSection, "OrgY", FOrgY);
}

void TfrmMain::SaveSettings() {
    const shxfont::TShxFont& font = shxfont::CurrentFont();
    ApplySettings();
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
// holds. The integer is clamped before it meets the 8-bit setting, so 300
// gives 128 and not its low byte.
void TfrmMain::ApplySettings() {
    shxfont::TShxFont& font = shxfont::CurrentFont();
    font.SetMaxStrLen(static_cast<uint8_t>(BoxInteger(ui->edMaxStrLen->text(), font.MaxStrLen(), 8, 128)));
    ui->edMaxStrLen->setText(FormatInteger(font.MaxStrLen()));
    const double height = ParseBoxFloat(ui->edTextHeight->text()).value_or(font.TextHeight());
    const double largest = LargestDrawableHeight(PixelsPerInch());
    const bool drawable = std::fabs(height) <= largest;
    if (drawable) font.SetTextHeight(height);
    ui->edTextHeight->setText(FormatFloat(font.TextHeight()));
    if (!drawable)
        ShowError(QString::fromUtf8(texts::TextHeightTooLarge).arg(FormatFloat(height), FormatFloat(largest)));
    font.SetArcSmoothness(static_cast<int32_t>(BoxInteger(ui->edArcSmoothness->text(), font.ArcSmoothness(),
                                                          std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
    ui->edArcSmoothness->setText(FormatInteger(font.ArcSmoothness()));
}

}  // namespace viewer
