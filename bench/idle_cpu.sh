#!/usr/bin/env bash
# Idle cost of the running program: starts the release binary under Xvfb on its own session bus
# with private folders, brings up a screen, lets it settle, then reports the CPU time (user and
# system, every thread) it used over the next SECONDS, from the kernel's per-thread counts.
#
#   bench/idle_cpu.sh [-s SECONDS] [-w SETTLE] [-b BINARY] SCREEN
#
# SCREEN: today (a plain start), play (a daily opened by a link, its clock running) or paused
# (the same, paused with the space bar). Needs Xvfb, xdotool and dbus-run-session.
#
# The machine sets a floor: -b build/release/bench/idle_yardstick play measures a bare Qt window
# whose one label counts the seconds, the least any widgets program pays for a ticking clock.
# Wakes and round trips to the X server cost far more on some virtual machines than the drawing
# itself, so compare the play screen with that figure taken on the same machine, in turns.
set -euo pipefail

seconds=60
settle=5
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=$root/build/release/src/app/tavo
while getopts "s:w:b:" option; do
    case $option in
    s) seconds=$OPTARG ;;
    w) settle=$OPTARG ;;
    b) binary=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
screen=${1:-today}
case $screen in
today) link=() ;;
play | paused) link=(-TavoToday 2026-01-05 tavo://daily/easy) ;;
*)
    echo "unknown screen: $screen" >&2
    exit 2
    ;;
esac

if [[ ${TAVO_IDLE_INSIDE:-} != 1 ]]; then
    # Again inside a display of its own and a session bus of its own; what the bus and the
    # services it starts say is dropped, the figure comes on descriptor 3.
    export TAVO_IDLE_INSIDE=1
    xvfb-run -a -s "-screen 0 1280x900x24" \
        dbus-run-session -- "$0" -s "$seconds" -w "$settle" -b "$binary" "$screen" \
        3>&1 >/dev/null 2>&1
    exit
fi

sandbox=$(mktemp -d)
mkdir -p "$sandbox"/{home,config,data,cache,runtime,storage}
chmod 700 "$sandbox/runtime"
HOME=$sandbox/home XDG_CONFIG_HOME=$sandbox/config XDG_DATA_HOME=$sandbox/data \
    XDG_CACHE_HOME=$sandbox/cache XDG_RUNTIME_DIR=$sandbox/runtime QT_QPA_PLATFORM=xcb \
    "$binary" -TavoStorageRoot "$sandbox/storage" "${link[@]}" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$sandbox"' EXIT

# "thread nanoseconds" for each of the process's threads: time on the CPU so far.
thread_times() {
    local task value
    for task in /proc/"$pid"/task/*; do
        read -r value _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $value"
    done
}

window=$(xdotool search --sync --onlyvisible --pid "$pid" --name . | head -n 1)
sleep 2
if [[ $screen == paused ]]; then
    xdotool windowfocus --sync "$window" key space
fi
sleep "$settle"
thread_times >"$sandbox/before"
sleep "$seconds"
thread_times >"$sandbox/after"
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended early" >&3
    exit 1
fi
# A thread's time counts from its first sight; one that ended meanwhile is missed (an idle
# program starts and ends none).
awk -v s="$seconds" -v screen="$screen" '
    NR == FNR { before[$1] = $2; next }
    { ns += $2 - ($1 in before ? before[$1] : 0) }
    END {
        printf "%s: %.1f ms of CPU over %d s (%.2f ms per 20 s, %.4f %%)\n",
            screen, ns / 1e6, s, ns / 1e6 * 20 / s, ns / 1e7 / s
    }' "$sandbox/before" "$sandbox/after" >&3
