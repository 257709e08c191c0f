#!/usr/bin/env bash
# From a click on a scroll bar's arrow, after the start, to the last change on either display, in
# each display mode, beside the smallest repaint a Qt window makes on a click; all on an Xvfb
# server of their own (display :77 unless XVFB_DISPLAY says otherwise). Uses the latency meter
# xlat.c (XLAT_SOURCE, by default ../shared/tools/xlat.c), built here.
#
#     bench/click-latency.sh [build dir] [clicks]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
clicks=${2:-41}
display=${XVFB_DISPLAY:-:77}
source=${XLAT_SOURCE:-../shared/tools/xlat.c}
xlat=$build/bench/xlat
cc -O2 -o "$xlat" "$source" -lX11 -lXdamage -lXtst

export DISPLAY=$display QT_QPA_PLATFORM=xcb
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Prints the window's left and top once the window named $1 is shown.
origin() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.1
    done
    xdotool getwindowgeometry --shell "$id" | sed -n 's/^[XY]=//p' | tr '\n' ' '
}

# The median of the last damage inside the region, leaving out the first click.
median() { awk 'NR > 2 { print $3 }' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }

measure() { # label x y x2 y2 rx0 ry0 rx1 ry1
    local m
    m=$("$xlat" "$2" "$3" "$clicks" 100 60 "$6" "$7" "$8" "$9" "$4" "$5" | median)
    echo "$1: median $m ms from the click to the last change"
}

(cd resources && exec "../$build/quellor") &
pids+=($!)
read -r x y <<<"$(origin Quellor)"
# The phase of X, from 90 degrees to and fro: its scroll bar's right and left arrows.
right=($((x + 553)) $((y + 104)))
left=($((x + 479)) $((y + 104)))
displays=($((x + 22)) $((y + 22)) $((x + 418)) $((y + 551)))
click $((x + 636)) $((y + 512))   # "打开"
measure "keep curves" "${right[@]}" "${left[@]}" "${displays[@]}"
click $((x + 556)) $((y + 512))   # "方式": immediate refresh
measure "immediate refresh" "${right[@]}" "${left[@]}" "${displays[@]}"
kill "${pids[1]}"

"$build/bench/trivial_repaint" &
pids+=($!)
read -r x y <<<"$(origin 'trivial repaint')"
measure "trivial Qt repaint" $((x + 110)) $((y + 110)) $((x + 110)) $((y + 110)) "$x" "$y" $((x + 688)) $((y + 560))
