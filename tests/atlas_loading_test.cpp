// The atlas as the module loads it at start-up, in a simulator folder of its own: each failure's
// alert and log line, and the texture a good file becomes.
#include "host/gl_state.h"
#include "tests/support/alerts.h"
#include "tests/support/host_session.h"
#include "tests/support/tga_files.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using hosttest::Bytes;
using hosttest::HostSession;
using hosttest::SessionSetup;
using hosttest::tgaFile;
using hosttest::tgaHeader;

const std::string failedToBind = "Lumora: Failed to bind the master texture.\n";

Bytes firstBytes(Bytes bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

Bytes withByte(Bytes bytes, size_t offset, unsigned char value) {
    bytes[offset] = value;
    return bytes;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FailureCase {
    const char* name;
    std::optional<Bytes> file; // none: no atlas at all
    const char* text;
    const char* caption;
    bool needsAddressLimit = false;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FailureCase> failureCases() {
    const Bytes header2 = tgaHeader(2, 2, 2, 24);
    const Bytes header10 = tgaHeader(10, 2, 2, 24);
    const Bytes pixel = {1, 2, 3};
    return {
        {"NoFile", std::nullopt, "Could not open texture file", "ERROR"},
        {"ElevenHeaderBytes", firstBytes(header2, 11), "Could not read file header", "ERROR"},
        {"ImageIdPresent", withByte(header2, 0, 1), "TGA file be type 2 or type 10 ",
         "Invalid Image"},
        {"ColourMapPresent", withByte(header2, 1, 1), "TGA file be type 2 or type 10 ",
         "Invalid Image"},
        {"Type1", withByte(header2, 2, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
        {"Type3", withByte(header2, 2, 3), "TGA file be type 2 or type 10 ", "Invalid Image"},
        {"Type9", withByte(header2, 2, 9), "TGA file be type 2 or type 10 ", "Invalid Image"},
        {"Type11", withByte(header2, 2, 11), "TGA file be type 2 or type 10 ", "Invalid Image"},
        {"XOrigin", withByte(header2, 8, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
        {"YOrigin", withByte(header10, 11, 1), "TGA file be type 2 or type 10 ", "Invalid Image"},
        {"ShortInfoType2", firstBytes(header2, 17), "Could not read info header", "ERROR"},
        {"ShortInfoType10", firstBytes(header10, 13), "Could not read info header", "ERROR"},
        {"WidthZero", tgaHeader(2, 0, 2, 24), "Invalid texture information", "ERROR"},
        {"HeightZero", tgaHeader(10, 2, 0, 32), "Invalid texture information", "ERROR"},
        {"Bits16Type2", tgaFile(2, 2, 2, 16, Bytes(8, 0)), "Invalid texture information", "ERROR"},
        {"Bits16Type10", tgaFile(10, 2, 2, 16, {0x83, 0, 0}), "Invalid texture information",
         "ERROR"},
        {"NoMemory", tgaHeader(2, 65535, 65535, 32), "Could not allocate memory for image", "ERROR",
         true},
        {"PixelDataOneByteShort", tgaFile(2, 3, 2, 24, Bytes(17, 7)), "Could not read image data",
         "ERROR"},
        {"NoPacketAtAll", header10, "Could not read RLE header", "ERROR"},
        {"EndsBetweenPackets", concat(header10, concat({0x01}, concat(pixel, pixel))),
         "Could not read RLE header", "ERROR"},
        {"RawPixelIncomplete", concat(header10, {0x01, 1, 2, 3, 4}), "Could not read image data",
         "ERROR"},
        {"RunPixelIncomplete", concat(header10, {0x81, 1, 2}), "Could not read from file", "ERROR"},
        {"RunPastTheLastPixel", concat(header10, {0x84, 1, 2, 3}), "Too many pixels read", "ERROR"},
        {"RawPastTheLastPixel", concat(header10, concat({0x04}, Bytes(5 * 3, 9))),
         "Too many pixels read", "ERROR"},
    };
}

// Keeps the address space just large enough for the process as it is, so that a 16 GiB
// allocation fails whatever memory the machine has.
class AddressSpaceLimit {
public:
    AddressSpaceLimit() {
        getrlimit(RLIMIT_AS, &saved);
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        rlimit limited = saved;
        limited.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (rlim_t{1} << 30);
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved); }

private:
    rlimit saved{};
};

class AtlasFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(AtlasFailure, AlertsOnceThenLogsAndNeverDraws) {
    const FailureCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (c.needsAddressLimit) {
        GTEST_SKIP() << "the address sanitizer reserves the address space this case limits";
    }
#endif
    HostSession session({.atlas = false});
    if (c.file) {
        session.folder.writeAtlas(*c.file);
    }
    if (c.needsAddressLimit) {
        // A driver that names no limit: the reader goes on to ask for the pixel memory.
        simhost::setMaxTextureSize(0);
    }
    {
        std::optional<AddressSpaceLimit> limit;
        if (c.needsAddressLimit) {
            limit.emplace();
        }
        EXPECT_EQ(session.start(), 1);
    }

    const auto alerts = hosttest::alerts();
    ASSERT_EQ(alerts.size(), 1u);
    const std::vector<std::string> args = {"--error", "--no-markup",
                                           std::string("--title=") + c.caption,
                                           std::string("--text=") + c.text};
    EXPECT_EQ(alerts[0].args, args);
    EXPECT_EQ(simhost::debugLines(), std::vector<std::string>{failedToBind});
    // The driver is asked its limit before the file is read, and nothing else.
    std::vector<std::string> glCalls;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.isGl()) {
            glCalls.push_back(call.line());
        }
    }
    EXPECT_EQ(glCalls, std::vector<std::string>{"glGetIntegerv(GL_MAX_TEXTURE_SIZE) -> " +
                                                std::to_string(c.needsAddressLimit ? 0 : 16384)});

    // Nothing at all happens in a frame without an atlas, even one that would collapse.
    simhost::setInt("sim/graphics/view/view_type", 0);
    session.drawFrame();
    EXPECT_TRUE(simhost::trace().empty()) << simhost::traceText();
    EXPECT_EQ(session.geometry(), (simhost::Geometry{0, 320, 475, 0}));
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, AtlasFailure, testing::ValuesIn(failureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Good files ----

struct GoodCase {
    const char* name;
    int type;
    int bits;
    int width;
    int height;
    int descriptor;
    size_t trailingBytes;
};

void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

// Pixels that repeat in threes across row ends (run packets) and then all differ (raw packets).
Bytes mixedPixels(int width, int height, int bytesPerPixel) {
    Bytes pixels;
    const int count = width * height;
    for (int k = 0; k < count; ++k) {
        const int key = k < count / 2 ? k / 3 : k + 100;
        for (int b = 0; b < bytesPerPixel; ++b) {
            pixels.push_back(static_cast<unsigned char>(key * 29 + b * 71 + 5));
        }
    }
    return pixels;
}

class AtlasUpload : public testing::TestWithParam<GoodCase> {};

TEST_P(AtlasUpload, BecomesOneTextureWithTheFileRowsInOrder) {
    const GoodCase& c = GetParam();
    const int bytesPerPixel = c.bits / 8;
    const Bytes pixels = mixedPixels(c.width, c.height, bytesPerPixel);
    const Bytes body = c.type == 2 ? pixels : hosttest::rleBody(pixels, bytesPerPixel);
    HostSession session({.atlas = false});
    session.folder.writeAtlas(concat(tgaFile(c.type, c.width, c.height, c.bits, body, c.descriptor),
                                     Bytes(c.trailingBytes, 0xEE)));
    session.start();
    EXPECT_TRUE(hosttest::alerts().empty());
    EXPECT_TRUE(simhost::debugLines().empty());

    // The upload: everything after the last command handler is registered.
    std::vector<simhost::TraceCall> upload;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "XPLMRegisterCommandHandler") {
            upload.clear();
        } else {
            upload.push_back(call);
        }
    }
    ASSERT_EQ(upload.size(), 9u) << simhost::traceText();
    // The driver's limit and the simulator's alignment, read once, at start-up.
    EXPECT_EQ(upload[0].line(), "glGetIntegerv(GL_MAX_TEXTURE_SIZE) -> 16384");
    EXPECT_EQ(upload[1].line(), "glGetIntegerv(GL_UNPACK_ALIGNMENT) -> 4");
    // The name from the simulator's own range, bound through it: glGenTextures names can be the
    // simulator's, and glBindTexture leaves its cached binding stale.
    EXPECT_EQ(upload[2].line(), "XPLMGenerateTextureNumbers(1) -> 1001");
    EXPECT_EQ(upload[3].line(), "XPLMBindTexture2d(1001, 0)");
    // Rows of 3 x width bytes are read right only with an alignment of 1.
    EXPECT_EQ(upload[4].line(), "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)");
    const simhost::TraceCall& image = upload[5];
    ASSERT_EQ(image.name, "glTexImage2D");
    const std::vector<int64_t> expectedArgs = {
        GL_TEXTURE_2D,   0, bytesPerPixel, c.width, c.height, 0, c.bits == 24 ? GL_RGB : GL_RGBA,
        GL_UNSIGNED_BYTE};
    std::vector<int64_t> args;
    for (const simhost::TraceArg& a : image.args) {
        args.push_back(a.i);
    }
    EXPECT_EQ(args, expectedArgs) << image.line();
    EXPECT_EQ(image.bytes, hosttest::swapRedBlue(pixels, bytesPerPixel));
    // The simulator's own uploads inherit the alignment: it goes back at once.
    EXPECT_EQ(upload[6].line(), "glPixelStorei(GL_UNPACK_ALIGNMENT, 4)");
    EXPECT_EQ(upload[7].line(), "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
    EXPECT_EQ(upload[8].line(), "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)");

    // The atlas is ready: the next frame draws and binds it.
    const simhost::DrawRecords frame = session.frame();
    EXPECT_FALSE(frame.quads.empty());
    EXPECT_EQ(frame.texture, 1001u);
}

INSTANTIATE_TEST_SUITE_P(TypesAndDepths, AtlasUpload,
                         testing::Values(GoodCase{"Type2Bits24", 2, 24, 5, 3, 0, 0},
                                         GoodCase{"Type2Bits32", 2, 32, 5, 3, 0, 0},
                                         GoodCase{"Type10Bits24", 10, 24, 5, 3, 0, 0},
                                         GoodCase{"Type10Bits32", 10, 32, 7, 4, 0, 0},
                                         GoodCase{"TopLeftOrigin", 2, 24, 3, 2, 0x20, 0},
                                         GoodCase{"Type2TrailingBytes", 2, 32, 2, 2, 8, 26},
                                         GoodCase{"Type10TrailingBytes", 10, 24, 4, 4, 0, 9}),
                         [](const testing::TestParamInfo<GoodCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AtlasUpload, RunOfFourFillsATwoByTwoImage) {
    HostSession session({.atlas = false});
    session.folder.writeAtlas(tgaFile(10, 2, 2, 24, {0x83, 0x10, 0x20, 0x30}));
    session.start();
    const Bytes fourPixels = {0x30, 0x20, 0x10, 0x30, 0x20, 0x10,
                              0x30, 0x20, 0x10, 0x30, 0x20, 0x10};
    bool uploaded = false;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "glTexImage2D") {
            uploaded = true;
            EXPECT_EQ(call.bytes, fourPixels);
        }
    }
    EXPECT_TRUE(uploaded);
}

// ---- Where the file is looked for ----

int uploadedWidth() {
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "glTexImage2D") {
            return static_cast<int>(call.intArg(3));
        }
    }
    return 0;
}

TEST(AtlasPath, FallsBackToTheSimulatorsLowercaseFolder) {
    HostSession session({.atlas = false});
    session.folder.writeFile("Resources/plugins/Lumora.tga",
                             tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    session.start();
    EXPECT_TRUE(hosttest::alerts().empty());
    EXPECT_EQ(uploadedWidth(), 3);
}

TEST(AtlasPath, PrefersTheCapitalisedFolder) {
    HostSession session({.atlas = false});
    session.folder.writeFile("Resources/plugins/Lumora.tga",
                             tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    session.folder.writeAtlas(tgaFile(2, 4, 1, 24, hosttest::patternPixels(4, 1, 3)));
    session.start();
    EXPECT_EQ(uploadedWidth(), 4);
}

TEST(AtlasPath, ABrokenCapitalisedFileIsNotPassedOver) {
    HostSession session({.atlas = false});
    session.folder.writeFile("Resources/plugins/Lumora.tga",
                             tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    session.folder.writeAtlas(tgaHeader(2, 0, 1, 24));
    session.start();
    const auto alerts = hosttest::alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Invalid texture information");
    EXPECT_EQ(uploadedWidth(), 0);
}

// ---- Not a regular file ----

// Opens the write end of a FIFO while a test runs, so that a module blocked opening its read end
// goes on (and fails the test) instead of hanging it.
class FifoUnblocker {
public:
    explicit FifoUnblocker(std::filesystem::path fifo)
        : path(std::move(fifo)), thread([this] { run(); }) {}
    ~FifoUnblocker() {
        done = true;
        thread.join();
    }

private:
    void run() {
        while (!done) {
            const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (descriptor >= 0) {
                close(descriptor);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::filesystem::path path;
    std::atomic<bool> done{false};
    std::thread thread;
};

struct SpecialFileCase {
    const char* name;
    void (*make)(const std::filesystem::path& atlas);
};

void PrintTo(const SpecialFileCase& c, std::ostream* os) {
    *os << c.name;
}

// A FIFO once blocked the simulator's start-up for ever, a directory gave "Could not read file
// header" and a device was read as a file; each names no atlas.
const SpecialFileCase specialFileCases[] = {
    {"Fifo", [](const std::filesystem::path& atlas) { ASSERT_EQ(mkfifo(atlas.c_str(), 0600), 0); }},
    {"Directory",
     [](const std::filesystem::path& atlas) { std::filesystem::create_directory(atlas); }},
    {"Device",
     [](const std::filesystem::path& atlas) {
         std::filesystem::create_symlink("/dev/zero", atlas);
     }},
};

class AtlasNotARegularFile : public testing::TestWithParam<SpecialFileCase> {};

TEST_P(AtlasNotARegularFile, CannotBeOpenedAndIsNeverWaitedOn) {
    HostSession session({.atlas = false});
    const std::filesystem::path atlas = session.folder.root() / "Resources/Plugins/Lumora.tga";
    std::filesystem::create_directories(atlas.parent_path());
    GetParam().make(atlas);
    {
        const FifoUnblocker unblocker(atlas);
        EXPECT_EQ(session.start(), 1);
    }
    const auto alerts = hosttest::alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "ERROR");
    EXPECT_EQ(alerts[0].text, "Could not open texture file");
    EXPECT_EQ(simhost::debugLines(), std::vector<std::string>{failedToBind});
    EXPECT_EQ(uploadedWidth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Special, AtlasNotARegularFile, testing::ValuesIn(specialFileCases),
                         [](const testing::TestParamInfo<SpecialFileCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The simulator's folder ----

// The SDK does not promise the working folder; XPLMGetSystemPath names the simulator's.
class WorkingFolderElsewhere : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-cwd-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        elsewhere = pattern;
        std::filesystem::current_path(elsewhere);
    }
    void TearDown() override {
        std::filesystem::current_path(session.folder.root());
        std::filesystem::remove_all(elsewhere);
    }

    int systemPathCalls() const {
        int calls = 0;
        for (const simhost::TraceCall& call : simhost::trace()) {
            calls += call.name == "XPLMGetSystemPath";
        }
        return calls;
    }

    HostSession session{{.atlas = false}};
    std::filesystem::path elsewhere;
};

TEST_F(WorkingFolderElsewhere, TheAtlasIsFoundUnderTheSimulatorsFolder) {
    session.folder.writeAtlas(tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    session.start();
    EXPECT_TRUE(hosttest::alerts().empty());
    EXPECT_TRUE(simhost::debugLines().empty());
    EXPECT_EQ(uploadedWidth(), 3);
    EXPECT_EQ(systemPathCalls(), 1);
}

TEST_F(WorkingFolderElsewhere, TheSimulatorsLowercaseFolderToo) {
    session.folder.writeFile("Resources/plugins/Lumora.tga",
                             tgaFile(2, 5, 1, 24, hosttest::patternPixels(5, 1, 3)));
    session.start();
    EXPECT_EQ(uploadedWidth(), 5);
}

TEST_F(WorkingFolderElsewhere, AnAtlasInTheWorkingFolderComesFirst) {
    session.folder.writeAtlas(tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    std::filesystem::create_directories(elsewhere / "Resources/Plugins");
    std::ofstream(elsewhere / "Resources/Plugins/Lumora.tga", std::ios::binary) << std::string(
        reinterpret_cast<const char*>(tgaFile(2, 6, 1, 24, Bytes(18, 1)).data()), 18 + 18);
    session.start();
    EXPECT_EQ(uploadedWidth(), 6);
    EXPECT_EQ(systemPathCalls(), 0);
}

TEST_F(WorkingFolderElsewhere, NeitherFolderHoldsItAndTheReasonIsTheOpen) {
    session.start();
    const auto alerts = hosttest::alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Could not open texture file");
    EXPECT_EQ(simhost::debugLines(), std::vector<std::string>{failedToBind});
    EXPECT_EQ(systemPathCalls(), 1);
}

// A folder inside base whose path is exactly length characters long (no separator at its end).
std::filesystem::path folderOfLength(const std::filesystem::path& base, size_t length) {
    std::string path = base.string();
    while (path.size() < length) {
        const size_t left = length - path.size();
        // A separator and up to 200 characters, leaving none or at least two for the next.
        size_t name = std::min<size_t>(left - 1, 200);
        if (left - 1 - name == 1) {
            --name;
        }
        path += "/" + std::string(name, 'd');
    }
    std::filesystem::create_directories(path);
    return path;
}

// XPLMGetSystemPath writes into the 512 characters the SDK asks for: with its separator and
// terminator, a folder of up to 510 characters fits, and the atlas under the longest is found.
TEST_F(WorkingFolderElsewhere, TheLongestFolderTheBufferHoldsIsSearched) {
    const std::filesystem::path simulator = folderOfLength(session.folder.root(), 510);
    simhost::setSystemPath(simulator.string());
    const std::filesystem::path atlas = simulator / "Resources/Plugins/Lumora.tga";
    ASSERT_EQ(atlas.string().size(), 539u);
    session.folder.writeFile(std::filesystem::relative(atlas, session.folder.root()).string(),
                             tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    session.start();
    EXPECT_TRUE(hosttest::alerts().empty());
    EXPECT_EQ(uploadedWidth(), 3);
}

// A folder one character longer fills the buffer to its last byte with no terminator. The module
// reads no further than the buffer, so it cannot name the folder, and says it found no atlas.
TEST_F(WorkingFolderElsewhere, AFolderThatFillsTheWholeBufferIsReadNoFurther) {
    const std::filesystem::path simulator = folderOfLength(session.folder.root(), 511);
    simhost::setSystemPathFillingTheBuffer(simulator.string());
    session.folder.writeFile(
        std::filesystem::relative(simulator / "Resources/Plugins/Lumora.tga", session.folder.root())
            .string(),
        tgaFile(2, 3, 1, 24, hosttest::patternPixels(3, 1, 3)));
    EXPECT_EQ(session.start(), 1);
    const auto alerts = hosttest::alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Could not open texture file");
    EXPECT_EQ(simhost::debugLines(), std::vector<std::string>{failedToBind});
    EXPECT_EQ(uploadedWidth(), 0);
}

// ---- What the driver takes ----

// Mesa refuses a texture wider than GL_MAX_TEXTURE_SIZE and uploads nothing: once a white panel
// without a word, now refused through the atlas's alert and log line, from the header alone, so
// a huge atlas is never read (a file with no pixels at all tells the header's refusal from a
// read one). A driver that names no limit (0) is taken at its word and refuses nothing.
TEST(AtlasUpload, LargerThanTheDriverTakesIsRefusedFromTheHeader) {
    struct Case {
        int limit;
        int type, width, height;
        bool withPixels;
        bool refused;
    };
    const Case cases[] = {
        {4, 2, 5, 4, false, true},  {4, 10, 5, 4, false, true}, {4, 2, 4, 5, false, true},
        {4, 10, 4, 5, false, true}, {4, 2, 4, 4, true, false},  {4, 10, 4, 4, true, false},
        {0, 2, 5, 4, true, false},  {0, 10, 5, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << " x " << c.height
                                        << " at a limit of " << c.limit);
        HostSession session({.atlas = false});
        simhost::setMaxTextureSize(c.limit);
        const Bytes pixels = hosttest::patternPixels(c.width, c.height, 3);
        session.folder.writeAtlas(c.withPixels
                                      ? tgaFile(c.type, c.width, c.height, 24,
                                                c.type == 2 ? pixels : hosttest::rleBody(pixels, 3))
                                      : tgaHeader(c.type, c.width, c.height, 24));
        EXPECT_EQ(session.start(), 1);
        if (!c.refused) {
            EXPECT_TRUE(hosttest::alerts().empty());
            EXPECT_EQ(uploadedWidth(), c.width);
            continue;
        }
        const auto alerts = hosttest::alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "ERROR");
        EXPECT_EQ(alerts[0].text, "Texture too large for the graphics driver");
        EXPECT_EQ(simhost::debugLines(), std::vector<std::string>{failedToBind});
        for (const simhost::TraceCall& call : simhost::trace()) {
            EXPECT_NE(call.name, "glTexImage2D");
            EXPECT_NE(call.name, "XPLMGenerateTextureNumbers");
        }
        session.drawFrame();
        EXPECT_TRUE(simhost::trace().empty()) << simhost::traceText();
    }
}

// The simulator's own uploads inherit the unpack alignment: it goes back to what the simulator
// had, read once at start-up, not to OpenGL's default.
TEST(AtlasUpload, GivesTheSimulatorItsUnpackAlignmentBack) {
    HostSession session;
    simhost::setUnpackAlignment(8);
    session.start();
    std::vector<std::string> pixelStore;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "glPixelStorei" || call.name == "glGetIntegerv") {
            pixelStore.push_back(call.line());
        }
    }
    const std::vector<std::string> expected = {
        "glGetIntegerv(GL_MAX_TEXTURE_SIZE) -> 16384",
        "glGetIntegerv(GL_UNPACK_ALIGNMENT) -> 8",
        "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)",
        "glPixelStorei(GL_UNPACK_ALIGNMENT, 8)",
    };
    EXPECT_EQ(pixelStore, expected);
    EXPECT_EQ(simhost::unpackAlignment(), 8);
    // No frame reads state back from the driver.
    session.drawFrame();
    for (const simhost::TraceCall& call : simhost::trace()) {
        EXPECT_NE(call.name, "glGetIntegerv");
    }
}

} // namespace
