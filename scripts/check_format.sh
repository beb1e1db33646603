#!/usr/bin/env bash
# Checks that every C++ source and header is formatted as .clang-format says
# and names each one that is not; `clang-format -i FILE` mends it. The files
# are the ones git tracks or would add (a tree without git: every .cpp and .h
# outside the build directories).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is not installed" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for file in "${files[@]}"; do [ -f "$file" ] && existing+=("$file"); done
[ ${#existing[@]} -eq 0 ] && exit 0

report=$(clang-format --dry-run -Werror "${existing[@]}" 2>&1) && exit 0
# Each finding starts "FILE:LINE:COLUMN: error:"; anything else is clang-format failing.
unformatted=$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [ -z "$unformatted" ]; then
  echo "$report" >&2
  echo "format: clang-format failed" >&2
  exit 1
fi
echo "format: not formatted as .clang-format says (clang-format -i FILE mends it):" >&2
sed 's/^/  /' <<<"$unformatted" >&2
exit 1
