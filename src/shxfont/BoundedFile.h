// Reading a whole file whose size has a limit, without trusting what it is,
// and opening a path without waiting on a pipe.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace shxfont {

enum class TReadFault {
    None,
    System,      // the system refused; the errno value says why
    Folder,      // the path names a folder
    NotRegular,  // a pipe, a device or a socket, where only a file will do
    TooLarge,    // more bytes than the limit
};

// Reads APath into ABytes, holding never more than ALimit + 1 bytes. A
// regular file larger than ALimit is refused by its size before a byte is
// read; a stream (a pipe, a device) is read up to the limit, and only when
// AStreamsToo, else refused at once, a pipe without waiting for a writer.
// On a fault ABytes is empty and AErrno holds the system's reason for
// TReadFault::System.
TReadFault ReadBoundedFile(const std::string& APath, size_t ALimit, bool AStreamsToo, std::string& ABytes, int& AErrno);

// Opens APath as open(APath, AFlags, AMode) does, except that a pipe is
// not waited on: the open returns at once, with or without the other end
// (a pipe to write without a reader fails with ENXIO), and the descriptor
// then waits on reads and writes as usual. -1, with errno set, when the
// system refuses.
int OpenWithoutWaiting(const std::string& APath, int AFlags, unsigned AMode = 0);

// Opens APath for reading as fopen(APath, "rb") does, except that a pipe
// is not waited on: without a writer it reads as empty at once. Null, with
// errno set, when the system refuses.
std::FILE* OpenForReadingWithoutWaiting(const std::string& APath);

}  // namespace shxfont
