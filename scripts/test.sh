#!/usr/bin/env bash
# Everything CI checks, in one command: installs the packages it needs (run as root), checks the
# formatting, builds and tests the plug-in and its tools, builds the benchmarks (without running
# them), repeats the tests under the address and undefined-behaviour sanitizers, fuzzes the atlas
# reader for a minute, proves the Windows modules under Wine against the Linux module and builds
# the release zips (and again in another folder, to prove them byte for byte reproducible). Every
# build it makes, the cross builds included, treats a compiler warning as an error.
set -euo pipefail
export LUMORA_WERROR=ON
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Each step says how far into the run it starts.
step() { printf '\n==== %s (at %d min %02d s)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

step "packages"
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/install-deps.sh core tools windows
else
    echo "test: not root, so no packages are installed; the run needs those of scripts/install-deps.sh" >&2
fi

step "format"
bash scripts/check-format.sh

step "build (Linux x86-64)"
cmake --preset default -DLUMORA_WERROR=ON -DLUMORA_BENCHMARKS=OFF
cmake --build --preset default

step "tests (Linux x86-64)"
ctest --preset default

# After the tests, which report a fault of the module more plainly than the fair floor's writer,
# which runs it at build time.
step "benchmarks (built, not run)"
cmake --preset default -DLUMORA_WERROR=ON -DLUMORA_BENCHMARKS=ON
cmake --build --preset default

step "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan -DLUMORA_WERROR=ON
cmake --build --preset asan
ctest --preset asan

step "fuzzing the atlas reader"
bash fuzz/run_fuzz.sh 60

step "Windows modules under Wine"
bash windows/prove-under-wine.sh

step "release package"
bash package/make-release.sh --check-reproducible
printf '\ntest: every step passed in %d min %02d s\n' $((SECONDS / 60)) $((SECONDS % 60))
