#include "FolderWriter.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "Errors.h"
#include "Messages.h"
#include "OutputMessages.h"
#include "ScratchFiles.h"

namespace output {

namespace {

[[noreturn]] void RaiseFolderError(const std::string& APath, int AErrno) {
    shxfont::RaiseError(msg::FolderError, APath.c_str(), std::strerror(AErrno));
}

// A fresh folder named ATemplate and six characters; a failure names
// AFor, the path the folder is made for.
std::string MakeTemporaryFolder(const std::string& ATemplate, const std::string& AFor) {
    std::string path = ATemplate + "XXXXXX";
    if (!mkdtemp(path.data())) RaiseFolderError(AFor, errno);
    return path;
}

void RemoveQuietly(const std::string& APath) {
    std::error_code ignored;
    std::filesystem::remove_all(APath, ignored);
}

// AMessage with the scratch folder's path replaced by the target's.
std::string NamedAsTheTarget(std::string AMessage, const std::string& AScratch, const std::string& ATarget) {
    for (size_t at = AMessage.find(AScratch); at != std::string::npos; at = AMessage.find(AScratch, at + ATarget.size()))
        AMessage.replace(at, AScratch.size(), ATarget);
    return AMessage;
}

// Only a folder that is a UFO is ever replaced: removing any other folder
// would lose whatever the user kept in it.
bool IsUfoFolder(const std::string& APath) {
    struct stat info {};
    if (lstat(APath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return lstat((APath + "/metainfo.plist").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Puts AFrom in place of ATo, which exists; AFrom then holds the old one.
void Swap(const std::string& AFrom, const std::string& ATo) {
    if (renameat2(AT_FDCWD, AFrom.c_str(), AT_FDCWD, ATo.c_str(), RENAME_EXCHANGE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) RaiseFolderError(ATo, errno);
    // A file system that cannot exchange: the old folder steps aside first,
    // under a name no clean-up of leftovers takes (it may be all the user
    // has left if the process is killed in between), and no signal ends
    // the process between the two steps.
    const shxfont::TSignalHold hold;
    const std::string aside = ATo + ".vellumark-old";
    if (rename(ATo.c_str(), aside.c_str()) != 0) RaiseFolderError(ATo, errno);
    if (rename(AFrom.c_str(), ATo.c_str()) != 0) {
        const int error = errno;
        rename(aside.c_str(), ATo.c_str());
        RaiseFolderError(ATo, error);
    }
    rename(aside.c_str(), AFrom.c_str());
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

void WriteFolderAtomically(const std::string& APath, const std::function<void(const std::string&)>& AFill) {
    struct stat info {};
    const bool exists = lstat(APath.c_str(), &info) == 0;
    if (exists && !IsUfoFolder(APath)) shxfont::RaiseError(msg::NotAUfoFolder, APath.c_str());
    std::string folder = APath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string parent = shxfont::FolderOf(folder);
    shxfont::RemoveLeftoverScratch(parent);
    std::string temporary;
    std::optional<shxfont::TScratchGuard> guard;
    {
        const shxfont::TSignalHold hold;
        temporary = MakeTemporaryFolder(parent + shxfont::ScratchPrefix(folder), APath);
        guard.emplace(temporary);
    }
    try {
        chmod(temporary.c_str(), 0777 & ~CurrentUmask());  // a folder as mkdir would make it, not private
        try {
            AFill(temporary);
        } catch (const shxfont::EShxError& e) {
            // The user knows the folder by the name they gave, not by the
            // scratch name it is built under.
            throw shxfont::EShxError(NamedAsTheTarget(e.what(), temporary, folder));
        }
        if (exists)
            Swap(temporary, folder);
        else if (rename(temporary.c_str(), folder.c_str()) != 0)
            RaiseFolderError(APath, errno);
    } catch (...) {
        RemoveQuietly(temporary);
        throw;
    }
    RemoveQuietly(temporary);  // the old folder, when one was swapped out
}

TScratchFolder::TScratchFolder(const std::string& AFor) {
    const char* base = std::getenv("TMPDIR");
    const std::string folder = std::string(base && *base ? base : "/tmp") + "/";
    shxfont::RemoveLeftoverScratch(folder);
    const shxfont::TSignalHold hold;
    FPath = MakeTemporaryFolder(folder + shxfont::ScratchPrefix(AFor), folder);
    FGuard = std::make_unique<shxfont::TScratchGuard>(FPath);
}

TScratchFolder::~TScratchFolder() { RemoveQuietly(FPath); }

void MakeNewFolder(const std::string& APath) {
    if (mkdir(APath.c_str(), 0777) != 0) RaiseFolderError(APath, errno);
}

void WriteNewFile(const std::string& APath, std::string_view ABytes) {
    const int fd = open(APath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) shxfont::RaiseError(shxfont::msg::ErrorWritingFile, APath.c_str(), std::strerror(errno));
    while (!ABytes.empty()) {
        const ssize_t written = write(fd, ABytes.data(), ABytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written == 0 ? EIO : errno;
            close(fd);
            shxfont::RaiseError(shxfont::msg::ErrorWritingFile, APath.c_str(), std::strerror(error));
        }
        ABytes.remove_prefix(static_cast<size_t>(written));
    }
    if (close(fd) != 0) shxfont::RaiseError(shxfont::msg::ErrorWritingFile, APath.c_str(), std::strerror(errno));
}

}  // namespace output
