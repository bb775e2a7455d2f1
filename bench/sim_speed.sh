#!/usr/bin/env bash
# lumora-sim's speed on the runs people make, wall and CPU time (every thread, Mesa's included),
# against another build of it when one is given (say one built from an older commit: each runs
# its own build's module and atlas). The machine is shared, so the runs are interleaved: each
# round runs every case once with each previewer, in alternating order, and the medians over the
# rounds are printed.
# usage: bench/sim_speed.sh [ROUNDS] [OTHER_LUMORA_SIM]   (default 5 rounds; run from the checkout)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
this=$root/build/default/sim/lumora-sim
other=${2:-}
[ -x "$this" ] || { echo "sim_speed: build lumora-sim first ($this)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-bench-sim-speed-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A steady climb, every frame a panel with moving needles.
climb() { # seconds
    printf 'time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,sim/flightmodel/misc/h_ind\n'
    printf '0,0,0\n%s,160,%s\n' "$1" "$(($1 * 10))"
}
climb 20 >"$work/climb-20.csv"
climb 1000 >"$work/climb-1000.csv"

# name | arguments (@ is the run's own output folder)
cases="default flight: contact sheet and 23 pictures|--out-dir @
--at 12.5 --at 80|--at 12.5 --at 80 --out-dir @
--at 0 --out @/x.png|--at 0 --out @/x.png
--frames: 20 s at 10 a second (201 frames)|--profile $work/climb-20.csv --frames @/frames --out-dir @
climb of 1000 s at 10 fps, --at 1000|--profile $work/climb-1000.csv --fps 10 --at 1000 --out @/end.png"

# Appends "wall cpu" of one run to a file.
measure() { # previewer, arguments, file
    local out=$work/out
    rm -rf "$out"
    mkdir -p "$out"
    local arguments=${2//@/$out}
    local TIMEFORMAT='%R %U %S'
    # shellcheck disable=SC2086 # the arguments are words
    { time "$1" --quiet $arguments >/dev/null 2>&1; } 2>"$work/time" ||
        { echo "sim_speed: $1 --quiet $arguments failed" >&2; exit 1; }
    awk '{printf "%.2f %.2f\n", $1, $2 + $3}' "$work/time" >>"$3"
}
median() { # file, column
    sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {print v[int((NR + 1) / 2)]}'
}

previewers=("$this")
[ -z "$other" ] || previewers+=("$other")
for round in $(seq "$rounds"); do
    index=0
    while IFS='|' read -r _ arguments; do
        index=$((index + 1))
        order=("${previewers[@]}")
        # Alternate which previewer goes first.
        if [ $((round % 2)) -eq 0 ] && [ ${#order[@]} -eq 2 ]; then
            order=("${order[1]}" "${order[0]}")
        fi
        for previewer in "${order[@]}"; do
            [ "$previewer" = "$this" ] && who=this || who=other
            measure "$previewer" "$arguments" "$work/$index.$who"
        done
    done <<<"$cases"
done

echo "lumora-sim, median of $rounds rounds, seconds (wall / CPU)"
printf '%-48s %15s' case "this build"
[ -z "$other" ] || printf ' %15s %13s' "other build" "other / this"
printf '\n'
index=0
while IFS='|' read -r name _; do
    index=$((index + 1))
    wall=$(median "$work/$index.this" 1) cpu=$(median "$work/$index.this" 2)
    printf '%-48s %15s' "$name" "$wall / $cpu"
    if [ -n "$other" ]; then
        other_wall=$(median "$work/$index.other" 1) other_cpu=$(median "$work/$index.other" 2)
        printf ' %15s %13s' "$other_wall / $other_cpu" \
            "$(awk -v a="$other_wall" -v b="$wall" -v c="$other_cpu" -v d="$cpu" \
                'BEGIN {printf "%.1f / %.1f", a / b, c / d}')"
    fi
    printf '\n'
done <<<"$cases"
