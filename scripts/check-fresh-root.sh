#!/usr/bin/env bash
# What a newcomer does, proved: makes a fresh Debian 12 root (debootstrap's minbase, from
# Debian's archive), clones the commit under test into it and runs there the README's two
# commands exactly as the README writes them, as root, with an empty environment (a plain PATH
# and CI=true). Nothing of this machine's installed packages is seen in the root: each command
# must install what it needs. Fails if either command fails, naming it and its log; prints the
# time of each step. .ci/run runs it; run it by hand before handing work over.
#
#   scripts/check-fresh-root.sh [--commit REV] [--logs DIR] [--keep]
#
# --commit  the commit to clone (default HEAD; the working tree's uncommitted changes are not
#           used)
# --logs    where each command's whole output is written (default build/fresh-root/ in this
#           checkout)
# --keep    leave the root on disk afterwards, to look into a failure (its path is printed)
#
# Run as root; it needs git, util-linux and debootstrap (installed with apt-get when missing).
# The untouched base root is kept as a tarball in $LUMORA_ROOT_CACHE (default
# /var/cache/lumora-fresh-root) and made again when it is missing or older than 30 days; each
# run's root is made under $LUMORA_ROOT_PARENT (default /var/tmp) and removed at the end. The
# root's mounts (proc, sys, a /dev of its own) exist only in a mount namespace of the run's own,
# and every process started in the root in a process namespace of its own: whatever ends the
# run (success, failure, a signal, even SIGKILL), they are unmounted and ended with it.
set -euo pipefail

suite=bookworm
mirror=http://deb.debian.org/debian
plain_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
say() { echo "fresh-root: $*"; }
fail() { echo "fresh-root: $*" >&2; exit 1; }
elapsed() { # seconds -> "12 min 34 s"
    if [ "$1" -ge 60 ]; then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}

# ---- Inside the run's namespaces (the script calls itself): mount, run, unmount.
if [ "${1:-}" = --inside-namespaces ]; then
    root=$2 logs=$3 clone=$4
    shift 4
    mounted=()
    mount_in() { # mount arguments..., mount point last
        mount "$@"
        mounted+=("${*: -1}")
    }
    end_root() {
        # Every process the root still runs (Xvfb, wineserver, a test), by its process id;
        # this namespace's /proc lists only them.
        local pids=() pid round
        for round in 1 2 3 4 5 6 7 8 9 10; do
            pids=()
            for pid in "$root"/proc/[0-9]*; do
                pid=${pid##*/}
                [ "$pid" != 1 ] && [ "$pid" != "$BASHPID" ] && pids+=("$pid")
            done
            [ "${#pids[@]}" -eq 0 ] && break
            if [ "$round" -eq 1 ]; then
                echo "fresh-root: ending what the root still runs: $(for pid in "${pids[@]}"; do
                    tr '\0' ' ' <"$root/proc/$pid/cmdline" | cut -c1-60; echo ";"; done | tr -d '\n')"
            fi
            if [ "$round" -lt 10 ]; then kill -TERM "${pids[@]}" 2>/dev/null; else kill -KILL "${pids[@]}" 2>/dev/null; fi
            sleep 0.5
        done 2>/dev/null || true
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" ||
                echo "fresh-root: could not unmount ${mounted[i]}" >&2
        done
    }
    trap end_root EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP

    mount_in -t proc proc "$root/proc"
    mount_in -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
    # A /dev of the root's own: the usual nodes, its own terminals and shared memory.
    mount_in -t tmpfs -o nosuid,mode=755,size=16m lumora-dev "$root/dev"
    for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
        read -r name major minor <<<"$node"
        mknod -m 666 "$root/dev/$name" c "$major" "$minor"
    done
    mkdir "$root/dev/pts" "$root/dev/shm"
    mount_in -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
    mount_in -t tmpfs -o nosuid,nodev,mode=1777 lumora-shm "$root/dev/shm"
    ln -s pts/ptmx "$root/dev/ptmx"
    ln -s /proc/self/fd "$root/dev/fd"
    for stream in "stdin 0" "stdout 1" "stderr 2"; do
        read -r name fd <<<"$stream"
        ln -s "/proc/self/fd/$fd" "$root/dev/$name"
    done

    failed=0
    index=0
    for command in "$@"; do
        index=$((index + 1))
        log=$logs/$index-$(sed 's/[^A-Za-z0-9.]\+/-/g; s/^-//; s/-$//' <<<"$command").log
        printf '\n======== fresh-root: %s\n' "$command"
        start=$SECONDS
        # In the background, so that a signal reaches the trap at once.
        (chroot "$root" /usr/bin/env -i PATH="$plain_path" CI=true \
            /bin/bash -c "cd '$clone' && $command" </dev/null 2>&1 | tee "$log") &
        status=0
        wait $! || status=$?
        took=$(elapsed $((SECONDS - start)))
        if [ "$status" -eq 0 ]; then
            echo "fresh-root: passed: '$command' in $took (log: $log)" | tee -a "$logs/summary"
        else
            failed=1
            # test.sh prints "==== STEP" before each step: the last one is where it failed.
            step=$(sed -n 's/^==== //p' "$log" | tail -n 1)
            echo "fresh-root: FAILED: '$command' (status $status) after $took${step:+, in its step \"$step\"} (log: $log)" |
                tee -a "$logs/summary" >&2
        fi
    done
    exit "$failed"
fi

# ---- On the machine: the base, the root, the clone; then the namespaces.
commit=HEAD
logs=""
keep=0
while [ "$#" -gt 0 ]; do
    case "$1" in
    --commit) commit=$2; shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) fail "unknown argument '$1' (--help)" ;;
    esac
done
[ "$(id -u)" -eq 0 ] || fail "run as root: it makes a root with debootstrap and mounts in it"
checkout=$(cd "$(dirname "$0")/.." && pwd)
revision=$(git -C "$checkout" rev-parse --verify "$commit^{commit}") ||
    fail "no commit '$commit' in $checkout"
logs=${logs:-$checkout/build/fresh-root}
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)
rm -f "$logs"/[0-9]-*.log "$logs/summary"
run_start=$SECONDS

missing=()
command -v debootstrap >/dev/null || missing+=(debootstrap)
for tool in unshare setpriv flock; do
    command -v "$tool" >/dev/null || missing+=(util-linux)
done
if [ "${#missing[@]}" -gt 0 ]; then
    say "installing on this machine: ${missing[*]}"
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

# The untouched base, kept between runs: one debootstrap at a time makes it.
cache=${LUMORA_ROOT_CACHE:-/var/cache/lumora-fresh-root}
base=$cache/$suite-minbase.tar.gz
mkdir -p "$cache"
step_start=$SECONDS
(
    flock 9
    if [ -z "$(find "$base" -mtime -30 2>/dev/null)" ]; then
        say "making the base root: debootstrap --variant=minbase $suite from $mirror"
        scratch=$(mktemp -d "$cache/debootstrap.XXXXXX")
        trap 'rm -rf --one-file-system "$scratch"' EXIT
        if ! debootstrap --variant=minbase "$suite" "$scratch/root" "$mirror" >"$scratch/log" 2>&1; then
            tail -n 30 "$scratch/log" >&2
            fail "debootstrap failed"
        fi
        tar -C "$scratch/root" --numeric-owner -czf "$scratch/base.tar.gz" .
        mv "$scratch/base.tar.gz" "$base"
        say "base root made in $(elapsed $((SECONDS - step_start))), kept as $base"
    fi
) 9>"$cache/lock"

# Each root is named after the run's process: one whose run was killed (SIGKILL leaves no time
# to remove it) goes now. Its namespaces, mounts and processes ended with that run.
parent=${LUMORA_ROOT_PARENT:-/var/tmp}
for stale in "$parent"/lumora-fresh-root.*.*; do
    owner=${stale#"$parent"/lumora-fresh-root.}
    owner=${owner%%.*}
    if [ -d "$stale" ] && [[ "$owner" =~ ^[0-9]+$ ]] && ! kill -0 "$owner" 2>/dev/null &&
        ! grep -qF " $stale/" /proc/self/mountinfo; then
        say "removing $stale, left by a run that was killed"
        rm -rf --one-file-system "$stale"
    fi
done
root=$(mktemp -d "$parent/lumora-fresh-root.$$.XXXXXX")
inner=""
remove_root() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [ -n "$inner" ] && kill -0 "$inner" 2>/dev/null; then
        # unshare ignores SIGTERM: the namespace's first process ends the rest and unmounts.
        local init waited
        init=$(cat "/proc/$inner/task/$inner/children" 2>/dev/null || true)
        [ -n "$init" ] && kill -TERM $init 2>/dev/null || true
        for waited in $(seq 60); do
            kill -0 "$inner" 2>/dev/null || break
            sleep 0.5
        done
        # Failing that, unshare's end takes its namespaces, their processes and mounts along.
        kill -KILL "$inner" 2>/dev/null || true
        wait "$inner" 2>/dev/null || true
        for waited in $(seq 20); do
            [ -n "$init" ] && kill -0 $init 2>/dev/null || break
            sleep 0.5
        done
    fi
    # The namespaces kept every mount from this one; look all the same before removing.
    if grep -qF " $root/" /proc/self/mountinfo; then
        echo "fresh-root: left mounted under $root (not removed):" >&2
        grep -F " $root/" /proc/self/mountinfo >&2
        exit 1
    fi
    if [ "$keep" -eq 1 ]; then
        mv "$root" "$parent/lumora-fresh-root.kept.${root##*.}"
        say "the root is kept in $parent/lumora-fresh-root.kept.${root##*.}"
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap remove_root EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

step_start=$SECONDS
tar -C "$root" --numeric-owner -xzf "$base"
# What any installed Debian 12 has besides: the updates and security suites, and a resolver.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
clone=/root/lumora
git clone --quiet --no-checkout --no-hardlinks "$checkout" "$root$clone"
# A commit on no branch (a scratch one) is fetched by name.
git -C "$root$clone" cat-file -e "$revision" 2>/dev/null ||
    git -C "$root$clone" fetch --quiet "$checkout" "$revision"
git -C "$root$clone" checkout --quiet --detach "$revision"
say "root $root from $base, $revision cloned into $clone, in $(elapsed $((SECONDS - step_start)))"

# The commands as the README writes them: the lines of its first sh block, comments left out.
mapfile -t commands < <(awk '/^```sh/ { inside = 1; next } inside && /^```/ { exit }
                             inside { sub(/[[:space:]]+#.*/, ""); if ($0 != "") print }' \
                             "$root$clone/README.md")
[ "${#commands[@]}" -eq 2 ] ||
    fail "expected the README's first sh block to hold two commands, found ${#commands[@]}: ${commands[*]}"

# A process namespace of its own, in the background so that a signal reaches the trap at once;
# unshare ends with this script, even killed (--pdeathsig), and the namespaces (so every process
# and mount in them) with unshare (--kill-child).
setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child \
    bash "$0" --inside-namespaces "$root" "$logs" "$clone" "${commands[@]}" &
inner=$!
status=0
wait "$inner" || status=$?
inner=""
printf '\n'
cat "$logs/summary" 2>/dev/null || true
passed=$(grep -c '^fresh-root: passed' "$logs/summary" 2>/dev/null || true)
say "the whole check took $(elapsed $((SECONDS - run_start)))"
say "${passed:-0} passed, $((${#commands[@]} - ${passed:-0})) failed"
exit "$status"
