// What the window tests share: dialogs that record instead of showing, a
// fixture with its own folder and settings file, the fonts they load, and
// helpers to read the controls and the preview's pixels.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShxBuilder.h"
#include "ViewerDialogs.h"
#include "frmMain.h"

namespace windowtest {

// Answers the window's boxes from prepared values and keeps what they were
// asked.
class TRecordingDialogs : public viewer::TViewerDialogs {
public:
    void ShowError(QWidget* AOwner, const QString& AMessage) override;
    std::optional<QString> SelectFolder(QWidget* AOwner, const QString& APrompt, const QString& AStartFolder) override;
    std::optional<QString> SelectSaveFile(QWidget* AOwner, const viewer::TSaveFileRequest& ARequest) override;
    std::optional<QString> SelectOpenFile(QWidget* AOwner, const QString& AFilter, const QString& ADirectory) override;

    QStringList Errors;
    QStringList FolderPrompts;
    QStringList FolderStarts;
    std::optional<QString> FolderAnswer;  // nullopt: the user cancels
    std::vector<viewer::TSaveFileRequest> SaveRequests;
    std::optional<QString> SaveAnswer;  // nullopt: the user cancels
    QStringList OpenFilters;
    QStringList OpenStarts;
    std::optional<QString> OpenAnswer;  // nullopt: the user cancels
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window on this test's settings file, shown, with 96 pixels per
    // inch behind the scale.
    std::unique_ptr<viewer::TfrmMain> OpenWindow(const QString& AOpenPath = QString());

    // This test's folder of fonts, with a trailing "/".
    QString FontsDir() const;
    // Writes font bytes into FontsDir() (or into AFolder) and returns the path.
    QString WriteFont(const QString& AName, const std::string& ABytes, const QString& AFolder = QString()) const;
    QString SettingsFile() const;
    void WriteSettings(const std::string& AText) const;
    std::string SettingsText() const;
    // A settings file naming the folder and the font, and nothing else.
    void RememberFont(const QString& AFolder, const QString& AFileName, int AShapeIndex = 0) const;

    std::shared_ptr<TRecordingDialogs> Dialogs;

private:
    QTemporaryDir FTemp;
};

template <class TControl>
TControl* Control(QWidget& AWindow, const char* AName) {
    auto* control = AWindow.findChild<TControl*>(QString::fromLatin1(AName));
    EXPECT_NE(control, nullptr) << "no control " << AName;
    return control;
}

QStringList Items(const QComboBox* ACombo);
QStringList Lines(const QPlainTextEdit* AMemo);
// Selects an entry as the user does, firing the event the user fires.
void Pick(QComboBox* ACombo, int AIndex);
void Click(QWidget& AWindow, const char* AButton);

// The preview pane's picture, or a null image when it has none.
QImage PaneImage(QWidget& AWindow);
// Pixels of APixels' colour (0xRRGGBB), as (x, y) points.
std::vector<QPoint> PixelsOf(const QImage& AImage, uint32_t AColor);
bool HasColour(const QImage& AImage, uint32_t AColor);

// Fonts the tests load, built from bytes.
using testsupport::Shape;
std::string DemoShapesFont();
std::string DemoUnicodeFont();
std::string DemoShapeLibrary();
std::string HeaderOnlyFont();

std::string ToStd(const QString& AText);

}  // namespace windowtest
