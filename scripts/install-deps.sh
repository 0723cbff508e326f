#!/usr/bin/env bash
# Installs the Debian packages that Kronalt needs: to build and run the program
# always, and with --tests also what the tests, benchmarks and checks need.
# Idempotent: packages already present are left alone, and the package lists are
# refreshed once, only when something has to be installed.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-multimedia-dev
  libxlsxwriter-dev libzip-dev
  libqt6sql6-sqlite
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  libmosquitto-dev libsecret-1-dev
  fonts-liberation fonts-liberation2
  qt6-translations-l10n
  libc-l10n locales
)

test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick openbox
  clang-format
  desktop-file-utils appstream librsvg2-bin
  libreoffice-writer-nogui libreoffice-calc-nogui
  python3-openpyxl poppler-utils
  sqlite3
  chromium
  mosquitto mosquitto-clients
)

packages=("${build_packages[@]}")
if [[ ${1:-} == --tests ]]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The system's error texts come in German through a German locale, from the C
# library's translations (libc-l10n); a machine without one gets the program's own
# table of the common texts. Made here once, as "dpkg-reconfigure locales" would.
if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
  echo "Making the locale de_DE.UTF-8"
  $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
