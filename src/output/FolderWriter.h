// Folders written whole: built aside, then put in place at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ScratchFiles.h"

namespace output {

// Makes a fresh folder beside APath, lets AFill write into it, and puts it
// in place of APath in one step. An existing APath must be a UFO folder (it
// holds metainfo.plist); it is swapped out and removed only once the new
// one stands in its place. On any failure APath stays as it was and the
// folder built aside is removed.
void WriteFolderAtomically(const std::string& APath, const std::function<void(const std::string&)>& AFill);

// A scratch folder under the system's temporary folder for writing AFor,
// removed with everything in it when the object ends or a signal ends the
// process.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& AFor);
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    std::unique_ptr<shxfont::TScratchGuard> FGuard;
};

// Makes a new folder (one that does not exist yet) in a folder being
// built; raises EShxError with the system's error text on failure.
void MakeNewFolder(const std::string& APath);

// Writes a new file (one that does not exist yet) in a folder being built;
// raises EShxError with the system's error text on failure.
void WriteNewFile(const std::string& APath, std::string_view ABytes);

}  // namespace output
