#!/usr/bin/env bash
# ./kx build configures a build folder again when the presets it was made
# from change: a cache variable changed in CMakePresets.json reaches the
# folder that is already there. Run on a project of nothing but presets,
# beside a copy of kx, so the real build folders stay as they are.
set -euo pipefail

: "${KX_ROOT:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$KX_ROOT/kx" "$work/kx"
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(presets NONE)
CMAKE

presets() {
  cat >"$work/CMakePresets.json" <<JSON
{
  "version": 6,
  "configurePresets": [
    { "name": "native", "generator": "Unix Makefiles", "binaryDir": "\${sourceDir}/build/native",
      "cacheVariables": { "KX_PROBE": "$1" } }
  ]
}
JSON
}

probe() { sed -n 's/^KX_PROBE:[A-Z]*=//p' "$work/build/native/CMakeCache.txt"; }

presets first
(cd "$work" && KX_JOBS=1 ./kx build native >/dev/null)
[[ $(probe) == first ]] || { echo "the first configure did not take the preset's value: $(probe)"; exit 1; }

# Nothing changed: the folder is not configured again.
touch -d '2000-01-01' "$work/build/native/CMakeCache.txt"
(cd "$work" && KX_JOBS=1 ./kx build native >/dev/null)
[[ $(stat -c %Y "$work/build/native/CMakeCache.txt") -lt 1000000000 ]] ||
  { echo "configured again although the presets did not change"; exit 1; }

presets second
(cd "$work" && KX_JOBS=1 ./kx build native >/dev/null)
[[ $(probe) == second ]] || { echo "a changed preset did not reach the build folder: $(probe)"; exit 1; }
echo "reconfigured when the presets changed, and only then"
