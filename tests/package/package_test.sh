#!/bin/sh
# Packages the already-built tree, unpacks the .deb into a scratch root and checks what it holds:
# the control fields, the files, the systemd unit, the manual page against --help, the example
# settings file, and the packaged programs running the unit's own command over a demo estate.
# usage: package_test.sh BUILD_DIR
set -eu

BUILD=$(cd "$1" && pwd)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
ROOT="$SCRATCH/root"
failures=0

# dash's echo would expand the manual page's backslashes.
say() {
    printf '%s\n' "$1"
}

fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# --- the package -------------------------------------------------------------------------------
if ! (cd "$BUILD" && cpack -B "$SCRATCH/out") >"$SCRATCH/cpack.log" 2>&1; then
    cat "$SCRATCH/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
set -- "$SCRATCH"/out/korvane_*_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "FAIL: expected one korvane_*.deb, got: $*"
    exit 1
fi
DEB=$1
echo "package: $(basename "$DEB")"

# --- control fields ----------------------------------------------------------------------------
[ "$(dpkg-deb -f "$DEB" Package)" = korvane ] || fail "Package is not korvane"
depends=$(dpkg-deb -f "$DEB" Depends | tr ',' '\n' | sed 's/(.*)//; s/ //g')
for needed in libqt6core6 libqt6sql6 libqt6widgets6 libqt6sql6-odbc libqt6sql6-sqlite unixodbc tdsodbc adduser; do
    say "$depends" | grep -qx "$needed" || fail "Depends lacks $needed: $(dpkg-deb -f "$DEB" Depends)"
done
dpkg-deb -e "$DEB" "$SCRATCH/control"
[ "$(cat "$SCRATCH/control/conffiles")" = /etc/korvane/Korvane.ini ] ||
    fail "conffiles is not the settings file alone: $(cat "$SCRATCH/control/conffiles")"
for script in postinst prerm postrm; do
    [ -x "$SCRATCH/control/$script" ] || fail "$script missing or not executable"
    sh -n "$SCRATCH/control/$script" || fail "$script does not parse"
done

# --- files -------------------------------------------------------------------------------------
dpkg-deb -x "$DEB" "$ROOT"
for program in usr/bin/morvelintaxis usr/bin/korvane-estate; do
    [ -x "$ROOT/$program" ] || fail "$program missing or not executable"
done
[ -f "$ROOT/usr/lib/korvane/morvelintaxis-window.so" ] || fail "the window module is missing"
SOURCE=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")
for schema in sqlite/common.sql sqlite/korvane.sql sqlserver/common.sql sqlserver/korvane.sql; do
    cmp -s "$SOURCE/schema/$schema" "$ROOT/usr/share/korvane/$schema" || fail "usr/share/korvane/$schema differs"
done
[ -f "$ROOT/lib/systemd/system/morvelintaxis.service" ] || fail "systemd unit missing"
gzip -t "$ROOT/usr/share/man/man1/morvelintaxis.1.gz" || fail "manual page is not gzip"
# Debian's conventions: the copyright file in the machine-readable format, and the changelog
# compressed, its latest entry the package's version.
DOC="$ROOT/usr/share/doc/korvane"
head -n 1 "$DOC/copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "usr/share/doc/korvane/copyright is missing or not in the machine-readable format"
if gzip -dc "$DOC/changelog.gz" >"$SCRATCH/changelog" 2>/dev/null; then
    logged=$(dpkg-parsechangelog -l "$SCRATCH/changelog" -S Version 2>&1) || true
    [ "$logged" = "$(dpkg-deb -f "$DEB" Version)" ] ||
        fail "the changelog's latest version ($logged) is not the package's ($(dpkg-deb -f "$DEB" Version))"
else
    fail "usr/share/doc/korvane/changelog.gz is missing or not gzip"
fi
# The settings file holds a password: not readable by all.
dpkg-deb -c "$DEB" >"$SCRATCH/contents"
grep -q '^-rw-r----- root/root .* \./etc/korvane/Korvane\.ini$' "$SCRATCH/contents" ||
    fail "etc/korvane/Korvane.ini is not root's, mode 0640"

# --- systemd unit ------------------------------------------------------------------------------
UNIT="$ROOT/lib/systemd/system/morvelintaxis.service"
if command -v systemd-analyze >/dev/null; then
    # Checked as installed, but with the program where it was unpacked.
    mkdir "$SCRATCH/unit"
    sed "s|^ExecStart=/usr/bin/|ExecStart=$ROOT/usr/bin/|" "$UNIT" >"$SCRATCH/unit/morvelintaxis.service"
    # Unknown keys and bad values only print warnings, so any output fails.
    verify=$(systemd-analyze verify --man=no "$SCRATCH/unit/morvelintaxis.service" 2>&1) || true
    [ -z "$verify" ] || fail "systemd-analyze verify: $verify"
else
    echo "note: systemd-analyze is not installed; the unit was not verified"
fi
for line in 'Restart=on-failure' 'RestartPreventExitStatus=1' 'KillSignal=SIGTERM' 'StateDirectory=korvane' \
    'User=korvane' 'ProtectSystem=strict' 'NoNewPrivileges=yes' 'PrivateTmp=yes'; do
    grep -qx "$line" "$UNIT" || fail "the unit lacks $line"
done
grep -q '^ExecReload=' "$UNIT" && fail "the unit has ExecReload, but the service has no reload signal"

# --- manual page against --help ----------------------------------------------------------------
help=$("$ROOT/usr/bin/morvelintaxis" --help)
page=$(gzip -dc "$ROOT/usr/share/man/man1/morvelintaxis.1.gz")
# The page's source with its escapes undone: "\-\-ini" reads "--ini", "\fB" goes.
plain=$(say "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
helpOptions=$(say "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$helpOptions" ] || fail "--help lists no options"
for option in $helpOptions; do
    say "$plain" | grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" || fail "the manual page lacks $option"
done
pageOptions=$(say "$plain" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
for option in $pageOptions; do
    say "$helpOptions" | grep -qx -- "$option" || fail "the manual page documents $option, which --help does not list"
done
warnings=$(say "$page" | groff -man -ww -z 2>&1) || true
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"

# --- the example settings file -----------------------------------------------------------------
# Every setting README's example shows is in the packaged file, with a comment line right above it.
EXAMPLE="$ROOT/etc/korvane/Korvane.ini"
keys=$(sed -n '/^```ini$/,/^```$/p' "$SOURCE/README.md" | sed -n 's/^\([A-Za-z][A-Za-z]*\)=.*/\1/p')
[ -n "$keys" ] || fail "README shows no settings in an ini block"
for key in $keys; do
    above=$(awk -v key="$key" 'index($0, key "=") == 1 { print previous; found = 1; exit } { previous = $0 }
        END { if (!found) print "(absent)" }' "$EXAMPLE")
    case "$above" in
    ";"*) ;;
    "(absent)") fail "the example settings file lacks $key, which README documents" ;;
    *) fail "the example settings file has no comment line above $key" ;;
    esac
done
# Read by the packaged program as shipped, but with its host on a closed local port: the error
# names the database it read and the driver ODBC loaded, and never the password.
sed 's/^Host=.*/Host=127.0.0.1,1/' "$ROOT/etc/korvane/Korvane.ini" >"$SCRATCH/example.ini"
status=0
"$ROOT/usr/bin/morvelintaxis" --headless --ini "$SCRATCH/example.ini" --home "$SCRATCH" --passes 0 \
    >"$SCRATCH/example.out" 2>"$SCRATCH/example.err" || status=$?
[ "$status" -eq 3 ] || fail "the example settings, no server: exit $status, expected 3"
grep -q 'Failed to connect to database \[KorvaneCommon\]' "$SCRATCH/example.err" ||
    fail "the example's DBName was not read: $(cat "$SCRATCH/example.err")"
grep -q '\[FreeTDS\]' "$SCRATCH/example.err" ||
    fail "the example's OdbcDriver did not load FreeTDS: $(cat "$SCRATCH/example.err")"
pswd=$(sed -n 's/^Pswd=//p' "$ROOT/etc/korvane/Korvane.ini")
grep -qF -- "$pswd" "$SCRATCH/example.out" "$SCRATCH/example.err" && fail "the password was printed"

# --- the packaged programs over a demo estate ---------------------------------------------------
# The estate tool must take the schema it was installed with: mark the unpacked copy.
echo 'CREATE TABLE PackagedSchemaMarker (Id INTEGER);' >>"$ROOT/usr/share/korvane/sqlite/common.sql"
ESTATE="$SCRATCH/estate"
"$ROOT/usr/bin/korvane-estate" create "$ESTATE" --stores 2 --scenario demo >"$SCRATCH/estate.log" 2>&1 ||
    { cat "$SCRATCH/estate.log"; fail "korvane-estate create"; }
marker=$(sqlite3 "$ESTATE/common.db" "SELECT name FROM sqlite_master WHERE name = 'PackagedSchemaMarker'")
[ "$marker" = PackagedSchemaMarker ] || fail "korvane-estate did not use the installed schema"

# The unit's own command line, rebased into the scratch root, with the configuration check added.
command=$(sed -n 's/^ExecStart=//p' "$UNIT" |
    sed "s|/usr/bin/|$ROOT/usr/bin/|; s|/etc/korvane/Korvane.ini|$ESTATE/Korvane.ini|; s|/var/lib/korvane|$SCRATCH/state|")
status=0
# shellcheck disable=SC2086
$command --passes 0 >"$SCRATCH/check.out" 2>"$SCRATCH/check.err" || status=$?
[ "$status" -eq 0 ] || fail "configuration check: exit $status: $(cat "$SCRATCH/check.err")"
[ -s "$SCRATCH/check.err" ] && fail "configuration check wrote to stderr: $(cat "$SCRATCH/check.err")"
grep -q 'Services found : 2 ' "$SCRATCH/check.out" || fail "configuration check: no 'Services found : 2'"
for branch in 001 002; do
    grep -q "Service 01/$branch : Store DB \[SQLite " "$SCRATCH/check.out" || fail "configuration check: no service 01/$branch"
done
[ "$failures" -eq 0 ] || { echo "--- configuration check output:"; cat "$SCRATCH/check.out"; }

# The window comes from its installed module (no display: the offscreen platform), and closes
# after start-up.
status=0
QT_QPA_PLATFORM=offscreen "$ROOT/usr/bin/morvelintaxis" --ini "$ESTATE/Korvane.ini" --home "$SCRATCH/window" \
    --passes 0 >"$SCRATCH/window.out" 2>"$SCRATCH/window.err" || status=$?
[ "$status" -eq 0 ] || fail "the packaged window: exit $status: $(cat "$SCRATCH/window.err")"

echo "package test: $failures failed"
[ "$failures" -eq 0 ]
