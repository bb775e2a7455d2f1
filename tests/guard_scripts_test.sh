#!/usr/bin/env bash
# The guards CI relies on must be able to fail: the layering check on an include that points up
# or leaves the plug-in and on a folder that is no layer, the format check on a clang-format of
# another version.
# usage: guard_scripts_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

expect_failure() { # description, expected message, command...
    local description=$1 expected=$2
    shift 2
    local output status=0
    output=$("$@" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || ! grep -qF -- "$expected" <<<"$output"; then
        printf 'guard_scripts_test: %s: expected a failure saying "%s"; got status %d:\n%s\n' \
            "$description" "$expected" "$status" "$output" >&2
        fail=1
    fi
}

# The plug-in's folders as they are pass; each fault below is planted in a copy of its own.
bash "$source_dir/tests/layering_check.sh" "$source_dir" >/dev/null
copy_plugin() { # case name
    rm -rf "$work/$1"
    mkdir -p "$work/$1"
    cp -r "$source_dir/plugin" "$work/$1/"
}
plant() { # case name, file, include line
    copy_plugin "$1"
    sed -i "1i #include \"$3\"" "$work/$1/$2"
}
plant up plugin/render/splash.cpp plugin/panel/panel_window.h
expect_failure "render including panel" \
    "plugin/render/ includes \"plugin/panel/panel_window.h\" from the higher layer plugin/panel/" \
    bash "$source_dir/tests/layering_check.sh" "$work/up"
# No header of the shell is read from below it, not even by the atlas reader.
plant shell plugin/atlas/tga_reader.cpp plugin/shell/commands.h
expect_failure "atlas including the shell" \
    "plugin/atlas/ includes \"plugin/shell/commands.h\" from the higher layer plugin/shell/" \
    bash "$source_dir/tests/layering_check.sh" "$work/shell"
plant sideways plugin/atlas/texture_upload.cpp plugin/render/atlas_regions.h
expect_failure "atlas including render" "from the higher layer plugin/render/" \
    bash "$source_dir/tests/layering_check.sh" "$work/sideways"
plant leaf plugin/base/truncate.h plugin/render/primitives.h
expect_failure "base including render" "from the higher layer plugin/render/" \
    bash "$source_dir/tests/layering_check.sh" "$work/leaf"
plant outside plugin/atlas/tga_reader.cpp host/trace.h
expect_failure "atlas including the test host" "from outside the plug-in" \
    bash "$source_dir/tests/layering_check.sh" "$work/outside"
plant unrooted plugin/render/splash.cpp panel_window.h
expect_failure "an include without its folder" "which names no folder" \
    bash "$source_dir/tests/layering_check.sh" "$work/unrooted"
plant stray plugin/shell/commands.cpp xplm/xplm_sdk.h
expect_failure "a layer named without plugin/" "from outside the plug-in" \
    bash "$source_dir/tests/layering_check.sh" "$work/stray"
copy_plugin unknown
mkdir "$work/unknown/plugin/extras"
expect_failure "a folder that is no layer" "plugin/extras/ is no layer this check knows" \
    bash "$source_dir/tests/layering_check.sh" "$work/unknown"

# A clang-format of another version is refused before it formats anything.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "Debian clang-format version 15.0.7"\n' >"$work/bin/clang-format-14"
chmod +x "$work/bin/clang-format-14"
expect_failure "clang-format 15" "expected clang-format 14, found" \
    env PATH="$work/bin:$PATH" bash "$source_dir/scripts/check-format.sh"

if [ "$fail" -ne 0 ]; then
    exit 1
fi
echo "guard scripts: the layering and format checks fail where they must"
