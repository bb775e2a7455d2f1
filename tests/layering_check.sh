#!/usr/bin/env bash
# The plug-in's folders under plugin/ are layers that only point down: shell -> panel -> render
# -> atlas -> base -> xplm (the host's declarations). A file may include its own folder and lower
# ones, each by its path from the repository's root ("plugin/render/primitives.h"), and nothing
# above: what every layer reads (the process-wide records, the alert) lives in base.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A rank=([shell]=5 [panel]=4 [render]=3 [atlas]=2 [base]=1 [xplm]=0)

[ -d plugin ] || { echo "layering: the folder plugin/ is missing" >&2; exit 1; }
faults=0
# Every folder of the plug-in is built into the module, so each must be a layer the check knows.
for folder in plugin/*/; do
    layer=$(basename "$folder")
    if [ -z "${rank[$layer]+set}" ]; then
        echo "layering: plugin/$layer/ is no layer this check knows" >&2
        faults=$((faults + 1))
    fi
done

files=0
for layer in "${!rank[@]}"; do
    [ -d "plugin/$layer" ] || { echo "layering: the folder plugin/$layer/ is missing" >&2; exit 1; }
    while IFS= read -r file; do
        files=$((files + 1))
        while IFS= read -r included; do
            inside=${included#plugin/}
            target=${inside%%/*}
            if [ "${included%%/*}" = "$included" ]; then
                echo "$file: includes \"$included\", which names no folder" >&2
                faults=$((faults + 1))
            elif [ "$inside" = "$included" ] || [ -z "${rank[$target]+set}" ]; then
                echo "$file: includes \"$included\" from outside the plug-in" >&2
                faults=$((faults + 1))
            elif [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
                echo "$file: plugin/$layer/ includes \"$included\" from the higher layer plugin/$target/" >&2
                faults=$((faults + 1))
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done < <(find "plugin/$layer" -name '*.h' -o -name '*.cpp' | sort)
done

if [ "$files" -eq 0 ]; then
    echo "layering: no plug-in source found under $root/plugin" >&2
    exit 1
fi
if [ "$faults" -ne 0 ]; then
    echo "layering: $faults include(s) or folder(s) out of place" >&2
    exit 1
fi
echo "layering: $files files, every include points down"
