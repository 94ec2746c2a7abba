/*
 * Answers the dialog interface with Qt's own modal boxes. The folder and open pickers are single
 * static calls whose empty result becomes nullopt. The save picker keeps a dialog object of its
 * own, because it may have to be shown again after a refused name.
 */
#include "ViewerDialogs.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "ViewerTexts.h"

namespace viewer {

void TQtDialogs::ShowError(QWidget* AOwner, const QString& AMessage) {
    QMessageBox::critical(AOwner, QString::fromUtf8(texts::ApplicationTitle), AMessage);
}

std::optional<QString> TQtDialogs::SelectFolder(QWidget* AOwner, const QString& APrompt, const QString& AStartFolder) {
    const QString folder = QFileDialog::getExistingDirectory(AOwner, APrompt, AStartFolder, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

std::optional<QString> TQtDialogs::SelectOpenFile(QWidget* AOwner, const QString& AFilter, const QString& ADirectory) {
    const QString file = QFileDialog::getOpenFileName(AOwner, QString(), ADirectory, AFilter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

// The request fills the dialog once, before the loop, so a second round starts from what the user
// last entered and not from the proposal.
std::optional<QString> TQtDialogs::SelectSaveFile(QWidget* AOwner, const TSaveFileRequest& ARequest) {
    QFileDialog dialog(AOwner, QString(), ARequest.Directory, ARequest.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // With the suffix "svg" a typed "A" comes back as "A.svg"; a name that has a suffix is left
    // alone.
    dialog.setDefaultSuffix(ARequest.DefaultSuffix);
    dialog.selectFile(ARequest.FileName);
    // Only an existing folder is accepted: a name in a folder that does not
    // exist is refused and the dialog stays open.
    for (;;) {
        // Cancelling is the way out without a name, also after a refusal.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        if (QFileInfo(chosen).absoluteDir().exists()) return chosen;
        // Owned by the dialog and not by AOwner, so the warning stands over the box it speaks of.
        QMessageBox::warning(&dialog, QString::fromUtf8(texts::ApplicationTitle),
                             QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()),
                                                          QString::fromUtf8(texts::PathMustExist)));
    }
}

}  // namespace viewer
