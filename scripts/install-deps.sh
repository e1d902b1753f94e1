#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the demo, the fuzzing (clang with
# libFuzzer and the sanitizer runtimes), the service history (Qt's SQLite and PostgreSQL
# drivers; the PostgreSQL 15 server and psql that the tests start and drive on their
# own) and the Debian package (cpack with
# dpkg-shlibdeps, manual pages by help2man, PNG icons by rsvg-convert, the checks of
# lintian, desktop-file-validate and appstreamcli) need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n qt6-svg-dev libqt6svg6 libgl1-mesa-dev
  fonts-dejavu-core
  xvfb xauth xdotool imagemagick
  ser2net socat
  libqt6sql6-sqlite libqt6sql6-psql postgresql-15 postgresql-client-15
  clang libclang-rt-14-dev libfuzzer-14-dev
  libgsf-1-dev libxlsxwriter-dev libzip-dev
  python3-xlrd python3-xlwt python3-openpyxl poppler-utils
  dpkg-dev fakeroot file help2man librsvg2-bin lintian desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
