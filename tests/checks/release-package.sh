#!/usr/bin/env bash
# The release zip, packed from the Windows build as `./kx package` packs it:
# it holds exactly the files a musician gets, every one of them under its
# checksum in SHA256SUMS, the module without debug information but naming the
# debug file beside it, and the packed module still passes kxhost validate's
# checks of the file.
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
expected="CHANGELOG.md KXRarAveda.fxt KXRarAveda.fxt.debug LICENSE SHA256SUMS user-guide.md"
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
