#!/usr/bin/env bash
# The demo's report in a real browser: ./kx demo writes it and prints where,
# and headless Chromium opens that file from disk (report-in-browser.mjs says
# what it checks).
set -euo pipefail
cd "$KX_ROOT"
out=$(./kx demo)
report=$(sed -n 's/^kx: the report, for any browser: *//p' <<<"$out")
if [[ -z $report || ! -f $report ]]; then
  printf '%s\n' "$out"
  echo "./kx demo printed no report that is there"
  exit 1
fi
node tests/checks/report-in-browser.mjs "$report"
