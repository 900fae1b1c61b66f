#!/usr/bin/env bash
# On real scores, the Windows plug-in under Wine and the native one give the
# same MusicXML: MuseScore's demos are imported natively, Start Rar Aveda runs
# once in each host, and each result is exported into the original score. The
# two exports must be the same bytes, and differ from the score they started
# from. (The Windows host has no MusicXML of its own; it runs on the document.)
set -euo pipefail

# shellcheck source=tests/checks/both-hosts.bash
source "$(dirname "${BASH_SOURCE[0]}")/both-hosts.bash"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The suite's conversions, where it made them; else MuseScore converts here.
cache=$KX_NATIVE/tools/kxhost/tests/scratch/demos

# demo | measure of the new piece
runs=("Fugue_1|14" "Dynamic_Strings|9")

failures=0
for run in "${runs[@]}"; do
  IFS='|' read -r name measure <<<"$run"
  score=$cache/$name.musicxml
  if [[ ! -f $score ]]; then
    demo=$(dpkg -L musescore3-common | grep -m1 "/demos/$name\.msc[xz]$")
    score=$work/$name.musicxml
    QT_QPA_PLATFORM=offscreen mscore3 -o "$score" "$demo" >/dev/null 2>&1
  fi
  "$native_host" import "$score" -o "$work/$name.json" >/dev/null
  "$native_host" run "$native_plugin" "$work/$name.json" --item 0 --measures "$measure" \
    -o "$work/$name-native.json" >/dev/null
  (cd "$wine_dir" && "$KX_WINE" FINALE.EXE run "Z:$wine_plugin" "Z:$work/$name.json" --item 0 \
    --measures "$measure" -o "Z:$work/$name-wine.json") >"$work/$name-wine.txt" 2>&1 </dev/null ||
    { echo "FAIL $name: the Windows host failed"; tail -n 5 "$work/$name-wine.txt"; failures=$((failures + 1)); continue; }
  for side in native wine; do
    "$native_host" export "$work/$name-$side.json" --into "$score" -o "$work/$name-$side.musicxml" >/dev/null
  done
  if ! cmp -s "$work/$name-native.musicxml" "$work/$name-wine.musicxml"; then
    echo "FAIL $name: the exports differ"
    diff "$work/$name-native.musicxml" "$work/$name-wine.musicxml" | head -n 20
    failures=$((failures + 1))
  elif cmp -s "$work/$name-native.musicxml" "$score"; then
    echo "FAIL $name: the export did not change the score"
    failures=$((failures + 1))
  else
    echo "ok   $name at measure $measure"
  fi
done

[[ $failures -eq 0 ]] || { echo "$failures run(s) failed"; exit 1; }
echo "all ${#runs[@]} scores agree"
