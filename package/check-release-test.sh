#!/usr/bin/env bash
# Feeds check-release.sh zips with known faults and fails unless each is reported with the reason
# and exit status expected (and a sound zip's parts are not blamed). The Windows modules are
# stand-ins, so the Windows format checks must always complain about them, never stop silently.
# usage: check-release-test.sh LINUX_MODULE ATLAS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux_module=$(realpath "$1") atlas=$(realpath "$2")
if ! command -v i686-w64-mingw32-objdump >/dev/null ||
    ! command -v x86_64-w64-mingw32-objdump >/dev/null; then
    if [ "${CI:-}" = true ]; then
        echo "check-release-test: mingw-w64's objdump is missing, though CI installs it" >&2
        exit 1
    fi
    echo "check-release-test: mingw-w64's objdump is not installed; skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Lays out a zip's tree (layout, folder) with the entries the layout wants.
lay_out() {
    local plugins=$2/Resources/plugins
    mkdir -p "$plugins"
    cp "$atlas" "$plugins/Lumora.tga"
    if [ "$1" = fat ]; then
        mkdir -p "$plugins/Lumora/32" "$plugins/Lumora/64"
        echo "not a module" >"$plugins/Lumora/32/win.xpl"
        echo "not a module" >"$plugins/Lumora/64/win.xpl"
        cp "$linux_module" "$plugins/Lumora/64/lin.xpl"
        echo "guide" >"$plugins/Lumora/PILOTS-GUIDE.md"
    else
        echo "not a module" >"$plugins/Lumora.xpl"
        echo "guide" >"$plugins/Lumora-PILOTS-GUIDE.md"
    fi
}

# The faults, each a change to a laid-out tree (run in it).
keep() { :; }
add_case_twin() { touch Resources/plugins/lumora.tga; }
remove_atlas() { rm Resources/plugins/Lumora.tga; }
narrow_atlas() { printf '\0\2' | dd of=Resources/plugins/Lumora.tga bs=1 seek=12 conv=notrunc status=none; }
linux_as_single() { cp "$linux_module" Resources/plugins/Lumora.xpl; }
remove_single() { rm Resources/plugins/Lumora.xpl; }

# name | layout laid out | layout checked | change | exit status | in the report | not in it
cases="stand-in Windows modules|fat|fat|keep|1|32/win.xpl is 'unreadable by i686-w64-mingw32-objdump', want 'pei-i386'|lin.xpl
both Windows modules named|fat|fat|keep|1|64/win.xpl has the wrong import or export table|Lumora.tga
a case twin|fat|fat|add_case_twin|1|paths that differ only in case: resources/plugins/lumora.tga|
no atlas|fat|fat|remove_atlas|1|Lumora.tga is not a 1024 x 1024 TGA|
an atlas 512 wide|single|single|narrow_atlas|1|Lumora.tga is not a 1024 x 1024 TGA|
the Linux module as the single module|single|single|linux_as_single|1|Resources/plugins/Lumora.xpl is 'unreadable by i686-w64-mingw32-objdump'|
the single module missing|single|single|remove_single|1|< Resources/plugins/Lumora.xpl|Lumora.tga
the fat zip checked as single|fat|single|keep|1|> Resources/plugins/Lumora/64/lin.xpl|
an unknown layout|fat|both|keep|2|unknown layout 'both'|"

index=0
while IFS='|' read -r name laid checked change status present absent; do
    index=$((index + 1))
    tree=$work/$index
    lay_out "$laid" "$tree"
    (cd "$tree" && "$change")
    (cd "$tree" && find Resources | LC_ALL=C sort | zip -q -X -@ "$work/$index.zip")
    got_status=0
    report=$("$here/check-release.sh" "$checked" "$work/$index.zip" 2>&1) || got_status=$?
    problems=()
    [ "$got_status" = "$status" ] || problems+=("exit status $got_status, want $status")
    grep -qF -- "$present" <<<"$report" || problems+=("the report lacks \"$present\"")
    [ -z "$absent" ] || ! grep -qF -- "$absent" <<<"$report" ||
        problems+=("the report blames \"$absent\"")
    if [ "${#problems[@]}" -gt 0 ]; then
        printf 'check-release-test: %s: %s\n' "$name" "${problems[@]}" >&2
        printf '%s\n' "$report" >&2
        fail=1
    fi
done <<<"$cases"
[ "$fail" -eq 0 ] || exit 1
echo "check-release-test: $index cases reported as expected"
