// The window's modal boxes behind one interface, so that tests can answer
// them without a modal window: the error box, the folder picker and the
// save dialog.
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

class QWidget;

namespace viewer {

// What the save dialog is asked to show.
struct TSaveFileRequest {
    QString Filter;         // one entry: "description (pattern)"
    QString DefaultSuffix;  // added to a name typed without one
    QString Directory;      // the folder it opens in
    QString FileName;       // the name it proposes, without folder
};

class TViewerDialogs {
public:
    virtual ~TViewerDialogs() = default;

    virtual void ShowError(QWidget* AOwner, const QString& AMessage) = 0;
    // The folder chosen, or nullopt when the user cancels. AStartFolder is
    // empty when the current folder does not exist.
    virtual std::optional<QString> SelectFolder(QWidget* AOwner, const QString& APrompt,
                                                const QString& AStartFolder) = 0;
    // The file chosen, or nullopt when the user cancels. Replacing an
    // existing file is confirmed inside the dialog.
    virtual std::optional<QString> SelectSaveFile(QWidget* AOwner, const TSaveFileRequest& ARequest) = 0;
    // An existing file chosen to open, or nullopt when the user cancels;
    // ADirectory is where the dialog opens, AFilter its one entry. Dialogs
    // that open nothing need not answer it.
    virtual std::optional<QString> SelectOpenFile(QWidget* AOwner, const QString& AFilter, const QString& ADirectory) {
        (void)AOwner, (void)AFilter, (void)ADirectory;
        return std::nullopt;
    }
};

// The system's dialogs.
class TQtDialogs : public TViewerDialogs {
public:
    void ShowError(QWidget* AOwner, const QString& AMessage) override;
    std::optional<QString> SelectFolder(QWidget* AOwner, const QString& APrompt, const QString& AStartFolder) override;
    std::optional<QString> SelectSaveFile(QWidget* AOwner, const TSaveFileRequest& ARequest) override;
    std::optional<QString> SelectOpenFile(QWidget* AOwner, const QString& AFilter, const QString& ADirectory) override;
};

// Every command of a window runs through here: a failure ends the command,
// its message is shown in an error box over AOwner, and the window goes on
// with the state reached so far.
template <class TStep>
void RunGuarded(TViewerDialogs& ADialogs, QWidget* AOwner, TStep&& AStep) {
    try {
        std::forward<TStep>(AStep)();
    } catch (const std::exception& error) {
        ADialogs.ShowError(AOwner, QString::fromUtf8(error.what()));
    }
}

}  // namespace viewer
