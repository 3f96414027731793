#!/usr/bin/env bash
# runpaths-safe.sh <tree> [<programs and libraries to start from a planted folder>...]
# Every program and library in the tree (a build folder or an install
# prefix) looks for its libraries in fixed folders only: each run path entry
# is absolute or starts at "$ORIGIN". An empty entry, or any other relative
# one, is a folder the loader takes from the working folder.
# The files named after the tree are then resolved by the loader from a
# working folder that holds a libtinyxml2.so.9: none may take that one.
set -euo pipefail
tree=$1
shift
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

checked=0
bad=()
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  type=$(readelf -h "$file" 2>/dev/null | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')
  [ "$type" = EXEC ] || [ "$type" = DYN ] || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*Library \(runpath\|rpath\): \[\(.*\)\]$/\2/p')
  while IFS= read -r list; do
    [ -n "$list" ] || continue
    # The ":" added keeps a last empty entry, which read would drop.
    IFS=: read -r -a entries <<<"$list:"
    for entry in "${entries[@]}"; do
      case $entry in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        *)
          bad+=("$file: run path [$list] holds the entry \"$entry\"")
          break
          ;;
      esac
    done
  done <<<"$paths"
done < <(find "$tree" -type f \( -perm -u+x -o -name '*.so*' \) -print0)

[ "$checked" -gt 0 ] || fail "no program or library found in $tree"
if [ ${#bad[@]} -gt 0 ]; then
  printf '%s\n' "${bad[@]}" >&2
  fail "the ${#bad[@]} files above search a folder taken from the working folder"
fi
echo "$checked programs and libraries in $tree search fixed folders only."

[ $# -gt 0 ] || exit 0
system=$(ldconfig -p | sed -n 's/^\s*libtinyxml2\.so\.9 .*=> //p' | head -n 1)
[ -n "$system" ] || fail "the system has no libtinyxml2.so.9 to plant"
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
cp "$system" "$planted/libtinyxml2.so.9"
cd "$planted"
for file in "$@"; do
  # Only the loader runs here: it lists what it would map.
  while IFS= read -r line; do
    case $line in
      *libtinyxml2.so.9*'=> /'*) [[ $line != *"=> $planted/"* ]] || fail "$file would load $line" ;;
      *libtinyxml2.so.9*) fail "$file would load the working folder's library: $line" ;;
    esac
  done < <(ldd "$file")
done
echo "None of the $# files takes the libtinyxml2.so.9 of the working folder."
