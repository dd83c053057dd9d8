#!/usr/bin/env bash
# Checks the help pages installed beside the program: each page is valid
# HTML with no warnings, the pages use no script and no remote resource, every
# local link (and #fragment) resolves, the contents page links every other
# page, and every page the program opens exists.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v tidy >/dev/null 2>&1; then
  echo "test-help: tidy is missing (scripts/install-deps.sh gui installs it)" >&2
  exit 1
fi

# Prints one line per problem found in the pages of folder $1.
check_pages() {
  local dir=$1 page target path frag
  for page in "$dir"/*.htm; do
    [ -e "$page" ] || { echo "$dir: no pages"; return; }
    if ! out=$(tidy -errors -q "$page" 2>&1); then
      echo "$page: tidy: ${out:-failed}" | head -5
    fi
    if grep -qi '<script' "$page"; then echo "$page: holds a script"; fi
    while IFS= read -r target; do
      case "$target" in
        *:*|//*) echo "$page: links outside the pages: $target"; continue ;;
      esac
      path=${target%%#*}
      frag=
      [ "$path" != "$target" ] && frag=${target#*#}
      [ -n "$path" ] || path=$(basename "$page")
      if [ ! -f "$dir/$path" ]; then
        echo "$page: broken link: $target"
      elif [ -n "$frag" ] && ! grep -q "id=\"$frag\"" "$dir/$path"; then
        echo "$page: no #$frag in $path"
      fi
    done < <(grep -oE '(href|src)="[^"]*"' "$page" | sed -E 's/^(href|src)="(.*)"$/\2/')
  done
  if [ -f "$dir/default.htm" ]; then
    for page in "$dir"/*.htm; do
      [ "$(basename "$page")" = default.htm ] && continue
      grep -q "href=\"$(basename "$page")[\"#]" "$dir/default.htm" ||
        echo "$dir/default.htm: does not link $(basename "$page")"
    done
  else
    echo "$dir: no default.htm"
  fi
}

# The checker must see faults: a page with a broken link, a missing
# fragment, a remote stylesheet and an unclosed element.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
cat > "$fixture/default.htm" <<'HTML'
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>t</title>
<link rel="stylesheet" href="https://example.invalid/x.css"></head>
<body><p><a href="missing.htm">x</a> <a href="#nowhere">y</a><div></p></body></html>
HTML
found=$(check_pages "$fixture")
for expected in "broken link: missing.htm" "no #nowhere" "links outside the pages" "tidy:"; do
  if ! grep -qF "$expected" <<<"$found"; then
    echo "test-help: the checker missed: $expected" >&2
    exit 1
  fi
done

problems=$(check_pages help)

# Every page the program opens from its Help menu is one of the pages.
while IFS= read -r name; do
  [ -f "help/$name" ] || problems+=$'\n'"help/$name: opened by the Help menu but missing"
done < <(sed -nE 's/.*constexpr const char\* kPage[A-Za-z]+ = "([^"]+)";.*/\1/p' src/dialogs/HelpDocuments.h)
[ "$(sed -nE 's/.*constexpr const char\* kPage[A-Za-z]+ = "([^"]+)";.*/\1/p' src/dialogs/HelpDocuments.h | wc -l)" -eq 6 ] ||
  problems+=$'\n'"src/dialogs/HelpDocuments.h: the six page names were not found"

problems=$(sed '/^$/d' <<<"$problems")
if [ -n "$problems" ]; then
  echo "$problems" >&2
  exit 1
fi
echo "help pages: valid, self-contained, every link resolves"
