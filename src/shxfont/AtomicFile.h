// Writing a whole file so that it is either completely replaced or left
// exactly as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shxfont {

// Writes ABytes to a temporary file in APath's folder, flushes it to the
// disk and puts it in APath's place. On any failure the old file stays
// byte for byte, no temporary file is left behind (not even when the
// program is killed, where the file system has unnamed files), and an
// EShxError carries the path as given and the system's error text. A new
// file gets the usual permissions; a replaced one keeps its own, its owner
// and its group. Symbolic links are followed, a dangling one to the file
// it names. Where a plain save would succeed but the replacement cannot (a
// folder closed to the user, a file in another user's sticky folder, a
// file with several links, an owner the user cannot give), the file itself
// is written and flushed. A pipe or a device is written as it is; a pipe
// without a reader fails at once.
void WriteFileAtomically(const std::string& APath, std::string_view ABytes);

// Hands the pieces of a file to the writer, in order.
using TByteSink = std::function<void(std::string_view)>;

// The same for bytes made while they are written, so that a large file is
// never held whole: AProduce hands them to the sink in pieces. AProduce
// may be called a second time (when replacing falls back to a plain save)
// and must then hand the same bytes again.
void WriteFileAtomically(const std::string& APath, const std::function<void(const TByteSink&)>& AProduce);

}  // namespace shxfont
