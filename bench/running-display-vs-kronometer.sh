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

for tool in kronometer xdotool xvfb-run import; do
  if ! command -v "$tool" >/dev/null; then
    case $tool in
    kronometer) echo "kronometer is missing: sudo apt-get install --no-install-recommends kronometer" ;;
    *) echo "$tool is missing: bash scripts/install-deps.sh --tests" ;;
    esac
    exit 2
  fi
done
[[ -x $build/app/Kronalt ]] || { echo "no $build/app/Kronalt: build first"; exit 2; }

if [[ ${KRONALT_COMPARE_INNER:-} != 1 ]]; then
  export KRONALT_COMPARE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" "$build" "$rounds" "$seconds"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The executable's folder receives the backup file: a copy keeps it out of the build.
mkdir -p "$work/kronalt"
cp "$build/app/Kronalt" "$work/kronalt/Kronalt"

# Prints the CPU time of a process in nanoseconds, all its threads summed (the
# scheduler's own count, finer than the 10 ms ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }

wait_for_window() { # pid
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && { echo "$window"; return; }
    sleep 0.1
  done
  echo "no window of process $1" >&2
  exit 1
}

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
