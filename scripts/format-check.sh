#!/usr/bin/env bash
# Checks that every tracked C++ source and header follows the committed
# .clang-format; lists the files that do not and fails.  Changes nothing:
# `clang-format -i <file>` formats a listed file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
tessellon_install_deps clang-format
cd "$root"

mapfile -d '' -t files < <(git ls-files -z -- '*.cpp' '*.h')
# One run over every file; each place that would change is reported as
# "file:line:column: error: code should be clang-formatted".
status=0
report=$(clang-format --style=file --dry-run -Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)

if [ "${#unformatted[@]}" -ne 0 ]; then
    echo "format-check: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    echo "format-check: run clang-format -i on them" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$report" >&2
    echo "format-check: clang-format failed" >&2
    exit 1
fi
echo "Formatting: all ${#files[@]} files follow .clang-format"
