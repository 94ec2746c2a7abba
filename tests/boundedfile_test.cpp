// Whole files read with a limit: nothing untrusted is read without bound,
// and nothing that is not a file blocks.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BoundedFile.h"
#include "Errors.h"
#include "ShpReader.h"
#include "ShxBuilder.h"

using namespace shxfont;

namespace {

struct TRead {
    TReadFault Fault;
    std::string Bytes;
    int Errno;
};

TRead Read(const std::string& APath, size_t ALimit, bool AStreamsToo) {
    TRead read{};
    read.Fault = ReadBoundedFile(APath, ALimit, AStreamsToo, read.Bytes, read.Errno);
    return read;
}

// The bytes this process has read so far, from the kernel's count.
long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

}  // namespace

TEST(BoundedFile, ReadsAFileUpToItsLimit) {
    const std::string path = testsupport::WriteTempFile("ten.txt", "0123456789");
    const TRead fits = Read(path, 10, false);
    EXPECT_EQ(fits.Fault, TReadFault::None);
    EXPECT_EQ(fits.Bytes, "0123456789");
    const TRead over = Read(path, 9, false);
    EXPECT_EQ(over.Fault, TReadFault::TooLarge);
    EXPECT_TRUE(over.Bytes.empty());
    EXPECT_EQ(Read(testsupport::WriteTempFile("empty.txt", ""), 10, false).Fault, TReadFault::None);
}

TEST(BoundedFile, WhatIsNoFileIsToldApart) {
    const std::string folder = testsupport::TempDir() + "/kinds";
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A pipe without a writer is refused without waiting for one.
    EXPECT_EQ(Read(fifo, 100, false).Fault, TReadFault::NotRegular);
    EXPECT_EQ(Read("/dev/zero", 100, false).Fault, TReadFault::NotRegular);
    EXPECT_EQ(Read(folder, 100, false).Fault, TReadFault::Folder);
    EXPECT_EQ(Read(folder, 100, true).Fault, TReadFault::Folder);
    const TRead missing = Read(folder + "/absent", 100, false);
    EXPECT_EQ(missing.Fault, TReadFault::System);
    EXPECT_EQ(missing.Errno, ENOENT);
    std::filesystem::create_symlink("loop", folder + "/loop");
    EXPECT_EQ(Read(folder + "/loop", 100, false).Errno, ELOOP);
}

TEST(BoundedFile, AStreamStopsAtTheLimit) {
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        const TRead read = Read(device, 100000, true);
        EXPECT_EQ(read.Fault, TReadFault::TooLarge) << device;
        EXPECT_TRUE(read.Bytes.empty()) << device;
    }
}

// A source larger than any the reader takes is refused by its size: the
// file is not read.
TEST(BoundedFile, ALargeSourceIsRefusedBeforeItIsRead) {
    const std::string path = testsupport::TempDir() + "/huge.shp";
    {
        std::ofstream create(path);
    }
    std::filesystem::resize_file(path, (std::uintmax_t{1} << 30) + 1);
    const long long before = BytesReadSoFar();
    try {
        ReadShpFile(path);
        ADD_FAILURE() << "no error";
    } catch (const EShxError& e) {
        EXPECT_EQ(std::string(e.what()), "Error Reading File \"" + path + "\": File too large!");
    }
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    std::filesystem::remove(path);
}
