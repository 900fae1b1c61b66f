#!/usr/bin/env bash
# The release zip, packed from the Windows build as `./kx package` packs it:
# it holds exactly the files a musician gets, every one of them under its
# checksum in SHA256SUMS, the guide also as a page a browser opens, the module
# without debug information but naming the debug file beside it, and the
# packed module still passes kxhost validate's checks of the file.
set -euo pipefail

: "${KX_ROOT:?}" "${KX_NATIVE:?}" "${KX_WIN32:?}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$KX_WIN32" && cpack -B "$work/out") >"$work/cpack.log" 2>&1 </dev/null; then
  cat "$work/cpack.log"
  exit 1
fi
version=$(sed -n 's/^project(KXRarAveda VERSION \([0-9.]*\) .*/\1/p' "$KX_ROOT/CMakeLists.txt")
zip=$work/out/KXRarAveda-$version.zip
[[ -f $zip ]] || { echo "no KXRarAveda-$version.zip; cpack made: $(ls "$work/out")"; exit 1; }

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
dir=$work/unpacked/KXRarAveda-$version
[[ -d $dir ]] || { echo "the zip has no folder KXRarAveda-$version"; exit 1; }

status=0
expected="CHANGELOG.md KXRarAveda.fxt KXRarAveda.fxt.debug LICENSE SHA256SUMS user-guide.html user-guide.md"
found=$(cd "$dir" && find . -mindepth 1 | sed 's#^\./##' | sort | tr '\n' ' ' | sed 's/ $//')
if [[ $found != "$expected" ]]; then
  echo "the zip holds: $found"
  echo "      wanted: $expected"
  status=1
fi

# Every file but the list itself, each once.
summed=$(awk '{print $2}' "$dir/SHA256SUMS" | sort | tr '\n' ' ' | sed 's/ $//')
if [[ $summed != "${expected/ SHA256SUMS/}" ]]; then
  echo "SHA256SUMS covers: $summed"
  status=1
fi
if ! (cd "$dir" && sha256sum --check --strict --quiet SHA256SUMS); then
  echo "a checksum in SHA256SUMS does not match its file"
  status=1
fi

# The HTML guide is the Markdown one, whole, and a browser opens it from disk
# with nothing to fetch: every section, the picture inside the page.
html=$dir/user-guide.html
if grep -E -q '(src|href)="[^"#]' "$html"; then
  echo "user-guide.html refers to something outside itself:"
  grep -E -o '(src|href)="[^"#][^"]*"' "$html" | head -n 5
  status=1
fi
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)  # Chromium will not start as root without it
if ! timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/browser" "${sandbox[@]}" --dump-dom "file://$html" \
  >"$work/dom.html" 2>"$work/browser.log"; then
  echo "headless Chromium could not open user-guide.html:"
  tail -n 20 "$work/browser.log"
  status=1
fi
wanted_headings=$(sed -n 's/^## //p' "$dir/user-guide.md")
shown_headings=$(grep -o '<h2>[^<]*</h2>' "$work/dom.html" | sed 's/<[^>]*>//g; s/&amp;/\&/g')
if [[ $shown_headings != "$wanted_headings" ]]; then
  echo "the sections Chromium shows in user-guide.html:"
  echo "$shown_headings"
  echo "are not those of user-guide.md:"
  echo "$wanted_headings"
  status=1
fi
if ! grep -q '<figure><svg' "$work/dom.html"; then
  echo "user-guide.html holds no picture"
  status=1
fi
if ! grep -q '32-bit Finale for Windows' "$work/dom.html"; then
  echo "user-guide.html does not say which Finale the plug-in loads into"
  status=1
fi

objdump=i686-w64-mingw32-objdump
sections=$("$objdump" -h "$dir/KXRarAveda.fxt" | awk '{print $2}')
if grep -q '^\.debug' <<<"$sections"; then
  echo "KXRarAveda.fxt still carries debug information:"
  grep '^\.debug' <<<"$sections"
  status=1
fi
if ! grep -qx '\.gnu_debuglink' <<<"$sections"; then
  echo "KXRarAveda.fxt does not name its debug file"
  status=1
fi
if ! "$objdump" -h "$dir/KXRarAveda.fxt.debug" | grep -q ' \.debug_info '; then
  echo "KXRarAveda.fxt.debug holds no debug information"
  status=1
fi

checks=()
for check in binary-format binary-exports binary-imports binary-version binary-hardening; do
  checks+=(--check "$check")
done
if ! "$KX_NATIVE/tools/kxhost/kxhost" validate "$dir/KXRarAveda.fxt" "${checks[@]}" --only-failed \
  >"$work/validate.txt" 2>&1; then
  echo "the packed module fails kxhost validate:"
  cat "$work/validate.txt"
  status=1
fi
exit $status
