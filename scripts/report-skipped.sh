#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the tests that a CTest run (its JUnit results) did not really run: those CTest did not
# run or marked skipped, and any test whose output has a SKIP line. Under CI (CI=true) a skipped
# test fails: the exit status is 1. Missing results fail too.
# usage: scripts/report-skipped.sh RESULTS.xml
set -euo pipefail
results=$1
[ -f "$results" ] || { echo "CTest wrote no results ($results)." >&2; exit 1; }
skipped=$(awk '
    /<testcase / { match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7) }
    /<testcase .*status="(notrun|disabled)"/ || /^SKIP   : / || /<system-out>SKIP   : / {
        if (!(name in seen)) { seen[name] = 1; print name }
    }' "$results")
[ -z "$skipped" ] && exit 0
echo
echo "Skipped tests (each one's SKIP lines are in $results):"
printf '    %s\n' $skipped
if [ "${CI:-}" = true ]; then
    echo "Under CI a skipped test fails the run." >&2
    exit 1
fi
