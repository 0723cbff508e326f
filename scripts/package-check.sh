#!/usr/bin/env bash
# Checks Kronalt the way users get it, from a finished build folder (default: build):
# validates the desktop entry, the AppStream metadata, the icon and the man page,
# builds the Debian package, installs it on this machine, runs `kronalt --version`
# from it and starts the installed program once headless: it must open its
# installed manual, end normally and write nothing under /usr.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
app_id=de.kronalt.Kronalt
log() { echo "package-check: $*"; }
fail() { echo "package-check: FAILED: $*" >&2; exit 1; }
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the package will hold, staged without touching the machine.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr > /dev/null
share="$work/stage/usr/share"
desktop-file-validate "$share/applications/$app_id.desktop"
log "desktop-file-validate $app_id.desktop: passed"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" > "$work/appstream.log" ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
log "appstreamcli validate --no-net $app_id.metainfo.xml: passed"
rsvg-convert -w 48 "$share/icons/hicolor/scalable/apps/$app_id.svg" -o "$work/icon.png"
log "icon $app_id.svg renders at 48 px: passed"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$share/man/man1/kronalt.1.gz" 2> "$work/man.log" > /dev/null
[[ ! -s $work/man.log ]] || { cat "$work/man.log"; fail "man page has warnings"; }
log "man page kronalt.1 renders without warnings: passed"

# The package, from the build the tests ran on.
(cd "$build" && cpack -G DEB -B "$build/package" > "$work/cpack.log") ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/package/kronalt_*.deb)
log "built $(basename "$deb"): $(dpkg-deb --field "$deb" Depends)"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$deb" \
  > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "installing the package"; }
log "installed $(dpkg-query -W -f='${Package} ${Version}' kronalt) as $(command -v kronalt)"
log "its data: $(dpkg -L kronalt | grep '^/usr/share/kronalt/.' | tr '\n' ' ')"
# The features' modules, loaded at their first use: each must find its libraries and
# export the entry the program's loader asks for (KRONALT_MODULE_FACTORY).
modules=$(dpkg -L kronalt | grep '^/usr/lib/kronalt/libkronalt-.*\.so$' || true)
[[ -n $modules ]] || fail "no feature modules under /usr/lib/kronalt"
for module in $modules; do
  missing=$(ldd "$module" | grep 'not found' || true)
  [[ -z $missing ]] || fail "$module lacks: $missing"
  nm -D --defined-only "$module" | grep -q ' T kronalt_module_' ||
    fail "$module exports no module entry"
done
log "its modules, each with its libraries and its entry: $(echo $modules)"
version=$(kronalt --version)
log "kronalt --version: $version"
[[ $version == "Kronalt "* ]] || fail "unexpected version text"
! grep -qa 'kronalt\.invalid' "$(command -v kronalt)" ||
  fail "the program carries the placeholder support address"
log "no placeholder support address in the program: passed"

# One headless start of the installed program, in a home of its own: F1 must show
# the installed manual, Beenden must end it normally, and nothing may land in /usr.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
touch "$work/before-start"
sleep 1 # file times have a granularity; anything written from now on is newer
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  kronalt 2> "'"$work"'/kronalt.log" & pid=$!
  window=$(timeout 30 xdotool search --sync --name "^Kronalt  " | head -1)
  echo "package-check: main window is up"
  xdotool mousemove --window "$window" 153 17 click 1    # Hilfe
  timeout 30 xdotool search --sync --name "^Hilfe" > /dev/null ||
    { echo "package-check: FAILED: no help window (manual not found?)" >&2; kill $pid; exit 1; }
  echo "package-check: help window shows the installed manual"
  # Without a window manager the help window covers the main window: move it aside.
  xdotool windowmove "$(xdotool search --name "^Hilfe" | head -1)" 400 300
  xdotool mousemove --window "$window" 225 17 click 1    # Beenden
  timeout 30 tail --pid=$pid -f /dev/null
  wait $pid
' || { cat "$work/kronalt.log" >&2; fail "headless start of the installed program"; }
log "installed program started headless and ended normally"
written=$(find "$HOME" -type f -newer "$work/before-start" -printf '%P\n' | sort | tr '\n' ' ')
log "it wrote in the user's folders: ${written:-nothing}"
under_usr=$(find /usr -newer "$work/before-start" -print)
[[ -z $under_usr ]] || fail "written under /usr: $under_usr"
log "nothing written under /usr: passed"

$sudo dpkg -r kronalt > /dev/null
log "package removed again"
