// A reader of a FIFO that takes a few bytes and goes away: the writer's
// next writes find no reader.
#pragma once

#include <string>
#include <thread>

namespace testsupport {

class TEarlyReader {
public:
    // Opens the FIFO's reading end (kept from programs the test starts),
    // so that a writer's open finds a reader.
    explicit TEarlyReader(const std::string& APath);
    // Waits for the reader to have gone.
    ~TEarlyReader();
    TEarlyReader(const TEarlyReader&) = delete;
    TEarlyReader& operator=(const TEarlyReader&) = delete;

    bool IsOpen() const { return FFd >= 0; }

private:
    int FFd;
    std::thread FReader;
};

}  // namespace testsupport
