#!/usr/bin/env bash
# Every project include of the layers stays inside what docs/architecture.md
# allows that layer ("What may include what"). The build gives each library
# only the include roots of what it links, so most wrong includes do not
# compile; this also catches the ones a shared root would let through and
# says which rule they break.
set -euo pipefail
cd "${KX_ROOT:-$(dirname "${BASH_SOURCE[0]}")/../..}"

# folder | the prefixes its quoted includes may start with
rules=(
  "abi|abi/"
  "platform|platform/"
  "hostbinding|hostbinding/ abi/ platform/"
  "framework|framework/ abi/ hostbinding/ platform/"
  "plugin|plugin/ abi/ framework/ hostbinding/"
  "simhost|simhost/ abi/"
  "musicxml|musicxml/ abi/ simhost/"
  "tools/binimage|tools/binimage/"
  "tools/kxhost|tools/kxhost/ abi/ simhost/ musicxml/ tools/binimage/"
)
# Headers no other layer may name, whatever its rule says.
private_to_simhost="simhost/internal/"
# The one documented exception: `kxhost show` decodes texts through the framework.
exception_file="tools/kxhost/commands/showcommand.cpp"
exception_prefix="framework/"

problems=0
report() {
  printf '%s:%s: includes "%s": %s\n' "$1" "$2" "$3" "$4"
  problems=$((problems + 1))
}

for rule in "${rules[@]}"; do
  folder=${rule%%|*}
  read -r -a allowed <<<"${rule#*|}"
  while IFS= read -r file; do
    while IFS=: read -r line text; do
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
      ok=0
      for prefix in "${allowed[@]}"; do
        [[ $target == "$prefix"* ]] && ok=1
      done
      if [[ $file == "$exception_file" && $target == "$exception_prefix"* ]]; then ok=1; fi
      if [[ $ok == 0 ]]; then
        report "$file" "$line" "$target" "$folder/ may include only ${allowed[*]}"
      elif [[ $target == "$private_to_simhost"* && $folder != simhost ]]; then
        report "$file" "$line" "$target" "$private_to_simhost is private to simhost/"
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$folder" \( -path tools/kxhost/tests -prune \) -o \
             -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print | sort)
done

if [[ $problems -gt 0 ]]; then
  echo "$problems include(s) break the layering of docs/architecture.md"
  exit 1
fi
