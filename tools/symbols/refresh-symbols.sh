#!/usr/bin/env bash
# Refreshes the vendored symbol SVGs from @phosphor-icons/core (MIT): keeps only the icons that
# symbol-map.tsv names, with the licence, and writes the name table the view kit reads.
# Usage: tools/symbols/refresh-symbols.sh [DESIGN_DIR]   (run from the repository root)
set -euo pipefail
root=$(pwd)
here="$root/tools/symbols"
out="$root/PalvineKit/ViewKit/Resources/symbols"
docs="${1:-}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent @phosphor-icons/core >/dev/null && tar xzf phosphor-icons-core-*.tgz)
assets="$work/package/assets"

# Every name the design documents use must have a row in the map.
if [ -n "$docs" ]; then
  missing=$(comm -23 <(python3 "$here/gather-symbol-names.py" "$docs") \
    <(grep -v '^#' "$here/symbol-map.tsv" | cut -f1 | sort))
  if [ -n "$missing" ]; then
    echo "refresh-symbols: no icon for: $missing" >&2
    exit 1
  fi
fi

rm -rf "$out" && mkdir -p "$out"
cp "$work/package/LICENSE" "$out/LICENSE"
table="$out/symbols.json"
echo "{" > "$table"
first=1
while IFS=$'\t' read -r name icon; do
  case "$name" in ''|'#'*) continue ;; esac
  if [[ "$name" == *.fill ]]; then file="$icon-fill.svg"; source="$assets/fill/$file"
  else file="$icon.svg"; source="$assets/regular/$file"; fi
  [ -f "$source" ] || { echo "refresh-symbols: $source is missing" >&2; exit 1; }
  cp "$source" "$out/$file"
  [ $first -eq 1 ] || echo "," >> "$table"
  printf '  "%s": "%s"' "$name" "$file" >> "$table"
  first=0
done < "$here/symbol-map.tsv"
printf '\n}\n' >> "$table"
echo "refresh-symbols: $(ls "$out" | grep -c '\.svg$') icons written to $out"
