#!/usr/bin/env bash
# Checks that every C++ source in the repository is in the style of
# .clang-format (Debian's clang-format); the generated tables are left as
# their generators write them. With --fix, formats them in place instead.
#   scripts/check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^src/resources/game_texts\.h$' \
                       -e '^src/resources/graphic_table_data\.h$')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>"${TMPDIR:-/tmp}/format.$$"; then
  grep -m 20 'error:' "${TMPDIR:-/tmp}/format.$$" >&2
  echo "format: $(grep -c 'error:' "${TMPDIR:-/tmp}/format.$$") lines are not in the .clang-format style;" \
       "scripts/check_format.sh --fix formats them" >&2
  rm -f "${TMPDIR:-/tmp}/format.$$"
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/format.$$"
echo "format: ${#files[@]} sources in the .clang-format style"
