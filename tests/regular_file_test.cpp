// The atlas's open: only a regular file opens, and nothing waits on a FIFO without a writer.
#include "plugin/atlas/regular_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The descriptor the next open takes: the lowest one free.
int lowestFreeDescriptor() {
    const int descriptor = open("/dev/null", O_RDONLY);
    close(descriptor);
    return descriptor;
}

class RegularFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumora-open-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Whether the path opens. Should the open wait on a FIFO, a writer comes after a second, so
    // that the wait shows as a failure rather than a hung test.
    bool opens(const fs::path& path) {
        std::atomic<bool> done{false};
        std::thread writer([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (!done && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            while (!done) {
                const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (descriptor >= 0) {
                    close(descriptor);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        const int freeBefore = lowestFreeDescriptor();
        const auto start = std::chrono::steady_clock::now();
        std::FILE* file = openRegularFile(path.c_str());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
            << "the open waited on " << path;
        done = true;
        writer.join();
        if (file == nullptr) {
            // A path refused after it opened is closed again.
            EXPECT_EQ(lowestFreeDescriptor(), freeBefore) << "a descriptor left open for " << path;
            return false;
        }
        char first = 0;
        EXPECT_EQ(std::fread(&first, 1, 1, file), 1u) << path;
        EXPECT_EQ(first, 'T') << path;
        std::fclose(file);
        return true;
    }

    fs::path folder;
};

TEST_F(RegularFile, OnlyARegularFileOpens) {
    const fs::path file = folder / "Lumora.tga";
    std::ofstream(file) << "TGA";
    EXPECT_TRUE(opens(file));
    EXPECT_FALSE(opens(folder / "missing.tga"));
    EXPECT_FALSE(opens(folder));
    EXPECT_FALSE(opens("/dev/null"));
    const fs::path fifo = folder / "fifo.tga";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(opens(fifo));
    const fs::path link = folder / "link.tga";
    fs::create_symlink(file, link);
    EXPECT_TRUE(opens(link)); // a link to a regular file is that file
}

} // namespace
