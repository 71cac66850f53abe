#!/usr/bin/env bash
# tessellon-calc against mawk on the same batch: 10^6 random rows of
# density1,dotgain1,density2,dotgain2 (fixed seed), computed by
# `tessellon-calc --batch` (extended-precision figures, grey levels, notes) and
# by bench/coverage.awk (the three figures in double), in alternating runs.  It
# prints rows per second for both (wall clock and CPU), their ratio, and how
# many rows' three figures differ between the two.  It reports figures and
# passes or fails nothing.
#
#   bash bench/cli.sh [-n ROUNDS] [-r ROWS] [-p] [path/to/tessellon-calc]
#
# -p adds a perf profile of one tessellon-calc run (when perf is installed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

rounds=5
rows=1000000
profile=
usage() {
    echo "usage: bash bench/cli.sh [-n ROUNDS] [-r ROWS] [-p] [path/to/tessellon-calc]" >&2
    exit 2
}
while getopts "n:r:ph" option; do
    case $option in
    n) rounds=$OPTARG ;;
    r) rows=$OPTARG ;;
    p) profile=yes ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
[[ $rounds =~ ^[1-9][0-9]*$ && $rows =~ ^[1-9][0-9]*$ ]] || usage

. "$root/scripts/deps.sh"
tessellon_install_deps mawk

if [ $# -eq 1 ]; then
    program=$1
else
    echo "Building tessellon-calc (build/normal)"
    cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build/normal" --parallel 2 --target tessellon-calc >/dev/null
    program=$root/build/normal/cli/tessellon-calc
fi
[ -x "$program" ] || { echo "not an executable: $program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/rows.csv
# Densities 0 to 80 and dot gains 0 to 36 with one or two decimals: most rows
# overlap, some are capped, some would be cut by the window's checks.
mawk -v n="$rows" 'BEGIN {
    srand(11)
    print "density1,dotgain1,density2,dotgain2"
    for (i = 0; i < n; i++)
        printf "%.1f,%.1f,%.2f,%.1f\n", rand() * 80, rand() * 36, rand() * 80, rand() * 36
}' >"$input"
echo "Input: $rows rows, $(du -h "$input" | cut -f1)"

# The same three figures from both, row by row.
"$program" --batch "$input" | cut -d, -f7-9 >"$work/calc.txt" || true
mawk -f "$root/bench/coverage.awk" "$input" | cut -d, -f5-7 >"$work/awk.txt"
differing=$(paste -d'|' "$work/calc.txt" "$work/awk.txt" | mawk -F'|' 'NR > 1 && $1 != $2' | wc -l)

TIMEFORMAT='%R %U %S'
measure() { # measure NAME COMMAND...: appends "name wall cpu" to the results
    local name=$1 timing
    shift
    timing=$({ time "$@" >/dev/null; } 2>&1 | tail -n 1)
    read -r wall user sys <<<"$timing"
    echo "$name $wall $(mawk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" >>"$work/results"
}
: >"$work/results"
for round in $(seq "$rounds"); do
    measure tessellon-calc "$program" --batch "$input"
    measure mawk mawk -f "$root/bench/coverage.awk" "$input"
done

median() { # median NAME COLUMN
    mawk -v name="$1" -v c="$2" '$1 == name { print $c }' "$work/results" | sort -g |
        mawk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "$rounds alternating rounds, medians:"
printf '%-16s %12s %12s %16s %16s\n' "" "wall s" "CPU s" "rows/s (wall)" "rows/s (CPU)"
for name in tessellon-calc mawk; do
    wall=$(median "$name" 2)
    cpu=$(median "$name" 3)
    printf '%-16s %12.3f %12.3f %16.0f %16.0f\n' "$name" "$wall" "$cpu" \
        "$(mawk -v r="$rows" -v t="$wall" 'BEGIN { print r / t }')" \
        "$(mawk -v r="$rows" -v t="$cpu" 'BEGIN { print r / t }')"
done
printf 'tessellon-calc / mawk, rows per second: %.2f (wall), %.2f (CPU)\n' \
    "$(mawk -v a="$(median mawk 2)" -v b="$(median tessellon-calc 2)" 'BEGIN { print a / b }')" \
    "$(mawk -v a="$(median mawk 3)" -v b="$(median tessellon-calc 3)" 'BEGIN { print a / b }')"
echo "Rows whose minimum, average or maximum text differs (extended vs double): $differing"

if [ -n "$profile" ]; then
    if command -v perf >/dev/null; then
        echo "Where tessellon-calc's time goes (perf, self time by library and function):"
        perf record -q -o "$work/perf.data" "$program" --batch "$input" >/dev/null 2>&1
        perf report -i "$work/perf.data" --stdio --no-children --sort dso,sym 2>/dev/null |
            grep -E '^ +[0-9]' | head -n 25
    else
        echo "perf is not installed: no profile."
    fi
fi
