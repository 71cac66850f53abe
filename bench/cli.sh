#!/usr/bin/env bash
# tessellon-calc against mawk on the same batch: 10^6 random rows of
# density1,dotgain1,density2,dotgain2 (fixed seed), computed by
# `tessellon-calc --batch` (extended-precision figures, grey levels, notes) and
# by bench/coverage.awk (the three figures in double), in alternating runs.  It
# prints rows per second for both (wall clock and CPU), their ratio, and how
# many rows' three figures differ between the two.  Beside that plain batch it
# runs `tessellon-calc --registration --batch` on fewer random rows of
# distinct plates (fixed seed), once a round for each dot shape asked for, and
# prints their rows per second and milliseconds a row.  It reports figures
# and passes or fails nothing.
#
#   bash bench/cli.sh [-n ROUNDS] [-r ROWS] [-g ROWS] [-s SHAPES] [-p] [path/to/tessellon-calc]
#
# -g: registration rows (default 5000; 0 leaves them out); -s: the shapes,
# separated by blanks (default "simple-dot round").  -p adds a perf profile
# of one plain and one registration run (when perf is installed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

rounds=5
rows=1000000
registrationRows=5000
shapes="simple-dot round"
profile=
usage() {
    echo "usage: bash bench/cli.sh [-n ROUNDS] [-r ROWS] [-g ROWS] [-s SHAPES] [-p] [path/to/tessellon-calc]" >&2
    exit 2
}
while getopts "n:r:g:s:ph" option; do
    case $option in
    n) rounds=$OPTARG ;;
    r) rows=$OPTARG ;;
    g) registrationRows=$OPTARG ;;
    s) shapes=$OPTARG ;;
    p) profile=yes ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
[[ $rounds =~ ^[1-9][0-9]*$ && $rows =~ ^[1-9][0-9]*$ && $registrationRows =~ ^[0-9]+$ ]] || usage
[ "$registrationRows" -eq 0 ] && shapes=""
for shape in $shapes; do
    [[ $shape =~ ^[a-z-]+$ ]] || usage
done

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
# Distinct plates for the registration analysis: densities 0 to 60 and dot
# gains 0 to 20 with one or two decimals, so no two rows share a raster.
registrationInput=$work/registration.csv
mawk -v n="$registrationRows" 'BEGIN {
    srand(17)
    print "density1,dotgain1,density2,dotgain2"
    for (i = 0; i < n; i++)
        printf "%.2f,%.1f,%.2f,%.1f\n", rand() * 60, rand() * 20, rand() * 60, rand() * 20
}' >"$registrationInput"
[ -n "$shapes" ] && echo "Registration input: $registrationRows rows; shapes: $shapes"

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
    for shape in $shapes; do
        measure "$shape" "$program" --registration --shape "$shape" --batch "$registrationInput"
    done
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

if [ -n "$shapes" ]; then
    echo "tessellon-calc --registration, $registrationRows rows, on $(nproc) cores, medians:"
    printf '%-16s %12s %12s %16s %16s %12s\n' "shape" "wall s" "CPU s" "rows/s (wall)" "rows/s (CPU)" "ms/row"
    for shape in $shapes; do
        wall=$(median "$shape" 2)
        cpu=$(median "$shape" 3)
        printf '%-16s %12.3f %12.3f %16.0f %16.0f %12.3f\n' "$shape" "$wall" "$cpu" \
            "$(mawk -v r="$registrationRows" -v t="$wall" 'BEGIN { print r / t }')" \
            "$(mawk -v r="$registrationRows" -v t="$cpu" 'BEGIN { print r / t }')" \
            "$(mawk -v r="$registrationRows" -v t="$wall" 'BEGIN { print 1000 * t / r }')"
    done
fi

if [ -n "$profile" ]; then
    if command -v perf >/dev/null; then
        echo "Where tessellon-calc's time goes (perf, self time by library and function):"
        perf record -q -o "$work/perf.data" "$program" --batch "$input" >/dev/null 2>&1
        perf report -i "$work/perf.data" --stdio --no-children --sort dso,sym 2>/dev/null |
            grep -E '^ +[0-9]' | head -n 25
        for shape in $shapes; do
            echo "Where --registration --shape $shape spends its time:"
            perf record -q -o "$work/perf.data" "$program" --registration --shape "$shape" \
                --batch "$registrationInput" >/dev/null 2>&1
            perf report -i "$work/perf.data" --stdio --no-children --sort dso,sym 2>/dev/null |
                grep -E '^ +[0-9]' | head -n 15
        done
    else
        echo "perf is not installed: no profile."
    fi
fi
