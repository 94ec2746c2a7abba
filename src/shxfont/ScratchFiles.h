// Scratch files and folders that a write makes beside its target and
// removes when it is done; what an interrupted process leaves behind.
//
// A scratch name says whose it is: ".<target>.vellumark-<pid>-<rest>". A
// process ended by SIGINT, SIGTERM or SIGHUP removes its scratch before it
// ends; what a killed one leaves is removed by the next write into the same
// folder, once no process of that id runs any more.
#pragma once

#include <string>
#include <string_view>

namespace shxfont {

// The start of a scratch name for ATarget's file name (its folder left
// off); the caller adds what makes it unique. A long name is shortened so
// that the whole stays a valid file name.
std::string ScratchPrefix(std::string_view ATarget);

// Removes from AFolder ("" for the current one) every scratch file or
// folder whose process has ended. Errors are ignored: leftovers that
// cannot be removed stay, and nothing else is touched.
void RemoveLeftoverScratch(const std::string& AFolder);

// The folder part of APath with its trailing slash, "" for none.
std::string FolderOf(const std::string& APath);

// Holds a scratch path for its lifetime: SIGINT, SIGTERM and SIGHUP remove
// it (a folder with everything in it) before the process ends by the
// signal. A signal the process ignores stays ignored, and a handler of the
// program's own is left in place.
class TScratchGuard {
public:
    explicit TScratchGuard(const std::string& APath);
    ~TScratchGuard();
    TScratchGuard(const TScratchGuard&) = delete;
    TScratchGuard& operator=(const TScratchGuard&) = delete;
    // The path has been put in place or removed: nothing to remove any more.
    void Release();

private:
    int FSlot;
};

// Holds SIGINT, SIGTERM and SIGHUP back while it lives, so that a scratch
// path made meanwhile has its guard before a signal can end the process;
// a signal that came meanwhile is taken when it ends.
class TSignalHold {
public:
    TSignalHold();
    ~TSignalHold();
    TSignalHold(const TSignalHold&) = delete;
    TSignalHold& operator=(const TSignalHold&) = delete;

private:
    unsigned long FPrevious[1024 / (8 * sizeof(unsigned long))];  // the thread's signal mask before
};

// A child process writing into scratch: the signals end it before the
// scratch is removed. 0 when there is none.
void SetScratchWriter(int APid);

}  // namespace shxfont
