#!/usr/bin/env bash
# visible-texts-named.sh <checker> <fixture>
# The check for texts shown without tr() names exactly the fixture's lines
# that end in "// shown", and fails because of them.
set -euo pipefail
checker=$1
fixture=$2
expected=$(grep -n '// shown$' "$fixture" | cut -d: -f1 | sort -n | uniq)
status=0
found=$(perl "$checker" "$fixture") || status=$?
named=$(cut -d: -f2 <<<"$found" | sort -n | uniq)
if [ "$status" -ne 1 ]; then
  echo "FAILED: the check ended with $status, not 1, on texts shown without tr()" >&2
  exit 1
fi
if [ "$named" != "$expected" ]; then
  echo "FAILED: the check named other lines than those marked \"// shown\"" >&2
  diff <(echo "$expected") <(echo "$named") >&2 || true
  echo "--- what it said:" >&2
  echo "$found" >&2
  exit 1
fi
echo "The check named the $(wc -l <<<"$expected") lines of texts shown without tr()."
