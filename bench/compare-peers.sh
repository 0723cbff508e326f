#!/usr/bin/env bash
# Kronalt against KDE Kronometer (the peer stopwatch) and against a bare Qt Widgets
# window of the same size (the floor: what any Qt program pays here) and the same window
# showing one line of text in a label ("text": what any program that shows a word pays
# besides, for the font configuration, a font and its glyphs), measured in one run for
# several rounds under Xvfb with Openbox:
#   start   time from exec to the first window mapped (ms)
#   rss     resident set size 2 s after the window came (MB)
#   pss     proportional set size at the same moment (MB)
#   cpu     CPU share of one core over SECONDS of a run counting (the bare window idles)
#   quit    time from the quit confirmation (Kronalt: "Ja" of "Beenden?") to the
#           process's end (ms)
# Prints each round, then the medians with Kronalt's ratios to Kronometer, the floor
# and the text window.
#
#   bash bench/compare-peers.sh [BUILD_DIR] [ROUNDS] [SECONDS]
#
# Kronometer is only needed for this comparison and is not installed by
# scripts/install-deps.sh:
#   sudo apt-get install --no-install-recommends kronometer
# Every program gets the same temporary home, so nothing of the user's own is touched.
# The first round of each program is a warm-up (files in the page cache) and not
# counted.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-5}
seconds=${3:-10}

source "$here/bench/lib.sh"
bench_require_tools kronometer xdotool xvfb-run openbox
bench_require_built "$build" app/Kronalt bench/peers/bench_bare_window bench/peers/bench_map_watch
bench_rerun_under_xvfb 1280x1024 "${BASH_SOURCE[0]}" "$build" "$rounds" "$seconds"
bench_make_work "$build"
rm -f "$work/kronalt/Kronalt-Sicherungsdatei.txt"

openbox >/dev/null 2>&1 &
sleep 1

watch=$build/bench/peers/bench_map_watch
memory_mb() { # pid field
  awk -v field="$2:" '$1 == field { printf "%.1f\n", $2 / 1024 }' /proc/"$1"/smaps_rollup
}
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1; }
now_ns() { date +%s%N; }
# Waits for the process to end, polling every millisecond; prints the ms since $2, or
# "-" when it has not ended within 10 s.
ms_until_gone() { # pid start_ns
  local deadline=$(($(now_ns) + 10000000000))
  while kill -0 "$1" 2>/dev/null && [[ ! $(awk '{print $3}' /proc/"$1"/stat 2>/dev/null) == Z ]]; do
    (($(now_ns) < deadline)) || { echo -; return; }
    sleep 0.001
  done
  awk -v a="$2" -v b="$(now_ns)" 'BEGIN { printf "%.0f\n", (b - a) / 1e6 }'
}

# start_run/confirm_quit per program: the keys an operator would press.
start_run() { # name window
  case $1 in
  Kronalt) xdotool windowfocus --sync "$2" key --clearmodifiers alt+s ;;
  Kronometer) xdotool windowfocus --sync "$2" key --clearmodifiers space ;;
  floor | text) ;;
  esac
}
# Brings up the quit question where there is one; the key that confirms it is sent by
# confirm_quit, whose moment is the start of the quit time.
ask_quit() { # name window
  case $1 in
  Kronalt)
    xdotool windowfocus --sync "$2" key --clearmodifiers alt+p  # STOPP
    sleep 0.5
    xdotool windowfocus --sync "$2" key --clearmodifiers alt+b  # Beenden
    sleep 0.5 ;;
  Kronometer)
    xdotool windowfocus --sync "$2" key --clearmodifiers space  # Pause
    sleep 0.5
    xdotool windowfocus --sync "$2" key --clearmodifiers ctrl+q # "Confirm Quit"
    sleep 0.5 ;;
  floor | text) ;;
  esac
}
confirm_quit() { # name window
  case $1 in
  Kronalt | Kronometer) xdotool key --clearmodifiers Return ;;
  floor | text) xdotool windowfocus --sync "$2" key --clearmodifiers Escape ;;
  esac
}

measure() { # name command...
  local name=$1
  shift
  read -r start_ms pid < <("$watch" "$@" 2>"$work/$name.log")
  sleep 2
  local rss pss window
  rss=$(memory_mb "$pid" Rss) pss=$(memory_mb "$pid" Pss)
  window=$(window_of "$pid")
  start_run "$name" "$window"
  sleep 1
  local c0 t0 c1 t1
  c0=$(cpu_ns "$pid") t0=$(now_ns)
  sleep "$seconds"
  c1=$(cpu_ns "$pid") t1=$(now_ns)
  local cpu
  cpu=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f\n", 100 * c / t }')
  ask_quit "$name" "$window"
  local q0 quit
  confirm_quit "$name" "$window"
  q0=$(now_ns)
  quit=$(ms_until_gone "$pid" "$q0")
  kill -9 "$pid" 2>/dev/null || true
  printf '%s %s %s %s %s %s\n' "$name" "$start_ms" "$rss" "$pss" "$cpu" "$quit"
}

results=$work/results.txt
printf '%-10s %-6s %9s %8s %8s %7s %8s\n' program round start_ms rss_MB pss_MB cpu_% quit_ms
for round in $(seq 0 "$rounds"); do
  for entry in "Kronalt:$work/kronalt/Kronalt" "Kronometer:kronometer" \
               "floor:$build/bench/peers/bench_bare_window" \
               "text:$build/bench/peers/bench_bare_window --text"; do
    name=${entry%%:*} command=${entry#*:}
    # shellcheck disable=SC2086 # the command's words
    line=$(measure "$name" $command)
    read -r _ s r p c q <<<"$line"
    label=$round
    ((round == 0)) && label=warm-up
    printf '%-10s %-6s %9s %8s %8s %7s %8s\n' "$name" "$label" "$s" "$r" "$p" "$c" "$q"
    ((round == 0)) || echo "$line" >>"$results"
  done
done

echo
python3 - "$results" <<'PYTHON'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, *values = line.split()
    # "-": the process did not end within the limit; counted as the limit.
    rows.setdefault(name, []).append([float(v) if v != "-" else 10000.0 for v in values])
labels = ["start_ms", "rss_MB", "pss_MB", "cpu_%", "quit_ms"]
def column(name, i):
    return [r[i] for r in rows[name]]
median = {n: [statistics.median(column(n, i)) for i in range(5)] for n in rows}
span = {n: [(min(column(n, i)), max(column(n, i))) for i in range(5)] for n in rows}
print("medians over %d rounds (min-max)" % len(rows["Kronalt"]))
print("%-9s %20s %20s %20s %20s %11s %7s %7s" % ("figure", "Kronalt", "Kronometer", "floor",
                                                 "text", "/Kronometer", "/floor", "/text"))
for i, label in enumerate(labels):
    k, p, f, t = (median[n][i] for n in ("Kronalt", "Kronometer", "floor", "text"))
    cell = lambda n: "%.1f (%.1f-%.1f)" % (median[n][i], *span[n][i])
    ratio = lambda a, b: ("%.2f" % (a / b)) if b > 0 else "-"
    print("%-9s %20s %20s %20s %20s %11s %7s %7s" % (
        label, cell("Kronalt"), cell("Kronometer"), cell("floor"), cell("text"),
        ratio(k, p), ratio(k, f), ratio(k, t)))
PYTHON
