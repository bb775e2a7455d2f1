// The atlas reader's alert as the pilot meets it on Linux: a box that start-up waits for, even
// when a signal arrives meanwhile, and without zenity the caption and the reason on the terminal.
#include "tests/support/host_session.h"
#include "tests/support/tga_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using hosttest::HostSession;

// A folder of the test's own first on PATH while it lives, or (alone) the only folder on it.
class PathOfItsOwn {
public:
    explicit PathOfItsOwn(bool alone)
        : saved(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        std::string pattern = (fs::temp_directory_path() / "lumora-path-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a PATH folder");
        }
        folder = pattern;
        const std::string path = alone ? folder.string() : folder.string() + ":" + saved;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOfItsOwn() {
        setenv("PATH", saved.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;

private:
    std::string saved;
};

// Everything the module writes to standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : file(std::tmpfile()), saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file), STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        restore();
        std::fclose(file);
    }
    std::string text() {
        restore();
        std::rewind(file);
        std::string out;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            out.push_back(static_cast<char>(c));
        }
        return out;
    }

private:
    void restore() {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
    }
    std::FILE* file;
    int saved;
};

struct TerminalCase {
    const char* name;
    std::optional<hosttest::Bytes> atlas;
    const char* line;
};

// Where no zenity is found the reason goes to the terminal the simulator was started from, as a
// log line would: "Lumora: ", the caption, the text.
TEST(Alert, WithoutZenityTheCaptionAndTheReasonGoToTheTerminal) {
    const TerminalCase cases[] = {
        {"no atlas", std::nullopt, "Lumora: ERROR: Could not open texture file\n"},
        {"a type-3 file", hosttest::tgaHeader(3, 2, 2, 24),
         "Lumora: Invalid Image: TGA file be type 2 or type 10 \n"},
    };
    for (const TerminalCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostSession session({.atlas = false});
        if (c.atlas) {
            session.folder.writeAtlas(*c.atlas);
        }
        std::string written;
        {
            const PathOfItsOwn noZenity(/*alone=*/true);
            StandardErrorCapture terminal;
            EXPECT_EQ(session.start(), 1);
            written = terminal.text();
        }
        EXPECT_EQ(written, c.line);
        EXPECT_EQ(simhost::debugLines(),
                  std::vector<std::string>{"Lumora: Failed to bind the master texture.\n"});
    }
}

// A zenity that keeps its box open a while, then notes that the pilot closed it.
fs::path writeSlowZenity(const fs::path& folder, const fs::path& closedNote) {
    const fs::path zenity = folder / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\nsleep 0.5\necho closed >'" << closedNote.string() << "'\n";
    fs::permissions(zenity, fs::perms::owner_all);
    return zenity;
}

void onSignal(int) {}

// Interrupts the thread that made it every 20 ms while it lives: a signal handler installed
// without SA_RESTART, so a blocking call returns EINTR.
class Interruptions {
public:
    Interruptions() : target(pthread_self()) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &saved);
        sender = std::thread([this] {
            while (!done) {
                pthread_kill(target, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~Interruptions() {
        done = true;
        sender.join();
        sigaction(SIGUSR1, &saved, nullptr);
    }

private:
    pthread_t target;
    struct sigaction saved = {};
    std::atomic<bool> done{false};
    std::thread sender;
};

// The box is modal: start-up goes on only once the pilot has closed it, whatever signals the
// simulator's process receives meanwhile.
TEST(Alert, StartUpWaitsUntilThePilotClosesTheBox) {
    for (const bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "with signals during the box" : "undisturbed");
        HostSession session({.atlas = false});
        const PathOfItsOwn path(/*alone=*/false);
        const fs::path closedNote = path.folder / "closed";
        writeSlowZenity(path.folder, closedNote);
        {
            std::optional<Interruptions> signals;
            if (interrupted) {
                signals.emplace();
            }
            EXPECT_EQ(session.start(), 1);
        }
        EXPECT_TRUE(fs::exists(closedNote)) << "start-up went on while the box was open";
        EXPECT_EQ(simhost::debugLines(),
                  std::vector<std::string>{"Lumora: Failed to bind the master texture.\n"});
    }
}

// Some failures are shown while the atlas is still open (it is closed once the pilot has read
// why). The box's process is the simulator's child: it must not inherit the atlas's descriptor.
TEST(Alert, TheBoxDoesNotInheritTheAtlas) {
    HostSession session({.atlas = false});
    session.folder.writeAtlas(hosttest::tgaHeader(2, 0, 2, 24)); // "Invalid texture information"
    const PathOfItsOwn path(/*alone=*/false);
    const fs::path descriptors = path.folder / "descriptors";
    const fs::path zenity = path.folder / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\nls -l /proc/$$/fd/ >'" << descriptors.string() << "'\n";
    fs::permissions(zenity, fs::perms::owner_all);
    EXPECT_EQ(session.start(), 1);
    std::ifstream in(descriptors);
    const std::string listing{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(listing.find(" -> "), std::string::npos) << "the box never ran";
    EXPECT_EQ(listing.find("Lumora.tga"), std::string::npos) << listing;
}

} // namespace
