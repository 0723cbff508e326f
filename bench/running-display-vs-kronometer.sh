#!/usr/bin/env bash
# CPU of Kronalt's running display beside KDE Kronometer, the peer stopwatch, both
# counting at the same time on the same Xvfb screen (real X11, not offscreen).
#
#   bash bench/running-display-vs-kronometer.sh [BUILD_DIR] [ROUNDS] [SECONDS]
#
# BUILD_DIR defaults to build/ (it must hold app/Kronalt), ROUNDS to 5 and SECONDS to
# 10. Both programs are started once, a run is started in each (Alt+S in Kronalt,
# Space in Kronometer), and after a second of warm-up every round reads the CPU time
# (all threads, from the scheduler's counters in /proc) of both processes over SECONDS of wall
# time. Each round prints one line; the screenshot of the last round is left in the
# output folder, to check that both really counted. The ratio follows the machine's
# load (Kronometer's share grows faster than Kronalt's when other processes compete for
# the cores): compare several runs, on a quiet machine if possible.
#
# Kronometer is only needed for this comparison and is not installed by
# scripts/install-deps.sh; install it by hand with
#   sudo apt-get install --no-install-recommends kronometer
# The script also needs xvfb, xdotool and imagemagick (scripts/install-deps.sh --tests).
#
# Settings, backup file and Kronometer's configuration go to a temporary home, so
# nothing of the user's own is touched.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-5}
seconds=${3:-10}

source "$here/bench/lib.sh"
bench_require_tools kronometer xdotool xvfb-run import
bench_require_built "$build" app/Kronalt
bench_rerun_under_xvfb 1280x1024 "${BASH_SOURCE[0]}" "$build" "$rounds" "$seconds"
bench_make_work "$build"

"$work/kronalt/Kronalt" >"$work/kronalt.log" 2>&1 &
kronalt=$!
pids+=("$kronalt")
kronalt_window=$(wait_for_window "$kronalt")

kronometer >"$work/kronometer.log" 2>&1 &
kronometer=$!
pids+=("$kronometer")
kronometer_window=$(wait_for_window "$kronometer")
# Side by side, not overlapping, so neither display is clipped away by the server.
xdotool windowmove "$kronometer_window" 0 470
sleep 1

xdotool windowfocus --sync "$kronalt_window" key --clearmodifiers alt+s
xdotool windowfocus --sync "$kronometer_window" key --clearmodifiers space
sleep 1

out=${KRONALT_COMPARE_OUT:-$here/build/compare-kronometer}
mkdir -p "$out"
printf '%-6s %16s %16s %8s\n' round "Kronalt_%core" "Kronometer_%core" ratio
for round in $(seq "$rounds"); do
  a0=$(cpu_ns "$kronalt") b0=$(cpu_ns "$kronometer") t0=$(date +%s.%N)
  sleep "$seconds"
  a1=$(cpu_ns "$kronalt") b1=$(cpu_ns "$kronometer") t1=$(date +%s.%N)
  awk -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v t0="$t0" -v t1="$t1" -v r="$round" \
    'BEGIN { wall = t1 - t0; ka = 100 * a / 1e9 / wall; kb = 100 * b / 1e9 / wall;
             printf "%-6s %16.2f %16.2f %8s\n", r, ka, kb, (kb > 0 ? sprintf("%.3f", ka / kb) : "-") }'
done
import -window root "$out/both-counting.png"
echo "screenshot: $out/both-counting.png"
