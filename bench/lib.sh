# shellcheck shell=bash
# What the benchmark scripts beside this file share: the tools they need, the X server
# they run under, a temporary home and a copy of the program. Sourced, not run.

# Ends the script (exit 2) when a tool is missing, saying how to get it. Kronometer is
# only needed for the comparisons and is installed by hand.
bench_require_tools() { # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    case $tool in
    kronometer) echo "kronometer is missing: sudo apt-get install --no-install-recommends kronometer" ;;
    *) echo "$tool is missing: bash scripts/install-deps.sh --tests" ;;
    esac
    exit 2
  done
}

bench_require_built() { # build_dir relative_path...
  local build=$1 program
  shift
  for program in "$@"; do
    [[ -x $build/$program ]] || { echo "no $build/$program: build first"; exit 2; }
  done
}

# Runs the calling script again under its own Xvfb screen of that size, once: real X11,
# never the user's display. Call it with the script's arguments.
bench_rerun_under_xvfb() { # WIDTHxHEIGHT script args...
  local screen=$1 script=$2
  shift 2
  [[ ${KRONALT_BENCH_UNDER_XVFB:-} == 1 ]] && return
  export KRONALT_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 ${screen}x24" bash "$script" "$@"
}

# A temporary folder $work with a home of its own (settings, backup file, Kronometer's
# configuration: nothing of the user's is touched) and the program with its modules in
# $work/kronalt (the executable's folder receives the backup file). The processes
# whose ids are added to the array `pids` are ended on exit.
bench_make_work() { # build_dir
  work=$(mktemp -d)
  pids=()
  trap bench_cleanup EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/kronalt"
  chmod 700 "$XDG_RUNTIME_DIR"
  cp "$1/app/Kronalt" "$1"/app/*.so "$work/kronalt/"
}

bench_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  pkill -P $$ 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}

# The CPU time of a process in nanoseconds, all its threads summed (the scheduler's own
# count, finer than the 10 ms ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }

# The first visible window of the process (with that name, if given), waiting up to
# 10 s for it; ends the script when none comes.
wait_for_window() { # pid [name]
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --all --onlyvisible --pid "$1" ${2:+--name "$2"} 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && { echo "$window"; return; }
    sleep 0.1
  done
  echo "no window of process $1" >&2
  exit 1
}
