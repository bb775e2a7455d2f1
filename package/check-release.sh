#!/usr/bin/env bash
# Checks a release zip for what a pilot receives: the zip is whole; exactly the expected entries,
# no two paths that differ only in case, each with its fixed mode; every file the one the build
# made (the checksums make-release writes beside the zip); each module built for its platform,
# loadable, exporting the five entry points and nothing else, importing only the allowed
# libraries, and stripped of its debug information; the atlas a whole 1024 x 1024 TGA the
# plug-in reads; the guide the repository's. Every problem is one "check-release:" line.
# usage: check-release.sh fat|single RELEASE.zip
#   fat     the zip for releases 10.20 and later: Lumora/32/win.xpl, 64/win.xpl and 64/lin.xpl
#   single  the zip for older 32-bit Windows releases: Lumora.xpl in the plug-ins folder
# The checksums are read from RELEASE.contents.sha256 beside the zip (sha256sum's format, one
# line per file by its path in the zip).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 2 ]; then
    echo "check-release: usage: check-release.sh fat|single RELEASE.zip" >&2
    exit 2
fi
layout=$1 zip=$2
checksums=${zip%.zip}.contents.sha256
fail=0
complain() { echo "check-release: $zip: $*" >&2; fail=1; }

# Each module: path in the zip, file format, objdump to read it with, SDK library it imports.
case $layout in
fat)
    expected='Resources/
Resources/plugins/
Resources/plugins/Lumora.tga
Resources/plugins/Lumora/
Resources/plugins/Lumora/32/
Resources/plugins/Lumora/32/win.xpl
Resources/plugins/Lumora/64/
Resources/plugins/Lumora/64/lin.xpl
Resources/plugins/Lumora/64/win.xpl
Resources/plugins/Lumora/PILOTS-GUIDE.md'
    modules='Resources/plugins/Lumora/32/win.xpl pei-i386 i686-w64-mingw32-objdump XPLM.dll
Resources/plugins/Lumora/64/win.xpl pei-x86-64 x86_64-w64-mingw32-objdump XPLM_64.dll
Resources/plugins/Lumora/64/lin.xpl elf64-x86-64 objdump -'
    guide=Resources/plugins/Lumora/PILOTS-GUIDE.md
    ;;
single)
    expected='Resources/
Resources/plugins/
Resources/plugins/Lumora-PILOTS-GUIDE.md
Resources/plugins/Lumora.tga
Resources/plugins/Lumora.xpl'
    modules='Resources/plugins/Lumora.xpl pei-i386 i686-w64-mingw32-objdump XPLM.dll'
    guide=Resources/plugins/Lumora-PILOTS-GUIDE.md
    ;;
*)
    echo "check-release: unknown layout '$layout'; usage: check-release.sh fat|single RELEASE.zip" >&2
    exit 2
    ;;
esac
atlas=Resources/plugins/Lumora.tga

if [ ! -f "$zip" ]; then
    complain "no such file"
    exit 1
fi
# A damaged entry (a bad CRC, data cut short) is named by unzip's own test.
if ! tested=$(unzip -tqq "$zip" 2>&1); then
    complain "the zip is damaged: $(tr '\n' ' ' <<<"$tested")"
fi

actual=$(unzip -Z1 "$zip" 2>/dev/null | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    complain "entries differ from the expected list:"
    diff <(echo "$expected") <(echo "$actual") >&2
fi
# A case-insensitive file system would merge these.
clashes=$(tr '[:upper:]' '[:lower:]' <<<"$actual" | sort | uniq -d)
[ -z "$clashes" ] || complain "paths that differ only in case: $clashes"

# The modes the release fixes: folders 755, modules 755, every other file 644, made on Unix.
while read -r mode _ system _ _ _ _ _ name; do
    case $name in
    */) want=drwxr-xr-x ;;
    *.xpl) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want" ] && [ "$system" = unx ] ||
        complain "$name has mode $mode ($system), want $want (unx)"
done < <(unzip -Z "$zip" 2>/dev/null | grep -E '^[-d]')

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -qq -o "$zip" -d "$unpacked" 2>/dev/null || complain "cannot unpack every entry"

# Each file is the one the build made.
if [ ! -f "$checksums" ]; then
    complain "no checksums at $checksums (make-release writes them beside the zip)"
else
    made=$(LC_ALL=C sort -k2 "$checksums")
    shipped=$(cd "$unpacked" && find Resources -type f | LC_ALL=C sort | xargs -r -d '\n' sha256sum)
    while read -r sum path; do
        build_sum=$(awk -v path="$path" '$2 == path {print $1}' <<<"$made")
        if [ -z "$build_sum" ]; then
            complain "$path is not among the files the build made ($(basename "$checksums"))"
        elif [ "$sum" != "$build_sum" ]; then
            complain "$path is not the file the build made (its checksum differs from" \
                "$(basename "$checksums"))"
        fi
    done <<<"$shipped"
    while read -r _ path; do
        [ -f "$unpacked/$path" ] || complain "$path, which the build made, is missing"
    done <<<"$made"
fi

tables=$here/../windows/check-module-tables.sh
entry_points="XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart XPluginStop "
sdk_functions=$(grep '^XPLM' "$here/../windows/xplm.def")
# What the Linux module may need: OpenGL and the C library, nothing of the compiler's.
linux_libraries="libGL.so.1 libc.so.6 libm.so.6"
while read -r path format objdump sdk; do
    file=$unpacked/$path
    [ -f "$file" ] || continue # missing: the entry list says so
    got=$("$objdump" -f "$file" 2>/dev/null | sed -n 's/.*file format //p')
    if [ "$got" != "$format" ]; then
        complain "$path is '${got:-unreadable by $objdump}', want '$format'"
        continue
    fi
    debug=$("$objdump" -h "$file" 2>/dev/null | awk '$2 ~ /^\.debug/ {print $2}' | tr '\n' ' ')
    [ -z "$debug" ] || complain "$path carries debug information (${debug% }): ship it stripped"
    if [ "$sdk" != - ]; then
        "$tables" "$objdump" "$file" "$sdk" >/dev/null 2>&1 ||
            complain "$path has the wrong import or export table"
        continue
    fi
    exports=$(nm -D --defined-only "$file" 2>/dev/null | awk '{print $NF}' | LC_ALL=C sort | tr '\n' ' ')
    [ "$exports" = "$entry_points" ] || complain "$path exports [$exports]"
    needed=$(objdump -p "$file" 2>/dev/null | awk '$1 == "NEEDED" {print $2}' | LC_ALL=C sort)
    extra=$(comm -23 <(echo "$needed") <(tr ' ' '\n' <<<"$linux_libraries" | LC_ALL=C sort) |
        tr '\n' ' ')
    [ -z "${extra// /}" ] ||
        complain "$path needs ${extra% }; a module may need only $linux_libraries"
    # Loaded as the simulator loads it: every library found and every symbol bound, but the
    # simulator's own functions, which only the simulator's process has.
    if ! loaded=$(ldd -r "$file" 2>&1); then
        complain "$path cannot be loaded: $(head -n1 <<<"$loaded" | tr -s ' \t' ' ')"
        continue
    fi
    unbound=$(sed -n 's/^undefined symbol: \([^ 	]*\).*/\1/p' <<<"$loaded" |
        grep -vxF -f <(echo "$sdk_functions") | tr '\n' ' ')
    missing=$(awk '/not found/ {print $1}' <<<"$loaded" | tr '\n' ' ')
    if [ -n "$missing$unbound" ]; then
        missing=${missing% } unbound=${unbound% }
        complain "$path does not load here:${missing:+ libraries not found: $missing}${unbound:+ symbols unbound: $unbound}"
    fi
done <<<"$modules"

# The atlas decodes whole: a TGA of type 2 or 10, 1024 x 1024 at 24 or 32 bits, whose pixels
# (every run and raw packet of type 10) cover the image exactly, read as the plug-in reads them.
if [ -f "$unpacked/$atlas" ]; then
    decoded=$(od -An -v -tu1 "$unpacked/$atlas" | awk '
        { for (i = 1; i <= NF; ++i) b[n++] = $i }
        END {
            if (n < 18) { print "a header of " n " bytes"; exit }
            prefix = b[0] b[1] b[3] b[4] b[5] b[6] b[7] b[8] b[9] b[10] b[11]
            if (prefix != "00000000000" || (b[2] != 2 && b[2] != 10)) { print "not a TGA of type 2 or 10"; exit }
            w = b[12] + 256 * b[13]; h = b[14] + 256 * b[15]; bits = b[16]
            if (w != 1024 || h != 1024 || (bits != 24 && bits != 32)) { print w " x " h " at " bits " bits"; exit }
            bpp = bits / 8; pixels = w * h
            if (b[2] == 2) {
                if (n - 18 < pixels * bpp) print "its pixels end after " n - 18 " of " pixels * bpp " bytes"
                else print "whole"
                exit
            }
            at = 18; stored = 0
            while (stored < pixels) {
                if (at >= n) { print "its packets end after " stored " of " pixels " pixels"; exit }
                head = b[at++]
                count = head < 128 ? head + 1 : head - 127
                size = head < 128 ? count * bpp : bpp
                if (at + size > n) { print "a packet is cut short after " stored " pixels"; exit }
                if (stored + count > pixels) { print "a packet stores past the last pixel"; exit }
                at += size; stored += count
            }
            print "whole"
        }')
    [ "$decoded" = whole ] ||
        complain "Lumora.tga is not a whole 1024 x 1024 TGA of type 2 or 10 at 24 or 32 bits: $decoded"
fi

if [ -f "$unpacked/$guide" ] && ! cmp -s "$unpacked/$guide" "$here/PILOTS-GUIDE.md"; then
    complain "$guide is not package/PILOTS-GUIDE.md ($(wc -c <"$unpacked/$guide") bytes, want" \
        "$(wc -c <"$here/PILOTS-GUIDE.md"))"
fi

[ "$fail" -eq 0 ] && echo "check-release: $zip: $(wc -l <<<"$actual") entries as the build made them"
exit "$fail"
