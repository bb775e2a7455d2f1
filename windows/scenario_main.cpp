// lumora-scenarios MODULE WORK_DIRECTORY OUTPUT_DIRECTORY [SHIPPED_ATLAS]
// Runs the fixed scenarios against one Lumora module and writes one trace file per scenario.
#include "windows/scenarios.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: lumora-scenarios MODULE WORK_DIRECTORY OUTPUT_DIRECTORY "
                             "[SHIPPED_ATLAS]\n");
        return 2;
    }
    const int failures =
        scenarios::runAllScenarios(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (failures != 0) {
        std::fprintf(stderr, "lumora-scenarios: %d scenario(s) could not run\n", failures);
        return 1;
    }
    std::printf("lumora-scenarios: traces of %s written to %s\n", argv[1], argv[3]);
    return 0;
}
