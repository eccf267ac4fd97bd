#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows version and its packages (scripts/package-windows.sh: the installer test
# installs the real one) and runs its tests as Windows programs under Wine, on a virtual X display;
# exits non-zero on any failure (under CI, CI=true, also on a skipped test).
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
bash "$root/scripts/package-windows.sh"

cd "$root/build-windows"
# The build's own Wine prefix (the tests name it too), made once; Wine's .NET and HTML engines
# are not needed and would ask to be downloaded.
export WINEPREFIX="$PWD/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
results="$PWD/ctest-results.xml"
rm -f "$results"
status=0
# One test at a time: the window tests need the keyboard focus for themselves. The whole output of
# every test goes into the results, so that no SKIP line is cut off.
RESULTS=$results xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
    set -u
    [ -f "$WINEPREFIX/system.reg" ] || { wineboot --init && wineserver -w; }
    ctest --output-on-failure --timeout 300 \
        --output-junit "$RESULTS" --test-output-size-passed 10000000
    status=$?
    wineserver -k 2>/dev/null
    exit $status' || status=$?
# Skipped tests are listed, and fail the run under CI.
bash "$root/scripts/report-skipped.sh" "$results" || status=1
exit "$status"
