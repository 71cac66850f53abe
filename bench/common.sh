# What the start-up benchmarks share, sourced after `root` is set: a work folder
# removed on exit with the display server, quiet build steps, the baseline window
# and the watcher, the program to measure, one private Xvfb and the clean
# environment both programs run in.

work=$(mktemp -d)
xvfb_pid=
bench_cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM HUP

quietly() { # runs a build step, showing its output only when it fails
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log" >&2
        echo "failed: $*" >&2
        exit 1
    fi
}

# Builds the baseline window and the watcher (build/bench), and the program unless
# a path to one is given; sets baseline, mapwatch and program (an absolute path).
bench_build() { # bench_build [path/to/tessellon]
    local jobs
    jobs=$(nproc)
    [ "$jobs" -le 2 ] || jobs=2
    echo "Building the baseline window and the watcher (build/bench)"
    quietly cmake -S "$root/bench" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    quietly cmake --build "$root/build/bench" --parallel "$jobs"
    baseline=$root/build/bench/baseline/tessellon_bench_baseline
    mapwatch=$root/build/bench/mapwatch
    program=${1:-}
    if [ -z "$program" ]; then
        echo "Building Tessellon (build/normal)"
        quietly cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo
        quietly cmake --build "$root/build/normal" --target tessellon --parallel "$jobs"
        # The build's own program, not the stripped copy a package build leaves under _CPack_Packages.
        program=$root/build/normal/tessellon
    fi
    if [ ! -f "$program" ] || [ ! -x "$program" ]; then
        echo "not an executable: ${program:-tessellon}" >&2
        exit 1
    fi
    program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
}

# Starts one display for every run, under the given command prefix (nice, say);
# -displayfd lets the server pick a free number and say when it is ready.  Then
# sets run_env: the same clean environment for both programs, nothing from the
# caller's desktop session, a fixed locale, a fresh home and runtime folder, the
# xcb platform plugin.
bench_start_xvfb() { # bench_start_xvfb [PREFIX...]
    "$@" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            cat "$work/xvfb.log" >&2
            echo "Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not come up in 10 s" >&2; exit 1; }
    display=:$(head -n 1 "$work/display")
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    run_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb DISPLAY="$display")
}
