#!/usr/bin/env bash
# Makes the picture of docs/books.md again with the project's own tools:
# MuseScore turns two of its demos into MusicXML, kxhost joins them into a
# book with the real plug-in and draws every part's systems before and after
# the plug-in started the second piece.
#
#   docs/images/make-book-picture.sh [NATIVE-BUILD-FOLDER]   (default build/native)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/native}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scores=()
for name in Reunion Unclaimed_Gift; do
  demo=$(dpkg -L musescore3-common | grep "/demos/$name\.msc[xz]$")
  QT_QPA_PLATFORM=offscreen mscore3 -o "$work/$name.musicxml" "$demo" >/dev/null 2>&1
  scores+=("$work/$name.musicxml")
done
"$build/tools/kxhost/kxhost" join "${scores[@]}" --title "Two demos" \
  --plugin "$build/plugin/KXRarAveda.so" -o "$work/book.musicxml" \
  --svg "$root/docs/images/book-join.svg" >/dev/null 2>&1
echo "wrote docs/images/book-join.svg"
