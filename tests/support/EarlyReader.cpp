#include "EarlyReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

TEarlyReader::TEarlyReader(const std::string& APath) : FFd(open(APath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (FFd < 0) return;
    fcntl(FFd, F_SETFL, fcntl(FFd, F_GETFL) & ~O_NONBLOCK);
    FReader = std::thread([fd = FFd] {
        // Until the writer comes, the pipe reads as ended; a writer that
        // never comes is waited for five seconds.
        char some[16];
        for (int waited = 0; waited < 5000 && read(fd, some, sizeof some) <= 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        close(fd);
    });
}

TEarlyReader::~TEarlyReader() {
    if (FReader.joinable()) FReader.join();
}

}  // namespace testsupport
