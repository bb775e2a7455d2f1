#!/usr/bin/env bash
# Redraws every committed picture of the panels from the current sources, for a change that means
# to alter what the panels look like: the golden pictures (tests/golden, through the
# sim_golden_regenerate target) and the README's pictures (docs/ga-panel.png, the default flight's
# climbing turn at 47 s; docs/glass-panel.png, its flight director at 88 s). It also draws the
# readability sheet into the build tree. Look at every picture before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
cmake --preset default >/dev/null
cmake --build "$build" --target Lumora lumora_atlas lumora-sim sim_golden_test
cmake --build "$build" --target sim_golden_regenerate
"$build/sim/lumora-sim" --quiet --at 47 --crop panel --out docs/ga-panel.png
"$build/sim/lumora-sim" --quiet --at 88 --crop panel --out docs/glass-panel.png
"$build/sim/lumora-sim" --quiet --profile sim/profiles/readability-sheet.csv --crop panel \
    --fps 4 --out-dir "$build/pictures/readability" --sheet "$build/pictures/readability-sheet.png"
echo "regenerate-pictures: wrote tests/golden/*.png and docs/*.png; look at them, and at"
echo "regenerate-pictures: $(pwd)/$build/pictures/readability-sheet.png, before committing"
