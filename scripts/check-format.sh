#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what clang-format 14 makes of it. Other
# versions lay out the same .clang-format differently, so they are refused rather than trusted.
set -euo pipefail
cd "$(dirname "$0")/.."
expected_major=14
formatter=""
for candidate in "clang-format-$expected_major" clang-format; do
    if command -v "$candidate" >/dev/null; then
        formatter=$candidate
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "format: clang-format $expected_major is not installed (scripts/install-deps.sh tools)" >&2
    exit 1
fi
version=$("$formatter" --version)
if ! [[ "$version" =~ version\ $expected_major\. ]]; then
    echo "format: expected clang-format $expected_major, found: $version" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' '*.hpp')
if [ "${#files[@]}" -eq 0 ]; then
    exit 0
fi
"$formatter" --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files clean (clang-format $expected_major)"
