// vellumark-cli writes into pipes (its output, a FIFO given as the output
// file). A reader that goes away early must give a write error and a
// message, not end the program without a word: the signal for it is
// ignored, and output that could not be written fails the run.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>

#include "Messages.h"

namespace cli {

namespace {

class TPipeGuard {
public:
    TPipeGuard() { std::signal(SIGPIPE, SIG_IGN); }
    // Runs as the program ends, before the C streams are closed.
    ~TPipeGuard() {
        errno = 0;
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
        const char* reason = errno == EPIPE || errno == 0 ? shxfont::msg::PipeReaderClosed : std::strerror(errno);
        std::fprintf(stderr, "vellumark-cli: error writing the standard output: %s\n", reason);
        std::_Exit(1);
    }
};

const TPipeGuard kPipeGuard;

}  // namespace

}  // namespace cli
