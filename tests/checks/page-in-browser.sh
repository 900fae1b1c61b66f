#!/usr/bin/env bash
# The local page of `kxhost serve`, driven in headless Chromium: one of
# MuseScore's demos is opened, a new piece started at a clicked measure, the
# step undone and done again, and the download compared byte for byte with
# what `kxhost run --musicxml` writes; requests without the token or for
# another host are refused, and bad uploads get their messages.
set -euo pipefail
: "${KX_ROOT:?}" "${KX_NATIVE:?}"

host=$KX_NATIVE/tools/kxhost/kxhost
plugin=$KX_NATIVE/plugin/KXRarAveda.so
for file in "$host" "$plugin"; do
  [[ -f $file ]] || { echo "missing $file (build the native preset)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=Fugue_1
score=$KX_NATIVE/tools/kxhost/tests/scratch/demos/$name.musicxml
if [[ ! -f $score ]]; then
  demo=$(dpkg -L musescore3-common | grep -m1 "/demos/$name\.msc[xz]$")
  score=$work/$name.musicxml
  QT_QPA_PLATFORM=offscreen mscore3 -o "$score" "$demo" >/dev/null 2>&1
fi

node "$KX_ROOT/tests/checks/page-in-browser.mjs" --kxhost "$host" --plugin "$plugin" \
  --score "$score" --measure 14 --work "$work" "$@"
