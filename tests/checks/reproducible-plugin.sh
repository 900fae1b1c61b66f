#!/usr/bin/env bash
# Two builds of the same source give the same KXRarAveda.fxt, byte for byte:
# the Windows build is made once more from scratch in a folder of another
# name and its module compared with the one the test run built. No time stamp
# goes into the module and no folder name either (the build maps both the
# checkout and the build folder to fixed names).
set -euo pipefail

: "${KX_ROOT:?}" "${KX_WIN32:?}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cmake --preset win32 -S "$KX_ROOT" -B "$work/again" >"$work/configure.log" 2>&1 </dev/null ||
  ! cmake --build "$work/again" --target KXRarAveda -j "${KX_JOBS:-2}" >"$work/build.log" 2>&1 </dev/null; then
  tail -n 40 "$work/configure.log" "$work/build.log" 2>/dev/null
  exit 1
fi
status=0
for file in KXRarAveda.fxt KXRarAveda.fxt.debug; do
  first=$KX_WIN32/plugin/$file
  second=$work/again/plugin/$file
  [[ -f $first || -f $second ]] || continue
  if ! cmp "$first" "$second"; then
    echo "$file differs between two builds"
    status=1
  fi
done
exit $status
