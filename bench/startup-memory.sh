#!/usr/bin/env bash
# Start-up to the first painted window and peak memory of the program beside a minimal Qt window
# of the same size showing one label in the same Chinese face, run in turns on an Xvfb server of
# their own (display :77 unless XVFB_DISPLAY says otherwise). Prints the medians and the ratios.
#
#     bench/startup-memory.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
display=${XVFB_DISPLAY:-:77}

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

probe() { # program, folder: prints "ms KiB"
    (cd "$2" && DISPLAY=$display QT_QPA_PLATFORM=xcb QUELLOR_LAUNCH_NS=$(date +%s%N) "$1") |
        sed -n 's/first paint: \([0-9.]*\) ms after launch; peak memory: \([0-9]*\) KiB/\1 \2/p'
}

program=$PWD/$build/bench/quellor_startup
minimal=$PWD/$build/bench/minimal_window
: >/tmp/quellor-startup.$$ && : >/tmp/quellor-minimal.$$
# One run of each first, not counted: the first start reads the libraries and fonts from disk.
probe "$program" resources >/dev/null
probe "$minimal" . >/dev/null
for _ in $(seq "$runs"); do
    probe "$program" resources >>/tmp/quellor-startup.$$
    probe "$minimal" . >>/tmp/quellor-minimal.$$
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pm=$(cut -d' ' -f1 /tmp/quellor-startup.$$ | median)
mm=$(cut -d' ' -f1 /tmp/quellor-minimal.$$ | median)
pk=$(cut -d' ' -f2 /tmp/quellor-startup.$$ | median)
mk=$(cut -d' ' -f2 /tmp/quellor-minimal.$$ | median)
rm -f /tmp/quellor-startup.$$ /tmp/quellor-minimal.$$
echo "medians of $runs runs each, in turns:"
echo "first paint: program $pm ms, minimal window $mm ms"
echo "peak memory: program $pk KiB, minimal window $mk KiB"
awk -v p="$pm" -v m="$mm" 'BEGIN { printf "program / minimal window, first paint = %.2f (goal: at most 1.10)\n", p / m }'
awk -v p="$pk" -v m="$mk" 'BEGIN { printf "program / minimal window, peak memory = %.2f (goal: at most 1.10)\n", p / m }'
