// Replays files through the fuzz target without the fuzzer, to debug a finding under a debugger
// or to check a corpus: tga_replay FILE_OR_DIRECTORY...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// main hands each argument, or each entry of a directory, to replayFile, which reads the whole
// file into memory and calls the fuzz target in this process. The target's return value is
// dropped, so the exit status tells only whether files opened: 0 if they did, 1 if one did not, 2
// without arguments.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool replayFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tga_replay: cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::printf("ok %s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tga_replay FILE_OR_DIRECTORY...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                // replayFile stands before && so that it still runs after an earlier file failed.
                ok = replayFile(entry.path()) && ok;
            }
        } else {
            ok = replayFile(path) && ok;
        }
    }
    return ok ? 0 : 1;
}
