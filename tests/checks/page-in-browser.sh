#!/usr/bin/env bash
# The local page of `kxhost serve`, driven in headless Chromium: one of
# MuseScore's demos is opened, a new piece started at a clicked measure, the
# step undone and done again, and the download compared byte for byte with
# what `kxhost run --musicxml` writes; requests without the token or for
# another host are refused, bad uploads get their messages, and two demos
# opened together make the book `kxhost join` writes.
set -euo pipefail
: "${KX_ROOT:?}" "${KX_NATIVE:?}"

host=$KX_NATIVE/tools/kxhost/kxhost
plugin=$KX_NATIVE/plugin/KXRarAveda.so
for file in "$host" "$plugin"; do
  [[ -f $file ]] || { echo "missing $file (build the native preset)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The suite's conversions, where it made them; else MuseScore converts here.
demo_score() {
  local score=$KX_NATIVE/tools/kxhost/tests/scratch/demos/$1.musicxml demo
  if [[ ! -f $score ]]; then
    demo=$(dpkg -L musescore3-common | grep -m1 "/demos/$1\.msc[xz]$")
    score=$work/$1.musicxml
    QT_QPA_PLATFORM=offscreen mscore3 -o "$score" "$demo" >/dev/null 2>&1
  fi
  echo "$score"
}

node "$KX_ROOT/tests/checks/page-in-browser.mjs" --kxhost "$host" --plugin "$plugin" \
  --score "$(demo_score Fugue_1)" --second "$(demo_score Dynamic_Strings)" --measure 14 \
  --work "$work" "$@"
