#!/usr/bin/env bash
# Builds the engine for release and writes one archive per production:
#   dist/vantrelle-linux-x86_64.zip   dist/alvesund-linux-x86_64.zip
# Each unpacks into one folder that plays on a default desktop install with no build: the program
# (optimised, stripped, its C++ runtime linked in), the data the production uses, lib/ with every
# library a desktop may lack (scripts/release/system-libraries.txt lists what is left to the
# system), and README.txt. A production whose check reports an error gets no archive, and an
# archive is written whole or not at all.
#
# usage: scripts/release.sh [--build-dir DIR] [--source DIR] [--out DIR] [vantrelle] [alvesund]
#   --build-dir DIR  take the programs from this finished release build instead of building
#   --source DIR     the folder holding the productions' data (default: this checkout)
#   --out DIR        where the archives go (default: dist/)
set -euo pipefail
checkout=$(cd "$(dirname "$0")/.." && pwd)
cd "$checkout"
build= source=$checkout out=$checkout/dist productions=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(cd "$2" && pwd); shift 2 ;;
    --source) source=$(cd "$2" && pwd); shift 2 ;;
    --out) mkdir -p "$2"; out=$(cd "$2" && pwd); shift 2 ;;
    vantrelle|alvesund) productions+=("$1"); shift ;;
    *) sed -n '10,13p' "$0" >&2; exit 2 ;;
  esac
done
[ ${#productions[@]} -gt 0 ] || productions=(vantrelle alvesund)
if [ -z "$build" ]; then
  bash scripts/install-deps.sh
  bash scripts/build.sh release
  build=$checkout/build
fi
mkdir -p "$out"
staging=$(mktemp -d "$out/.release.XXXXXX")
trap 'rm -rf "$staging"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "release: $*" >&2; exit 1; }

# The production's folder (the one holding data/) in the source tree.
production_folder() { [ "$1" = vantrelle ] && echo "$source" || echo "$source/$1"; }

# Checks the production as the engine plays it; prints the files nothing uses, one a line.
check_production() {
  local name=$1 folder=$2 report=$staging/$1-check.json
  "$build/$name" -C "$folder" --check --json > "$report" 2> "$staging/$name-check.err" || true
  jq -e '.errors | numbers' "$report" > /dev/null 2>&1 ||
    fail "$name: the check gave no report: $(tail -n 3 "$staging/$name-check.err")"
  [ "$(jq '.partial // false' "$report")" = false ] || fail "$name: the check did not see the whole production"
  local errors
  errors=$(jq '.errors' "$report")
  if [ "$errors" -gt 0 ]; then
    echo "release: $name: the check reports $errors error(s); no archive is written:" >&2
    jq -r '.findings[] | select(.severity == "error") | "  " + .message' "$report" >&2
    exit 1
  fi
  jq -r '.findings[] | select(.files) | .files[]' "$report"
}

# The production's data, less what nothing uses, the engine's own caches and editors' leftovers.
copy_data() {
  local folder=$1 target=$2 unused=$3
  (cd "$folder" && find data -type f ! -name '.*' ! -name '*~' ! -name '*.analysis' ! -name '*.unsaved*') |
    { grep -vxF -f "$unused" || true; } | while IFS= read -r file; do
      mkdir -p "$target/$(dirname "$file")"
      cp -p "$folder/$file" "$target/$file"
    done
}

# The script as a party shows it: only Escape acts.
party_script() {
  local script=$1/data/script.txt
  grep -Eq '^[[:space:]]*developermode[[:space:]]*=' "$script" || return 0
  sed -Ei 's/^([[:space:]]*developermode[[:space:]]*=[[:space:]]*).*/\1false/' "$script"
}

mapfile -t system_libraries < <(grep -v -e '^#' -e '^$' scripts/release/system-libraries.txt)
is_system_library() {
  local pattern
  for pattern in "${system_libraries[@]}"; do
    # shellcheck disable=SC2053  # the list holds patterns
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

needed_libraries() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }'; }

# Copies into lib/ every library the file needs that the system is not trusted to have, and theirs.
declare -A found_at
bundle_libraries() {
  local file=$1 lib=$2 name
  for name in $(needed_libraries "$file"); do
    is_system_library "$name" && continue
    [ -e "$lib/$name" ] && continue
    [ -n "${found_at[$name]:-}" ] || fail "$file needs $name, which this machine does not have"
    cp -L "${found_at[$name]}" "$lib/$name"
    chmod 644 "$lib/$name"
    strip --strip-unneeded "$lib/$name"
    bundle_libraries "$lib/$name" "$lib"
  done
}

package() {
  local name=$1 folder title
  folder=$(production_folder "$name")
  title=$(head -n 1 "scripts/release/$name.txt")
  echo "== $title"
  local unused=$staging/$name-unused.txt
  check_production "$name" "$folder" > "$unused"
  echo "   $(wc -l < "$unused") file(s) nothing uses stay out"

  local target=$staging/$name
  mkdir -p "$target/lib"
  copy_data "$folder" "$target" "$unused"
  party_script "$target"
  [ "$name" != alvesund ] || cp "$folder/tour.input" "$target/tour.input"
  cp "scripts/release/$name.txt" "$target/README.txt"
  install -m 755 "$build/$name" "$target/$name"
  install -m 644 "$build/lib/libvantrelle-dialog.so" "$target/lib/"
  strip --strip-all "$target/$name"
  strip --strip-unneeded "$target/lib/libvantrelle-dialog.so"

  found_at=()
  local line
  while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*([^[:space:]]+)\ =\>\ (/[^[:space:]]+) ]] && found_at[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  done < <(ldd "$build/$name" "$build/lib/libvantrelle-dialog.so")
  bundle_libraries "$target/$name" "$target/lib"
  bundle_libraries "$target/lib/libvantrelle-dialog.so" "$target/lib"

  # Written beside its final name and renamed: an archive is there whole or not at all.
  local archive=$out/$name-linux-x86_64.zip
  (cd "$staging" && zip -qr -X "$staging/$name.zip" "$name")
  mv -f "$staging/$name.zip" "$archive"
  echo "   $archive: $(du -k "$archive" | cut -f1) KiB"
}

for production in "${productions[@]}"; do
  package "$production"
done
