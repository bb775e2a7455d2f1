#!/usr/bin/env bash
# Builds the atlas reader's fuzzer (preset "fuzz", clang) and runs it for a bounded time.
# Fails on any finding; the input that caused it is left in <build>/fuzz-findings/.
# Usage: fuzz/run_fuzz.sh [SECONDS] (default 60). LUMORA_FUZZ_BUILD overrides the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${LUMORA_FUZZ_BUILD:-$root/build/fuzz}

cmake --preset fuzz -S "$root" -B "$build" -DLUMORA_WERROR="${LUMORA_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target lumora_tga_fuzzer

# The fuzzer adds what it finds to its first corpus folder: work on a copy of the seeds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus" "$work/corpus"
findings="$build/fuzz-findings"
mkdir -p "$findings"

# -max_len lets inputs pass the reader's buffer refills; -timeout catches an unbounded loop. The
# allocator refuses images above 64 MiB (the target's sanitizer options) and warns each time: those
# warnings are expected and left out of the log.
set +e
"$build/fuzz/lumora_tga_fuzzer" -max_total_time="$seconds" -max_len=140000 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 "$work/corpus" 2>&1 |
    grep -v 'AddressSanitizer failed to allocate'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    echo "fuzz: finding (status $status); the input is in $findings/" >&2
    exit 1
fi
echo "fuzz: no finding in ${seconds}s"
