#!/usr/bin/env bash
# The Windows plug-in under Wine and the native one write the same documents,
# to the byte, and report the same results: each run below goes through the
# command-line host twice, natively (kxhost, KXRarAveda.so) and as the Windows
# host (FINALE.EXE, KXRarAveda.fxt) under Wine.
#
# A baseline run that the plug-in refuses (Start Rar Aveda at measure 1) gives
# each document as the host writes it untouched; a run marked "changes" must
# differ from its baseline (or from the output it started from), so two runs
# that both did nothing cannot pass.
set -euo pipefail

# shellcheck source=tests/checks/both-hosts.bash
source "$(dirname "${BASH_SOURCE[0]}")/both-hosts.bash"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/wine"

# name | input (an example, or @name: the native output of an earlier run) | expect | kxhost run options
runs=(
  "suite-base|suite-three-movements.json|same|--item 0 --measures 1"
  "suite-second-movement|suite-three-movements.json|changes|--item 0 --measures 25-30"
  "suite-third-movement-in-a-part|@suite-second-movement|changes|--item 0 --measures 49 --part 2"
  "suite-again|@suite-second-movement|changes|--item 0 --measures 25"
  "suite-fix-indent|@suite-third-movement-in-a-part|changes|--item 1 --measures 1-72 --part 3"
  "suite-older-host|suite-three-movements.json|changes|--item 0 --measures 25 --host-version 0x0F000200"
  "song-base|song.json|same|--item 0 --measures 1"
  "song-second-verse|song.json|changes|--item 0 --measures 17-20"
  "song-fix-indent-older-host|@song-second-verse|changes|--item 1 --measures 1-32 --host-version 0x0F000200"
  "hymn-base|hymn-older-host.json|same|--item 0 --measures 1 --host-version 0x0E000000"
  "hymn-second-verse|hymn-older-host.json|changes|--item 0 --measures 9-12 --host-version 0x0E000000"
)

input_of() {
  local input=$1
  if [[ $input == @* ]]; then
    echo "$work/native/${input#@}.json"
  else
    echo "$KX_ROOT/examples/$input"
  fi
}

# The report without the lines that name files, which differ between the two hosts.
report_of() {
  grep -v -E '^(plug-in|document|written) ' "$1"
}

failures=0
fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

for run in "${runs[@]}"; do
  IFS='|' read -r name input expect options <<<"$run"
  doc=$(input_of "$input")
  read -r -a args <<<"$options"
  native_status=0
  "$native_host" run "$native_plugin" "$doc" "${args[@]}" -o "$work/native/$name.json" \
    >"$work/native/$name.txt" 2>&1 || native_status=$?
  wine_status=0
  (cd "$wine_dir" && "$KX_WINE" FINALE.EXE run "Z:$wine_plugin" "Z:$doc" "${args[@]}" \
    -o "Z:$work/wine/$name.json") >"$work/wine/$name.txt" 2>&1 </dev/null || wine_status=$?

  if [[ $native_status -ne 0 || $wine_status -ne 0 ]]; then
    fail "$name" "exit status native $native_status, Wine $wine_status"
    tail -n 5 "$work/native/$name.txt" "$work/wine/$name.txt"
    continue
  fi
  if ! cmp -s "$work/native/$name.json" "$work/wine/$name.json"; then
    fail "$name" "the documents differ"
    diff "$work/native/$name.json" "$work/wine/$name.json" | head -n 20
    continue
  fi
  if ! diff <(report_of "$work/native/$name.txt") <(report_of "$work/wine/$name.txt") >"$work/report.diff"; then
    fail "$name" "the reports differ"
    head -n 20 "$work/report.diff"
    continue
  fi
  # A run on an earlier run's output must change that output; any other, the
  # untouched document of its family.
  if [[ $input == @* ]]; then
    base=$doc
  else
    base=$work/native/${name%%-*}-base.json
  fi
  if [[ $expect == changes ]] && cmp -s "$work/native/$name.json" "$base"; then
    fail "$name" "the document did not change"
    continue
  fi
  echo "ok   $name ($(grep -m1 '^result' "$work/native/$name.txt"))"
done

[[ $failures -eq 0 ]] || { echo "$failures run(s) failed"; exit 1; }
echo "all ${#runs[@]} runs agree"
