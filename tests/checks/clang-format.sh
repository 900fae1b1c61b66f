#!/usr/bin/env bash
# Every C++ source and header of the tree is formatted as .clang-format says, by
# the clang-format of Debian 12 (clang-format-14): another version formats some
# constructs differently, so the gate names the one it was written for. The
# export table (abi/hostexports.inc) is a list of macro rows laid out by hand.
set -euo pipefail
cd "${KX_ROOT:-$(dirname "${BASH_SOURCE[0]}")/../..}"

formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "$formatter is missing: ./kx deps installs it"; exit 1; }

mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')
present=()
for file in "${files[@]}"; do
  [[ -f $file ]] && present+=("$file")
done
if ! report=$("$formatter" --dry-run -Werror "${present[@]}" 2>&1); then
  mapfile -t unformatted < <(sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' <<<"$report" | sort -u)
  if [[ ${#unformatted[@]} -eq 0 ]]; then
    printf '%s\n' "$report" | tail -n 20
    exit 1
  fi
  printf '%s differs from its clang-format form\n' "${unformatted[@]}"
  echo "format with: $formatter -i ${unformatted[*]}"
  exit 1
fi
