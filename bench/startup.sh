#!/usr/bin/env bash
# Measures how fast Tessellon's main window comes up, how much memory it takes and how
# much CPU it burns while idle, against a plain Qt Widgets window with the same widgets
# (bench/baseline). Both run one after the other on one private Xvfb display, in pairs,
# with the same platform plugin and the same environment. It reports figures and passes
# or fails nothing: the exit status only says whether the figures could be taken.
#
#   bash bench/startup.sh [-n PAIRS] [-i IDLE_S] [-t TIMEOUT_S] [path/to/tessellon]
#
# Without a path it builds the tessellon target in build/normal and measures that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

pairs=11
idle=3
limit=30
usage() {
    echo "usage: bash bench/startup.sh [-n PAIRS] [-i IDLE_S] [-t TIMEOUT_S] [path/to/tessellon]" >&2
    exit 2
}
while getopts "n:i:t:h" option; do
    case $option in
    n) pairs=$OPTARG ;;
    i) idle=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
[[ $pairs =~ ^[0-9]+$ ]] && [ "$pairs" -ge 1 ] || usage
[[ $idle =~ ^[0-9]+([.][0-9]+)?$ && $limit =~ ^[0-9]+$ ]] || usage

. "$root/scripts/deps.sh"
tessellon_install_deps xvfb libx11-dev libxdamage-dev

. "$root/bench/common.sh"
bench_build "${1:-}"
if grep -q 'libasan\|libtsan\|libubsan' <<<"$(ldd "$program" 2>/dev/null || true)"; then
    echo "warning: $program is a sanitizer build; its figures say little about the program" >&2
fi

# On a shared machine other work steals the processor mid-start-up; as root, the display
# server, the watcher and both programs run at a raised priority (alike for both), so
# the figures tell more about the programs than about the neighbours.
boost=()
if [ "$(id -u)" -eq 0 ]; then
    boost=(nice -n -10)
fi

bench_start_xvfb "${boost[@]}"

fields() { # fields LINE NAME...: the values of the named key=value fields, in that order
    local line=$1
    shift
    awk -v names="$*" '{
        for (i = 1; i <= NF; ++i) { split($i, kv, "="); value[kv[1]] = kv[2] }
        n = split(names, name, " ")
        for (i = 1; i <= n; ++i) printf "%s%s", (name[i] in value ? value[name[i]] : "-"), (i < n ? " " : "\n")
    }' <<<"$line"
}

results=$root/build/bench/startup-results.tsv
printf 'pair\tprogram\tstartup_ms\tstartup_cpu_ms\tpaint_ms\tpaint_cpu_ms\thwm_kib\tidle_cpu_ms\tidle_stat_ms\tmaxrss_kib\texit\texpose\n' >"$results"

measure() { # measure PAIR NAME EXECUTABLE
    local pair=$1 name=$2 executable=$3 line status=0
    # The watcher keeps its own time limits; this outer one only guards against a stuck display.
    line=$(timeout -k 5 $((limit + ${idle%.*} + 30)) "${run_env[@]}" "${boost[@]}" \
        "$mapwatch" -t "$limit" -i "$idle" -- "$executable" 2>"$work/program.log") || status=$?
    if [ "$status" -gt 128 ] && [ "$status" -ne 137 ]; then
        exit 130 # interrupted; the watcher has already ended the program
    fi
    if [ "$status" -ne 0 ]; then
        echo "$name did not come up on $display: ${line:-the watcher was stopped after its time limit}" >&2
        tail -n 20 "$work/program.log" >&2
        exit 1
    fi
    local startup startup_cpu paint paint_cpu hwm cpu stat maxrss exit expose
    read -r startup startup_cpu paint paint_cpu hwm cpu stat maxrss exit expose < <(fields "$line" startup_ms \
        startup_cpu_ms paint_ms paint_cpu_ms hwm_kib idle_cpu_ms idle_stat_ms maxrss_kib exit expose)
    if [ "$pair" != warm-up ]; then
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$pair" "$name" "$startup" "$startup_cpu" \
            "$paint" "$paint_cpu" "$hwm" "$cpu" "$stat" "$maxrss" "$exit" "$expose" >>"$results"
    fi
    printf '%8s  %-9s  window %7.1f ms (CPU %6.1f)  painted %7.1f ms (CPU %6.1f)  peak %6d KiB  idle CPU %5.2f ms%s\n' \
        "$pair" "$name" "$startup" "$startup_cpu" "$paint" "$paint_cpu" "$hwm" "$cpu" \
        "$([ "$exit" = 0 ] || echo "  exit $exit")$([ "$expose" = seen ] || echo "  (Expose $expose)")"
}

echo
echo "Baseline:  $baseline"
echo "Tessellon: $program"
echo "Display $display (Xvfb 1280x1024x24), QT_QPA_PLATFORM=xcb, LANG=C.UTF-8;" \
    "1 warm-up pair, then $pairs pairs; idle CPU over ${idle} s${boost:+; raised priority}"
load_before=$(cut -d ' ' -f 1 /proc/loadavg)
echo
measure warm-up baseline "$baseline"
measure warm-up Tessellon "$program"
for pair in $(seq 1 "$pairs"); do
    measure "$pair" baseline "$baseline"
    measure "$pair" Tessellon "$program"
done

# Medians, their spread, and the median of the pair-by-pair ratios.
column_of() { head -n 1 "$results" | tr '\t' '\n' | grep -n -x "$1" | cut -d: -f1; }
values() { # values PROGRAM COLUMN
    awk -F '\t' -v who="$1" -v c="$(column_of "$2")" 'NR > 1 && $2 == who { print $c }' "$results"
}
ratios() { # ratios COLUMN: Tessellon / baseline within each pair
    awk -F '\t' -v c="$(column_of "$1")" '
        NR > 1 && $2 == "baseline" { base[$1] = $c }
        NR > 1 && $2 == "Tessellon" && base[$1] > 0 { print $c / base[$1] }' "$results"
}
stats() { # median, lowest and highest of numbers on standard input
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR == 0) exit
              m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%s %s %s\n", m, v[1], v[NR] }'
}
cell() { # cell FORMAT: "median (lowest..highest)" of numbers on standard input
    local m=()
    read -r -a m < <(stats) || true
    if [ "${#m[@]}" -eq 3 ]; then
        printf "$1 ($1..$1)" "${m[0]}" "${m[1]}" "${m[2]}"
    else
        printf '-'
    fi
}
load_after=$(cut -d ' ' -f 1 /proc/loadavg)
busy=$(awk -v a="$load_before" -v b="$load_after" -v n="$(nproc)" 'BEGIN { print (a > n || b > n) ? 1 : 0 }')
row() { # row LABEL COLUMN FORMAT [TARGET_RATIO]; a ratio only where it means something
    local label=$1 column=$2 format=$3 target=${4:-} ratio="" verdict=""
    if [ "$column" != idle_stat_ms ]; then
        ratio=$(ratios "$column" | cell '%.3f')
    fi
    if [ -n "$target" ]; then
        verdict="<= $target $(ratios "$column" | stats | awk -v t="$target" '{ print ($1 <= t ? "met" : "NOT MET") }')"
        if [ "$busy" = 1 ] && [ "$column" != hwm_kib ]; then
            verdict="$verdict (busy machine)"
        fi
    fi
    printf '%-24s %-26s %-26s %-24s %s\n' "$label" "$(values baseline "$column" | cell "$format")" \
        "$(values Tessellon "$column" | cell "$format")" "$ratio" "$verdict"
}

echo
echo "$pairs pairs: median (lowest..highest); the ratio is the median of Tessellon/baseline within each pair"
printf '%-24s %-26s %-26s %-24s %s\n' "" baseline Tessellon "Tessellon/baseline" target
row "start-up, Expose (ms)" startup_ms '%.1f' 1.15
row "  its CPU time (ms)" startup_cpu_ms '%.1f'
row "first paint (ms)" paint_ms '%.1f'
row "  its CPU time (ms)" paint_cpu_ms '%.1f'
row "peak RSS, VmHWM (KiB)" hwm_kib '%.0f' 1.10
row "idle CPU in ${idle} s (ms)" idle_cpu_ms '%.2f'
row "  /proc stat ticks (ms)" idle_stat_ms '%.0f'

missed=$(values baseline expose; values Tessellon expose)
missed=$(grep -c -v -x seen <<<"$missed" || true)
unclean=$(values baseline exit; values Tessellon exit)
unclean=$(grep -c -v -x 0 <<<"$unclean" || true)
[ "$missed" -eq 0 ] || echo "note: in $missed runs the window was mapped before it could be watched; map time used"
[ "$unclean" -eq 0 ] || echo "note: $unclean runs did not exit with status 0 when their window was closed"
echo "Load average $load_before before, $load_after after, on $(nproc) processors."
if [ "$busy" = 1 ]; then
    echo "The machine was busy: start-up times spread with the load of other work, and their" \
        "ratios with them (the CPU-time row less so). Rerun on a quieter machine, or with more" \
        "pairs (-n 21 or more), before judging start-up against its target."
fi
echo "Every run: $results"
