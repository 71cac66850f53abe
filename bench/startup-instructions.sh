#!/usr/bin/env bash
# Counts the instructions Tessellon and the plain baseline window execute from exec to
# their first paint, under callgrind on a private Xvfb, and where they go: loading and
# linking before main, the application object, the window's construction and show, and
# the event loop up to the first paint; then the shares of fontconfig and FreeType.
# Instruction counts do not depend on the machine's load, so small start-up changes can
# be judged on a busy shared machine where bench/startup.sh's times spread. They leave
# out what the kernel does for the program (page faults, file reads), which startup.sh
# measures in its CPU time; the script prints the page faults of one plain run as well.
#
#   bash bench/startup-instructions.sh [path/to/tessellon]
#
# Without a path it builds the tessellon target in build/normal and measures that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -le 1 ] || { echo "usage: bash bench/startup-instructions.sh [path/to/tessellon]" >&2; exit 2; }

. "$root/scripts/deps.sh"
tessellon_install_deps xvfb libx11-dev libxdamage-dev valgrind

. "$root/bench/common.sh"
bench_build "${1:-}"

bench_start_xvfb

# Inclusive instructions of the first function whose name (after the file and before
# the object) is exactly NAME in a callgrind_annotate listing.
inclusive() { # inclusive LISTING NAME
    awk -v name="$2" '/^ *[0-9,]+ +\(/ {
        line = $0; count = $1; gsub(",", "", count)
        sub(/^ *[0-9,]+ +\([ 0-9.]+%\) +/, "", line); sub(/ \[\/.*$/, "", line)
        sub(/ \([0-9]+x\)$/, "", line); sub(/^[^:]*:/, "", line)
        if (line == name) { print count; found = 1; exit }
    } END { if (!found) print 0 }' "$1"
}
# Exclusive instructions of every function in objects whose file name matches PATTERN.
in_objects() { # in_objects LISTING PATTERN
    awk -v pattern="$2" '/^ *[0-9,]+ +\(/ && match($0, /\[[^]]*\]$/) {
        object = substr($0, RSTART + 1, RLENGTH - 2); sub(/.*\//, "", object)
        if (object ~ pattern) { count = $1; gsub(",", "", count); sum += count }
    } END { print sum + 0 }' "$1"
}

declare -A figures
measure() { # measure NAME EXECUTABLE
    local name=$1 executable=$2 out=$work/callgrind.$1
    # The first dump is taken when the window's backing store is first flushed to the
    # screen: the first paint. The watcher closes the window after it, as in startup.sh.
    if ! timeout -k 5 300 "${run_env[@]}" "$mapwatch" -t 240 -s 0.3 -i 0.1 -- \
        valgrind --tool=callgrind --dump-after='QBackingStore::flush*' --callgrind-out-file="$out" \
        "$executable" >"$work/watch.$name" 2>"$work/program.$name"; then
        cat "$work/watch.$name" >&2
        tail -n 20 "$work/program.$name" >&2
        echo "$name did not come up under callgrind" >&2
        exit 1
    fi
    [ -s "$out.1" ] || { echo "$name: no paint was recorded" >&2; exit 1; }
    callgrind_annotate --inclusive=yes --threshold=100 "$out.1" >"$work/inclusive.$name" 2>/dev/null
    callgrind_annotate --threshold=100 "$out.1" >"$work/exclusive.$name" 2>/dev/null
    local total main app loop show before faults
    total=$(awk '/^totals:/ { print $2 }' "$out.1")
    main=$(inclusive "$work/inclusive.$name" main)
    app=$(inclusive "$work/inclusive.$name" "QApplication::QApplication(int&, char**, int)")
    loop=$(inclusive "$work/inclusive.$name" "QApplication::exec()")
    show=$(inclusive "$work/inclusive.$name" "QWidget::show()")
    before=$((total - main))
    # Page faults of one plain run (no callgrind) to the end of its idle period.
    faults=$(timeout -k 5 60 "${run_env[@]}" perf stat -x, -e page-faults -- "$mapwatch" -t 30 -s 0.3 -i 0.1 -- \
        "$executable" 2>&1 >/dev/null | awk -F, '$3 == "page-faults" { print $1 }') || faults=-
    figures[$name.total]=$total
    figures[$name.load]=$before
    figures[$name.app]=$app
    figures[$name.window]=$((main - app - loop - show))
    figures[$name.show]=$show
    figures[$name.loop]=$loop
    figures[$name.fontconfig]=$(in_objects "$work/exclusive.$name" '^libfontconfig')
    figures[$name.freetype]=$(in_objects "$work/exclusive.$name" '^libfreetype')
    figures[$name.faults]=${faults:--}
}

echo "Baseline:  $baseline"
echo "Tessellon: $program"
echo "Display $display (Xvfb 1280x1024x24), QT_QPA_PLATFORM=xcb, LANG=C.UTF-8; callgrind to the first paint"
measure baseline "$baseline"
measure Tessellon "$program"

mega() { awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e6 }'; }
share() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.2f %%", 100 * n / t }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.3f", b / a; else printf "-" }'; }
echo
printf '%-44s %14s %14s %10s\n' "instructions to the first paint (millions)" baseline Tessellon ratio
for row in "total:total" "before main (loading, linking):load" "QApplication constructor:app" \
    "the window built (rest of main):window" "show():show" "event loop to the first paint:loop"; do
    key=${row##*:}
    printf '%-44s %14s %14s %10s\n' "${row%:*}" "$(mega "${figures[baseline.$key]}")" \
        "$(mega "${figures[Tessellon.$key]}")" "$(ratio "${figures[baseline.$key]}" "${figures[Tessellon.$key]}")"
done
for library in fontconfig freetype; do
    printf '%-44s %14s %14s %10s\n' "in $library (share of total)" \
        "$(share "${figures[baseline.$library]}" "${figures[baseline.total]}")" \
        "$(share "${figures[Tessellon.$library]}" "${figures[Tessellon.total]}")" \
        "$(ratio "${figures[baseline.$library]}" "${figures[Tessellon.$library]}")"
done
printf '%-44s %14s %14s %10s\n' "page faults, one plain run to idle" "${figures[baseline.faults]}" \
    "${figures[Tessellon.faults]}" "$(ratio "${figures[baseline.faults]}" "${figures[Tessellon.faults]}")"
