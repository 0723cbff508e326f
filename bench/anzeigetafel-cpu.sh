#!/usr/bin/env bash
# CPU of the Anzeigetafel: Kronalt counting a run with the main window alone, then with
# the Anzeigetafel at 1920 × 1080 beside it, then the same with KDE Kronometer counting
# at the same time, all on one Xvfb screen of 3840 × 1080 (real X11, not offscreen).
#
#   bash bench/anzeigetafel-cpu.sh [BUILD_DIR] [ROUNDS] [SECONDS]
#
# BUILD_DIR defaults to build/ (it must hold app/Kronalt), ROUNDS to 3 and SECONDS to
# 10. Each round reads the CPU time of the processes (all threads, from the scheduler's
# counters in /proc) over SECONDS of wall time and prints one line per phase. Xvfb
# gives Qt one screen only, so the board is not put on a second screen with F11: it is
# sized 1920 × 1080 and placed right of the main window, the same pixels a full-screen
# board on a second screen paints. The screenshot of the last phase is left in the
# output folder. Needs xvfb, xdotool and imagemagick (scripts/install-deps.sh --tests)
# and kronometer for the last phase (installed by hand for the comparison only:
#   sudo apt-get install --no-install-recommends kronometer).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-3}
seconds=${3:-10}

source "$here/bench/lib.sh"
bench_require_tools xdotool xvfb-run import kronometer
bench_require_built "$build" app/Kronalt
bench_rerun_under_xvfb 3840x1080 "${BASH_SOURCE[0]}" "$build" "$rounds" "$seconds"
bench_make_work "$build"

# One line per round: the share of one core each process took.
measure() { # phase pid [pid]
  local phase=$1 a=$2 b=${3:-}
  for round in $(seq "$rounds"); do
    local a0 b0=0 t0 a1 b1=0 t1
    a0=$(cpu_ns "$a"); [[ -n $b ]] && b0=$(cpu_ns "$b"); t0=$(date +%s.%N)
    sleep "$seconds"
    a1=$(cpu_ns "$a"); [[ -n $b ]] && b1=$(cpu_ns "$b"); t1=$(date +%s.%N)
    awk -v p="$phase" -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v t0="$t0" -v t1="$t1" -v k="$b" \
      'BEGIN { w = t1 - t0; printf "%-34s %12.2f %14s\n", p, 100 * a / 1e9 / w,
               (k == "" ? "-" : sprintf("%.2f", 100 * b / 1e9 / w)) }'
  done
}

"$work/kronalt/Kronalt" >"$work/kronalt.log" 2>&1 &
kronalt=$!
pids+=("$kronalt")
main_window=$(wait_for_window "$kronalt" "^Kronalt  3")
xdotool windowfocus --sync "$main_window" key --clearmodifiers alt+s
sleep 1

printf '%-34s %12s %14s\n' phase "Kronalt_%core" "Kronometer_%core"
measure "main window alone" "$kronalt"

xdotool windowfocus --sync "$main_window" key --clearmodifiers ctrl+t
board=$(wait_for_window "$kronalt" "^Anzeigetafel$")
xdotool windowsize "$board" 1920 1080
xdotool windowmove "$board" 1920 0
sleep 1
for window in "$main_window" "$board"; do
  xdotool getwindowgeometry "$window" | grep -v '^Window' | paste -sd ' '
done
xdotool windowfocus --sync "$main_window"
measure "main window + Anzeigetafel" "$kronalt"

kronometer >"$work/kronometer.log" 2>&1 &
kronometer=$!
pids+=("$kronometer")
kronometer_window=$(wait_for_window "$kronometer")
xdotool windowmove "$kronometer_window" 0 500
sleep 1
xdotool windowfocus --sync "$kronometer_window" key --clearmodifiers space
sleep 1
measure "same, Kronometer counting too" "$kronalt" "$kronometer"

out=${KRONALT_BOARD_OUT:-$here/build/anzeigetafel-cpu}
mkdir -p "$out"
import -window root "$out/counting.png"
echo "screenshot: $out/counting.png"
