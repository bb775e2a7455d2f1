#!/usr/bin/env bash
# Feeds check-release.sh faulty copies of a real release and fails unless each fault is refused
# with its exit status and a check-release: line naming it (and the sound zips pass). Each faulty
# zip is checked twice where it can be: against the checksums the build wrote, and against
# checksums made afresh from the faulty files, as if the build itself had made them, so that the
# checks of content (imports, debug information, the atlas's packets, the guide) are proved on
# their own and not only through the checksums.
# usage: [LUMORA_SHOW_REPORTS=1] check-release-test.sh RELEASE_DIRECTORY BUILD_ROOT (the variable
# prints every report)
#   RELEASE_DIRECTORY  make-release's output: both zips and their .contents.sha256 files
#   BUILD_ROOT         make-release's build trees, for the modules as built, before stripping
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
release=$(cd "$1" && pwd) build_root=$(cd "$2" && pwd)
version=$(sed -n 's/^project(Lumora VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
fat_zip=$release/lumora-$version.zip
single_zip=$release/lumora-$version-before-10.20-win32.zip
module=xplane/Resources/Plugins/Lumora.xpl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/pack-release.sh"
fail=0

# A module built with the sanitizers, as the asan preset builds one: it needs their libraries and
# the C++ library.
cat >"$work/sanitized.cpp" <<'SOURCE'
#include <string>
#define ENTRY extern "C" __attribute__((visibility("default")))
static std::string name = "Lumora";
ENTRY int XPluginStart(char* n, char*, char*) { return static_cast<int>(name.copy(n, 6)); }
ENTRY void XPluginStop() {}
ENTRY int XPluginEnable() { return 1; }
ENTRY void XPluginDisable() {}
ENTRY void XPluginReceiveMessage(int, int, void*) {}
SOURCE
c++ -shared -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -fsanitize=address,undefined -o "$work/sanitized.xpl" \
    "$work/sanitized.cpp"
strip --strip-debug "$work/sanitized.xpl"
# A module that calls a function neither the simulator nor any library it needs defines.
cat >"$work/unbound.c" <<'SOURCE'
#include <stdio.h>
#define ENTRY __attribute__((visibility("default")))
void lumoraNowhere(void);
ENTRY int XPluginStart(char* n, char* s, char* d) { lumoraNowhere(); return puts(n) + (s != d); }
ENTRY void XPluginStop(void) {}
ENTRY int XPluginEnable(void) { return 1; }
ENTRY void XPluginDisable(void) {}
ENTRY void XPluginReceiveMessage(int f, int m, void* p) { (void)f, (void)m, (void)p; }
SOURCE
cc -shared -fPIC -fvisibility=hidden -o "$work/unbound.xpl" "$work/unbound.c"

# The byte at offset in file, made its complement.
flip() { # file offset
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "\\$(printf '%03o' $((255 - byte)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# The middle of a module's code.
code_middle() { # objdump file
    local size offset
    read -r size offset < <("$1" -h "$2" | awk '$2 == ".text" {print $3, $6}')
    echo $((0x$offset + 0x$size / 2))
}

# The faults, each a change to an unpacked release (run in its folder).
keep() { :; }
flip_linux_code() {
    flip Resources/plugins/Lumora/64/lin.xpl \
        "$(code_middle objdump Resources/plugins/Lumora/64/lin.xpl)"
}
flip_win64_code() {
    flip Resources/plugins/Lumora/64/win.xpl \
        "$(code_middle x86_64-w64-mingw32-objdump Resources/plugins/Lumora/64/win.xpl)"
}
change_last_win32_byte() {
    local file=Resources/plugins/Lumora/32/win.xpl
    flip "$file" $(($(stat -c %s "$file") - 1))
}
cut_atlas_to_100() { truncate -s 100 Resources/plugins/Lumora.tga; }
cut_atlas_to_18() { truncate -s 18 Resources/plugins/Lumora.tga; }
flip_atlas_body() { flip Resources/plugins/Lumora.tga 200000; }
narrow_atlas() { printf '\0\2' | dd of=Resources/plugins/Lumora.tga bs=1 seek=12 conv=notrunc status=none; }
remove_atlas() { rm Resources/plugins/Lumora.tga; }
sanitized_linux() { cp "$work/sanitized.xpl" Resources/plugins/Lumora/64/lin.xpl; }
unbound_linux() { cp "$work/unbound.xpl" Resources/plugins/Lumora/64/lin.xpl; }
unstripped_linux() { cp "$build_root/default/$module" Resources/plugins/Lumora/64/lin.xpl; }
unstripped_win32() { cp "$build_root/win32/$module" Resources/plugins/Lumora/32/win.xpl; }
empty_guide() { : >Resources/plugins/Lumora/PILOTS-GUIDE.md; }
binary_guide() { head -c 4096 Resources/plugins/Lumora/64/lin.xpl >Resources/plugins/Lumora/PILOTS-GUIDE.md; }
case_twin() { touch Resources/plugins/lumora.tga; }
linux_as_single() { cp "$build_root/default/$module" Resources/plugins/Lumora.xpl && strip --strip-debug Resources/plugins/Lumora.xpl; }
remove_single() { rm Resources/plugins/Lumora.xpl; }

# Faults of the zip itself, applied after packing (run in the work folder, given the zip).
no_zip_fault() { :; }
guide_mode_755() { set_mode 755 Resources/plugins/Lumora/PILOTS-GUIDE.md "$1"; }
module_mode_777() { set_mode 777 Resources/plugins/Lumora/64/lin.xpl "$1"; }
set_mode() { # mode entry zip: the entry packed again with that mode
    chmod "$1" "$tree/$2"
    (cd "$tree" && TZ=UTC zip -q -X "$3" "$2")
}
# A byte inside the atlas's compressed data.
bad_crc() {
    local at
    at=$(grep -obUaF 'Resources/plugins/Lumora.tga' "$1" | head -n1 | cut -d: -f1)
    flip "$1" $((at + 5000))
}
drop_checksums() { rm "${1%.zip}.contents.sha256"; }

# name | zip | layout checked | fault in the files | fault in the zip | status | the line that
# names it, against the build's checksums | the line against fresh checksums ("-": none, the
# checksums alone tell it; "=": the same line)
cases="the sound fat zip|fat|fat|keep|no_zip_fault|0|entries as the build made them|=
the sound single zip|single|single|keep|no_zip_fault|0|entries as the build made them|=
a byte flipped in the code of lin.xpl|fat|fat|flip_linux_code|no_zip_fault|1|Resources/plugins/Lumora/64/lin.xpl is not the file the build made|-
a byte flipped in the code of 64/win.xpl|fat|fat|flip_win64_code|no_zip_fault|1|Resources/plugins/Lumora/64/win.xpl is not the file the build made|-
the last byte of 32/win.xpl changed|fat|fat|change_last_win32_byte|no_zip_fault|1|Resources/plugins/Lumora/32/win.xpl is not the file the build made|-
the atlas cut to 100 bytes|fat|fat|cut_atlas_to_100|no_zip_fault|1|Resources/plugins/Lumora.tga is not the file the build made|Lumora.tga is not a whole 1024 x 1024 TGA of type 2 or 10 at 24 or 32 bits: a packet is cut short
the atlas cut to its 18-byte header|single|single|cut_atlas_to_18|no_zip_fault|1|Resources/plugins/Lumora.tga is not the file the build made|Lumora.tga is not a whole 1024 x 1024 TGA of type 2 or 10 at 24 or 32 bits: its packets end after 0 of 1048576 pixels
a byte flipped in the atlas's pixels|fat|fat|flip_atlas_body|no_zip_fault|1|Resources/plugins/Lumora.tga is not the file the build made|-
an atlas 512 wide|single|single|narrow_atlas|no_zip_fault|1|Resources/plugins/Lumora.tga is not the file the build made|Lumora.tga is not a whole 1024 x 1024 TGA of type 2 or 10 at 24 or 32 bits: 512 x 1024 at 32 bits
no atlas|fat|fat|remove_atlas|no_zip_fault|1|< Resources/plugins/Lumora.tga|=
a module built with the sanitizers|fat|fat|sanitized_linux|no_zip_fault|1|Resources/plugins/Lumora/64/lin.xpl is not the file the build made|Resources/plugins/Lumora/64/lin.xpl needs libasan.so.8 libgcc_s.so.1 libstdc++.so.6 libubsan.so.1; a module may need only libGL.so.1 libc.so.6 libm.so.6
a module calling a function no one defines|fat|fat|unbound_linux|no_zip_fault|1|Resources/plugins/Lumora/64/lin.xpl is not the file the build made|Resources/plugins/Lumora/64/lin.xpl does not load here: symbols unbound: lumoraNowhere
the Linux module unstripped|fat|fat|unstripped_linux|no_zip_fault|1|Resources/plugins/Lumora/64/lin.xpl is not the file the build made|Resources/plugins/Lumora/64/lin.xpl carries debug information (.debug_aranges .debug_info
the 32-bit Windows module unstripped|fat|fat|unstripped_win32|no_zip_fault|1|Resources/plugins/Lumora/32/win.xpl is not the file the build made|Resources/plugins/Lumora/32/win.xpl carries debug information
an empty guide|fat|fat|empty_guide|no_zip_fault|1|Resources/plugins/Lumora/PILOTS-GUIDE.md is not the file the build made|Resources/plugins/Lumora/PILOTS-GUIDE.md is not package/PILOTS-GUIDE.md (0 bytes
a binary guide|fat|fat|binary_guide|no_zip_fault|1|Resources/plugins/Lumora/PILOTS-GUIDE.md is not the file the build made|Resources/plugins/Lumora/PILOTS-GUIDE.md is not package/PILOTS-GUIDE.md (4096 bytes
the guide with mode 0755|fat|fat|keep|guide_mode_755|1|Resources/plugins/Lumora/PILOTS-GUIDE.md has mode -rwxr-xr-x (unx), want -rw-r--r-- (unx)|=
a module with mode 0777|fat|fat|keep|module_mode_777|1|Resources/plugins/Lumora/64/lin.xpl has mode -rwxrwxrwx (unx), want -rwxr-xr-x (unx)|=
a zip with a bad CRC|fat|fat|keep|bad_crc|1|the zip is damaged: |=
no checksums beside the zip|single|single|keep|drop_checksums|1|no checksums at|-
a case twin|fat|fat|case_twin|no_zip_fault|1|paths that differ only in case: resources/plugins/lumora.tga|=
the Linux module as the single module|single|single|linux_as_single|no_zip_fault|1|Resources/plugins/Lumora.xpl is 'unreadable by i686-w64-mingw32-objdump', want 'pei-i386'|=
the single module missing|single|single|remove_single|no_zip_fault|1|< Resources/plugins/Lumora.xpl|=
the fat zip checked as single|fat|single|keep|no_zip_fault|1|> Resources/plugins/Lumora/64/lin.xpl|=
an unknown layout|fat|both|keep|no_zip_fault|2|unknown layout 'both'|="

# Runs the checker on a zip and holds its report to the expected status and line.
expect() { # name, layout checked, zip, status, line
    local got=0 report
    report=$("$here/check-release.sh" "$2" "$3" 2>&1) || got=$?
    local problems=()
    [ "$got" = "$4" ] || problems+=("exit status $got, want $4")
    grep -qF -- "$5" <<<"$report" || problems+=("the report lacks \"$5\"")
    # Every line of a refusal is the checker's (the entry list's diff follows its own line).
    if [ "$4" != 0 ] && grep -vqE '^(check-release: |[<>] |[0-9]+[acd][0-9]+|---)' <<<"$report"; then
        problems+=("a line that is not check-release's")
    fi
    if [ "${#problems[@]}" -gt 0 ]; then
        printf 'check-release-test: %s: %s\n' "$1" "${problems[@]}" >&2
        printf '%s\n' "$report" >&2
        fail=1
    fi
}

index=0
while IFS='|' read -r name source checked change zip_change status line fresh_line; do
    index=$((index + 1))
    tree=$work/$index
    [ "$source" = fat ] && from=$fat_zip || from=$single_zip
    mkdir -p "$tree"
    unzip -qq "$from" -d "$tree"
    (cd "$tree" && "$change")
    zip=$work/$index.zip
    for sums in build fresh; do
        [ "$sums" = build ] || [ "$fresh_line" != - ] || continue
        [ "$sums" = fresh ] && [ "$fresh_line" != = ] && line=$fresh_line
        pack "$tree" "$zip"
        [ "$sums" = fresh ] || cp "${from%.zip}.contents.sha256" "${zip%.zip}.contents.sha256"
        "$zip_change" "$zip"
        expect "$name (the ${sums} checksums)" "$checked" "$zip" "$status" "$line"
        if [ -n "${LUMORA_SHOW_REPORTS:-}" ]; then
            echo "== $name (the $sums checksums)"
            "$here/check-release.sh" "$checked" "$zip" 2>&1 || true
        fi
    done
done <<<"$cases"
[ "$fail" -eq 0 ] || exit 1
echo "check-release-test: $index faulty and sound zips reported as expected"
