#!/usr/bin/env bash
# Builds the plug-in, its atlas and lumora-sim, then plays the default flight headless, draws the
# readability sheet and says where the pictures are. Extra arguments go to lumora-sim (for
# example --window) and skip the readability sheet.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/install-deps.sh core
    echo "demo: packages ready in $SECONDS s"
else
    echo "demo: not root, so no packages are installed; the build needs those of scripts/install-deps.sh core" >&2
fi
build=build/default
cmake --preset default >/dev/null
cmake --build "$build" --target Lumora lumora_atlas lumora-sim
pictures="$build/pictures"
"$build/sim/lumora-sim" --out-dir "$pictures" "$@"
if [ "$#" -eq 0 ]; then
    # Both panels at 0.6, 1.0 and 2.0, by day and night, opaque and see-through, at full size.
    "$build/sim/lumora-sim" --quiet --profile sim/profiles/readability-sheet.csv --crop panel \
        --fps 4 --out-dir "$pictures/readability" --sheet "$pictures/readability-sheet.png"
    echo "demo: the default flight's pictures are in $(pwd)/$pictures"
    echo "demo: start with $(pwd)/$pictures/contact-sheet.png"
    echo "demo: both panels at every size, day and night: $(pwd)/$pictures/readability-sheet.png"
fi
