#!/usr/bin/env bash
# Makes the user guide's picture again with the project's own tools: MuseScore
# turns its demo "Reunion" into MusicXML, and kxhost runs the real plug-in on
# it (Start Rar Aveda at the ninth measure) and draws every part's systems
# before and after.
#
#   docs/images/make-guide-pictures.sh [NATIVE-BUILD-FOLDER]   (default build/native)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/native}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

demo=$(dpkg -L musescore3-common | grep -m1 '/demos/Reunion\.msc[xz]$')
QT_QPA_PLATFORM=offscreen mscore3 -o "$work/Reunion.musicxml" "$demo" >/dev/null 2>&1
"$build/tools/kxhost/kxhost" run "$build/plugin/KXRarAveda.so" --musicxml "$work/Reunion.musicxml" \
  --item 0 --measures 9-9 -o "$work/after.musicxml" --svg "$root/docs/images/guide-before-after.svg" >/dev/null
echo "wrote docs/images/guide-before-after.svg"
