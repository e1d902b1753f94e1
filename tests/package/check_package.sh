#!/usr/bin/env bash
# The Debian package from an existing build folder: cpack -G DEB, then what the .deb
# holds (dpkg -c), its control fields, lintian's verdict, and the programs unpacked into
# a scratch root with dpkg -x and started from there: --version of each (the window's
# without any display), fls-sim --demo on the installed demo bus answering a fls-cli
# run, fls-cli reading the installed English catalogue before its built-in one; the udev
# rule, inactive, with what it sets and the command that turns it on.
#
#   check_package.sh BUILD_DIR VERSION DESKTOP_ID LRELEASE
set -euo pipefail
BUILD=$1 VERSION=$2 ID=$3 LRELEASE=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

W=$(mktemp -d /tmp/fls-package.XXXXXX)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$W"
}
trap cleanup EXIT

# ---- the package
(cd "$BUILD" && cpack -G DEB -B "$W/out" >"$W/cpack.log" 2>&1) || { cat "$W/cpack.log"; fail "cpack failed"; }
ARCH=$(dpkg --print-architecture)
DEB=$W/out/fls-configurator_${VERSION}_${ARCH}.deb
[ -f "$DEB" ] || { ls -l "$W/out"; fail "no $DEB"; }
echo "package: $(basename "$DEB"), $(du -k "$DEB" | cut -f1) KiB"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = fls-configurator ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# dpkg-shlibdeps named the libraries the programs link; the window system plugins are ours.
depends=$(field Depends)
for dep in libqt6core6 libqt6widgets6 libqt6serialport6 libc6 qt6-qpa-plugins; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -q "fls-cli" <<<"$(field Description)" || fail "the description does not tell of fls-cli"

dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$W/files"
expect=(
  /usr/bin/fls-configurator /usr/bin/fls-cli /usr/bin/fls-sim
  "/usr/share/applications/$ID.desktop" "/usr/share/metainfo/$ID.metainfo.xml"
  /usr/share/man/man1/fls-configurator.1.gz /usr/share/man/man1/fls-cli.1.gz /usr/share/man/man1/fls-sim.1.gz
  /usr/share/icons/hicolor/scalable/apps/fls-configurator.svg
  /usr/share/fls-configurator/lang/fls_en.qm /usr/share/fls-configurator/demo-bus.json
  /usr/share/fls-configurator/70-fls-configurator.rules
  /usr/share/doc/fls-configurator/copyright /usr/share/doc/fls-configurator/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expect+=("/usr/share/icons/hicolor/${size}x${size}/apps/fls-configurator.png")
done
for f in "${expect[@]}"; do grep -qx "$f" "$W/files" || fail "the package lacks $f"; done
# Nothing of the build: no libraries, headers or test programs.
if grep -v -e '^/usr/bin/fls-\(configurator\|cli\|sim\)$' -e '^/usr/share/' -e '/$' "$W/files"; then
  fail "files outside /usr/bin and /usr/share (above)"
fi
[ "$(grep -c '^/usr/bin/.' "$W/files")" = 3 ] || fail "other programs in /usr/bin: $(grep '^/usr/bin/.' "$W/files")"

lintian --tag-display-limit 0 "$DEB" >"$W/lintian" 2>&1 || true
if grep '^E:' "$W/lintian"; then fail "lintian errors (above)"; fi
cat "$W/lintian"

# ---- unpacked into a scratch root
R=$W/root
dpkg -x "$DEB" "$R"
kind=$(file "$R/usr/bin/fls-cli")
grep -q ', stripped' <<<"$kind" || fail "fls-cli is not stripped: $kind"
for p in fls-configurator fls-cli fls-sim; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$R/usr/bin/$p" --version) \
    || fail "$p --version exited $?"
  [ "$out" = "$p $VERSION" ] || fail "$p --version: '$out'"
done

# The udev rule is installed inactive: nowhere udev reads rules from. It gives the seat's
# user the USB adapters and keeps ModemManager off them, and it names the command that
# turns it on.
if grep -e '^/lib/udev/' -e '^/usr/lib/udev/' -e '^/etc/' "$W/files"; then
  fail "files where udev or the system would use them at once (above)"
fi
rules=$R/usr/share/fls-configurator/70-fls-configurator.rules
rule=$(grep -v -e '^#' -e '^$' "$rules")
[ "$(wc -l <<<"$rule")" = 1 ] || fail "the rule file holds more than one rule: $rule"
for part in 'SUBSYSTEM=="tty"' 'ttyUSB[0-9]*' 'ttyACM[0-9]*' 'TAG+="uaccess"' 'ENV{ID_MM_DEVICE_IGNORE}="1"'; do
  grep -qF -- "$part" <<<"$rule" || fail "the udev rule lacks $part: $rule"
done
grep -qF 'sudo cp /usr/share/fls-configurator/70-fls-configurator.rules /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger' "$rules" \
  || fail "the rule file does not name the command that turns it on"
grep -qaF /usr/share/fls-configurator/70-fls-configurator.rules "$R/usr/bin/fls-configurator" \
  || fail "the configurator's advice does not name the installed rule"

desktop-file-validate "$R/usr/share/applications/$ID.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=fls-configurator' "$R/usr/share/applications/$ID.desktop" || fail "Exec"
grep -qx 'Icon=fls-configurator' "$R/usr/share/applications/$ID.desktop" || fail "Icon"
appstreamcli validate --no-net "$R/usr/share/metainfo/$ID.metainfo.xml" || fail "appstreamcli validate"

# The manual pages come from each program's --help: the options are there.
for p in fls-cli:--baud fls-sim:--demo fls-configurator:--port; do
  page=$R/usr/share/man/man1/${p%%:*}.1.gz
  text=$(zcat "$page")
  grep -q '^\.SH NAME' <<<"$text" || fail "$page has no NAME"
  grep -q -- "${p#*:}" <<<"$text" || fail "$page does not name ${p#*:}"
done

# fls-sim --demo finds the installed demo bus beside its folder; fls-cli reads sensor
# 1's serial number from it.
mkfifo "$W/sim.in"
"$R/usr/bin/fls-sim" --demo --quiet --link "$W/tty0" <"$W/sim.in" >"$W/sim.out" 2>"$W/sim.err" &
sim_pid=$!
exec 3>"$W/sim.in"
for _ in $(seq 200); do [ -s "$W/sim.out" ] && break; sleep 0.05; done
[ -s "$W/sim.out" ] || { cat "$W/sim.err"; fail "fls-sim --demo printed no terminal"; }
serial=$(grep -m1 -o '"serial_number": *[0-9]*' "$R/usr/share/fls-configurator/demo-bus.json" | grep -o '[0-9]*$')
out=$(LC_ALL=C "$R/usr/bin/fls-cli" --port "$W/tty0" --baud 9600 --address 1 --json serial) \
  || fail "fls-cli serial exited $?: $out"
grep -q "\"serial_number\":$serial," <<<"$out" || fail "fls-cli serial: $out (the demo bus has $serial)"
echo quit >&3
exec 3>&-
wait "$sim_pid" || fail "fls-sim exited $?"
sim_pid=""

# The installed catalogue comes before the built-in one: one changed text shows.
cat >"$W/mark.ts" <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>cli</name>
    <message>
        <source>эта справка</source>
        <translation>help from the installed catalogue</translation>
    </message>
</context>
</TS>
TS
"$LRELEASE" -silent "$W/mark.ts" -qm "$R/usr/share/fls-configurator/lang/fls_en.qm"
grep -q 'help from the installed catalogue' <<<"$(LC_ALL=C "$R/usr/bin/fls-cli" --help)" \
  || fail "fls-cli did not read the installed catalogue"

echo "package checked"
