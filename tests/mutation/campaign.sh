#!/usr/bin/env bash
# The mutation campaign: plants each fault of tests/mutation/mutants.txt alone into a copy of the
# tree, rebuilds the copy, runs the host and unit tests (tests/) and, for a fault they miss, the
# whole default suite; then puts the file back. A fault no test fails "survives": either it cannot
# change any output (the mutant file says why, on an "equivalent:" line) or it is a gap in the
# tests.
#
#   bash tests/mutation/campaign.sh [--only ID[,ID...]] [--check] [--list] [--no-suite]
#                                   [--preset default|asan] [--jobs N]
#
#   --only      run only these mutants (IDs as in mutants.txt)
#   --check     only check that every mutant applies (its text occurs exactly once) and exit
#   --list      print the mutants as a table and exit
#   --no-suite  do not run the whole suite for faults the host and unit tests miss
#   --preset    the build to plant into (asan: the sanitizers catch faults that only corrupt memory)
#   --jobs      build and test jobs (default 6)
#
# The worktree's own files are never touched: the copy lives in build/mutation/<preset>/tree, is
# refreshed from the worktree (tracked and untracked files, as they are) at every start, and the
# planted file is put back on every way out, an interrupt included. Results go to
# build/mutation/<preset>/results.tsv, one line per mutant.
set -uo pipefail
shopt -u patsub_replacement 2>/dev/null || true

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mutants_file="$here/mutants.txt"

only=""
check_only=false
list_only=false
run_suite=true
preset=default
jobs=6
while (($# > 0)); do
    case "$1" in
    --only) only=",$2,"; shift 2 ;;
    --check) check_only=true; shift ;;
    --list) list_only=true; shift ;;
    --no-suite) run_suite=false; shift ;;
    --preset) preset="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "campaign.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

# ---- the mutant file ----------------------------------------------------------------------------
# A mutant:
#   == ID path/in/the/tree | what the fault is
#   - original text (one or more lines; must occur exactly once in the file)
#   + replacement text (one or more lines; a lone "+" replaces with nothing)
#   equivalent: why it cannot change any output (only where that is the judgement)
# Lines starting with "#" and blank lines between mutants are comments.

ids=() files=() descriptions=() originals=() replacements=() equivalents=()

append_line() { # variable, line; the variable holds \x01 until its first line
    if [[ "${!1}" == $'\x01' ]]; then
        printf -v "$1" '%s' "$2"
    else
        printf -v "$1" '%s\n%s' "${!1}" "$2"
    fi
}

finish_mutant() {
    [[ -z "$current_id" ]] && return
    if [[ "$current_original" == $'\x01' ]]; then
        echo "campaign.sh: mutant $current_id has no original text" >&2
        exit 2
    fi
    [[ "$current_replacement" == $'\x01' ]] && current_replacement=""
    ids+=("$current_id")
    files+=("$current_file")
    descriptions+=("$current_description")
    originals+=("$current_original")
    replacements+=("$current_replacement")
    equivalents+=("$current_equivalent")
    current_id=""
}

current_id=""
while IFS= read -r line || [[ -n "$line" ]]; do
    case "$line" in
    "== "*)
        finish_mutant
        header="${line#== }"
        current_id="${header%% *}"
        rest="${header#* }"
        current_file="${rest%% | *}"
        current_description="${rest#* | }"
        current_original=$'\x01'
        current_replacement=$'\x01'
        current_equivalent=""
        ;;
    "- "*) append_line current_original "${line#- }" ;;
    "-") append_line current_original "" ;;
    "+ "*) append_line current_replacement "${line#+ }" ;;
    "+") append_line current_replacement "" ;;
    "equivalent: "*) current_equivalent="${line#equivalent: }" ;;
    "#"* | "") ;;
    *)
        echo "campaign.sh: cannot read this line of mutants.txt: $line" >&2
        exit 2
        ;;
    esac
done <"$mutants_file"
finish_mutant

selected() { [[ -z "$only" || "$only" == *",$1,"* ]]; }

if $list_only; then
    printf '%s\t%s\t%s\n' id file fault
    for i in "${!ids[@]}"; do
        selected "${ids[$i]}" && printf '%s\t%s\t%s\n' "${ids[$i]}" "${files[$i]}" "${descriptions[$i]}"
    done
    exit 0
fi

occurrences() { # text, needle
    local haystack="$1" count=0
    while [[ "$haystack" == *"$2"* ]]; do
        haystack="${haystack#*"$2"}"
        count=$((count + 1))
    done
    echo "$count"
}

read_whole() { # variable, file: every byte, trailing newlines included
    IFS= read -r -d '' "$1" <"$2" || true
}

# ---- the copy -----------------------------------------------------------------------------------
work="$root/build/mutation/$preset"
tree="$work/tree"
results="$work/results.tsv"
logs="$work/logs"

source_of() { if $check_only; then echo "$root/$1"; else echo "$tree/$1"; fi; }

refresh_copy() {
    mkdir -p "$tree" "$logs"
    find "$tree" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
    # Modification times come along, so the copy's build redoes only what changed.
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - -cf -) | tar -xf - -C "$tree"
    # A file planted when a run was killed outright may have left objects built from the fault.
    for file in "${files[@]}"; do
        [[ -f "$tree/$file" ]] && touch "$tree/$file"
    done
}

planted_file=""
planted_backup=""
put_back() {
    if [[ -n "$planted_file" ]]; then
        # A fresh modification time, so the next build compiles the original again.
        cat "$planted_backup" >"$planted_file"
        rm -f "$planted_backup"
        planted_file=""
    fi
}
# Builds and tests run as their own process group, waited for in the background, so that a signal
# reaches this script at once: it stops the whole group, puts the file back and exits.
child=""
run() { # command...
    set -m
    "$@" </dev/null &
    child=$!
    set +m
    local status=0
    wait "$child" || status=$?
    child=""
    return "$status"
}
on_signal() { # exit status
    if [[ -n "$child" ]]; then
        kill -TERM -- "-$child" 2>/dev/null
        wait "$child" 2>/dev/null
    fi
    put_back
    exit "$1"
}
trap put_back EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

# Plants mutant i into its file (in the copy, or only checks the worktree's with --check). Returns
# 1 with the reason in plant_error when its text does not occur exactly once.
plant_error=""
plant() {
    local i=$1 path content count
    path="$(source_of "${files[$i]}")"
    if [[ ! -f "$path" ]]; then
        plant_error="no such file ${files[$i]}"
        return 1
    fi
    read_whole content "$path"
    count=$(occurrences "$content" "${originals[$i]}")
    if [[ "$count" != 1 ]]; then
        plant_error="its text occurs $count times in ${files[$i]}"
        return 1
    fi
    $check_only && return 0
    planted_backup="$work/planted.orig"
    cp "$path" "$planted_backup"
    planted_file="$path"
    printf '%s' "${content/"${originals[$i]}"/"${replacements[$i]}"}" >"$path"
}

if $check_only; then
    bad=0
    for i in "${!ids[@]}"; do
        selected "${ids[$i]}" || continue
        if ! plant "$i"; then
            echo "${ids[$i]}: $plant_error"
            bad=$((bad + 1))
        fi
    done
    seen=$(printf '%s\n' "${ids[@]}" | sort | uniq -d)
    if [[ -n "$seen" ]]; then
        echo "mutant ids used twice: $seen"
        bad=$((bad + 1))
    fi
    echo "${#ids[@]} mutants, $bad that do not apply"
    ((bad == 0))
    exit
fi

# ---- build and test -----------------------------------------------------------------------------
build_dir="$tree/build/$preset"

build() { # target (empty: everything), log
    local target=()
    [[ -n "$1" ]] && target=(--target "$1")
    run cmake --build "$build_dir" -j "$jobs" "${target[@]}" >"$2" 2>&1
}

# Runs tests; on failure returns 1 with the failed ones' names (at most three) in failed.
export CI=true
run_tests() { # ctest arguments..., log is the last
    local log="${*: -1}"
    local args=("${@:1:$#-1}")
    if run ctest "${args[@]}" -j "$jobs" --timeout 180 --stop-on-failure --output-on-failure \
        >"$log" 2>&1; then
        return 0
    fi
    failed=$(sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' |
        sed -E 's/^\s+[0-9]+ - //; s/ +# GetParam.*$//; s/ \(.*$//' | head -3 | paste -sd ' ' -)
    failed="${failed:-see $log}"
    return 1
}

if [[ "$preset" == asan ]]; then
    # As the asan build and test presets set it: fontconfig's static data is forgiven.
    export LSAN_OPTIONS="suppressions=$tree/cmake/lsan.supp:print_suppressions=0:use_tls=0"
fi

fast_tests=(--test-dir "$build_dir/tests")
suite_tests=(--test-dir "$build_dir")

refresh_copy
echo "configuring and building the copy in $tree ..."
(cd "$tree" && cmake --preset "$preset" >"$logs/configure.log" 2>&1) ||
    { echo "the copy does not configure: $logs/configure.log" >&2; exit 1; }
build "" "$logs/baseline-build.log" || { echo "the copy does not build: $logs/baseline-build.log" >&2; exit 1; }
if ! run_tests "${fast_tests[@]}" "$logs/baseline-fast.log"; then
    echo "the host and unit tests fail without any fault: $failed" >&2
    exit 1
fi
echo "baseline passes"

# Sets outcome and failed for mutant i, and counts it.
try_mutant() {
    local i=$1
    if ! plant "$i"; then
        outcome="not-applied" failed="$plant_error"
        not_applied=$((not_applied + 1))
        return
    fi
    if ! build Lumora "$log.module"; then
        outcome="stillborn" failed="the module does not build: $log.module"
        stillborn=$((stillborn + 1))
        return
    fi
    # A test that evaluates the planted code at compile time fails here.
    if ! build tests/all "$log"; then
        outcome="killed" failed="a test does not compile: $log"
        killed=$((killed + 1))
        return
    fi
    if ! run_tests "${fast_tests[@]}" "$log"; then
        outcome="killed"
        killed=$((killed + 1))
        return
    fi
    if $run_suite; then
        if ! build "" "$log.suite"; then
            # Only a build step that runs the module can fail here: the tests above built.
            outcome="killed-by-suite" failed="a build step fails: $log.suite"
            killed_by_suite=$((killed_by_suite + 1))
            return
        fi
        if ! run_tests "${suite_tests[@]}" "$log.suite"; then
            outcome="killed-by-suite"
            killed_by_suite=$((killed_by_suite + 1))
            return
        fi
    fi
    failed=""
    if [[ -n "${equivalents[$i]}" ]]; then
        outcome="equivalent"
        equivalent=$((equivalent + 1))
    else
        outcome="SURVIVED"
        survived=$((survived + 1))
        gaps+=("${ids[$i]} ${files[$i]}: ${descriptions[$i]}")
    fi
}

printf 'id\toutcome\tfailed tests\tfile\tfault\n' >"$results"
killed=0 killed_by_suite=0 survived=0 equivalent=0 not_applied=0 stillborn=0 total=0
gaps=()
for i in "${!ids[@]}"; do
    id="${ids[$i]}"
    selected "$id" || continue
    total=$((total + 1))
    log="$logs/$id.log"
    outcome="" failed=""
    try_mutant "$i"
    put_back
    if [[ -n "${equivalents[$i]}" && "$outcome" == killed* ]]; then
        outcome="$outcome (judged equivalent!)"
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$id" "$outcome" "$failed" "${files[$i]}" "${descriptions[$i]}" \
        >>"$results"
    printf '%-5s %-16s %s\n' "$id" "$outcome" "$failed"
done

# The copy's build goes back to the unmutated sources, ready for the next run.
build "" "$logs/restored-build.log" >/dev/null 2>&1 || true

echo
echo "mutants: $total; killed by the host and unit tests: $killed; by the rest of the suite only:" \
    "$killed_by_suite; equivalent: $equivalent; survived: $survived; not applied: $not_applied;" \
    "stillborn: $stillborn"
echo "score: $((killed + killed_by_suite)) / $((total - not_applied - stillborn)) killed" \
    "($equivalent judged equivalent)"
for gap in "${gaps[@]}"; do
    echo "  survived: $gap"
done
echo "results: $results"
((survived == 0 && not_applied == 0))
