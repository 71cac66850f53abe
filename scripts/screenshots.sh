#!/usr/bin/env bash
# Takes the README's pictures of the real windows under a private Xvfb:
# the main window after Calculate, the help window, the About window and the
# registration window, and that window once more under openbox with round dots
# at an 85 % tint (docs/registration-round-85.png), and the ink build window
# for FOGRA39L at C 60, M 40, Y 40, K 20 (docs/ink-build-window.png), and the
# registration window's colour-shift map for cyan and magenta at 50 % round
# dots in FOGRA39L (docs/registration-colour-shift.png).
# Usage: bash scripts/screenshots.sh [--main-only | --round-85-only | --ink-build-only | --colour-shift-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
tessellon_install_deps xvfb xauth x11-utils imagemagick xdotool openbox icc-profiles-free

cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/normal" --parallel "$(nproc)" --target tessellon

mkdir -p "$root/docs"
# Settings of this run's own: the pictures show the defaults, and the shape
# chosen for the last one is not left in the user's settings.
config_home=$(mktemp -d)
export XDG_CONFIG_HOME=$config_home
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb_pid=$!
app_pid=
wm_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$config_home"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$root/build/normal/tessellon" &
app_pid=$!
main=$(xdotool search --sync --onlyvisible --name '^Tessellon$' | head -n 1)
sleep 0.5

# Calculate sits at 103,149 inside the client area, under the menu bar.
menu_height=$(( $(xdotool getwindowgeometry "$main" | awk -F'[x ]' '/Geometry/ {print $5}') - 473 ))
xdotool mousemove --window "$main" 140 $((menu_height + 161)) click 1
sleep 0.3
if [ "${1:-}" != "--round-85-only" ] && [ "${1:-}" != "--ink-build-only" ] && [ "${1:-}" != "--colour-shift-only" ]; then
    import -window "$main" "$root/docs/main-window.png"
fi

if [ "${1:-}" != "--main-only" ] && [ "${1:-}" != "--round-85-only" ] && [ "${1:-}" != "--ink-build-only" ] \
    && [ "${1:-}" != "--colour-shift-only" ]; then
    xdotool key --window "$main" F1
    help=$(xdotool search --sync --onlyvisible --name '^Help $' | head -n 1)
    sleep 0.3
    import -window "$help" "$root/docs/help-window.png"
    xdotool key --window "$help" Return
    sleep 0.3
    xdotool key --window "$main" alt+h a
    about=$(xdotool search --sync --onlyvisible --name '^About$' | head -n 1)
    sleep 0.3
    import -window "$about" "$root/docs/about-window.png"

    # The registration window from a fresh start, after Calculate and Ctrl+R.
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    "$root/build/normal/tessellon" &
    app_pid=$!
    main=$(xdotool search --sync --onlyvisible --name '^Tessellon$' | head -n 1)
    sleep 0.5
    xdotool mousemove --window "$main" 140 $((menu_height + 161)) click 1
    sleep 0.3
    xdotool key --window "$main" ctrl+r
    registration=$(xdotool search --sync --onlyvisible --name '^Registration$' | head -n 1)
    sleep 0.5
    import -window "$registration" "$root/docs/registration-window.png"
fi

if [ "${1:-}" != "--main-only" ] && [ "${1:-}" != "--ink-build-only" ] && [ "${1:-}" != "--colour-shift-only" ]; then
    # Round dots at an 85 % tint, chosen and typed by keys under a window
    # manager, which gives the keyboard focus to the active window.
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    openbox &
    wm_pid=$!
    sleep 0.5
    "$root/build/normal/tessellon" &
    app_pid=$!
    main=$(xdotool search --sync --onlyvisible --name '^Tessellon$' | head -n 1)
    xdotool windowactivate --sync "$main"
    sleep 0.5
    xdotool mousemove --window "$main" 140 $((menu_height + 161)) click 1
    sleep 0.3
    xdotool key ctrl+r
    registration=$(xdotool search --sync --onlyvisible --name '^Registration$' | head -n 1)
    xdotool windowactivate --sync "$registration"
    sleep 0.5
    xdotool key alt+s Down
    sleep 0.3
    xdotool key alt+1 ctrl+a
    xdotool type 85
    xdotool key Return
    sleep 0.8
    import -window "$registration" "$root/docs/registration-round-85.png"
fi

if [ "${1:-}" != "--main-only" ] && [ "${1:-}" != "--round-85-only" ] && [ "${1:-}" != "--colour-shift-only" ]; then
    # The ink build window from a fresh start (FOGRA39L, chosen the first
    # time), the build typed by keys under a window manager.
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    if [ -z "$wm_pid" ]; then
        openbox &
        wm_pid=$!
        sleep 0.5
    fi
    "$root/build/normal/tessellon" &
    app_pid=$!
    main=$(xdotool search --sync --onlyvisible --name '^Tessellon$' | head -n 1)
    xdotool windowactivate --sync "$main"
    sleep 0.5
    xdotool key ctrl+i
    ink=$(xdotool search --sync --onlyvisible --name '^Ink build$' | head -n 1)
    xdotool windowactivate --sync "$ink"
    sleep 0.5
    for value in 60 40 40 20; do
        xdotool key ctrl+a
        xdotool type "$value"
        xdotool key Tab
    done
    sleep 0.8
    import -window "$ink" "$root/docs/ink-build-window.png"
fi

if [ "${1:-}" != "--main-only" ] && [ "${1:-}" != "--round-85-only" ] && [ "${1:-}" != "--ink-build-only" ]; then
    # The registration window from a fresh start: round dots, both tints at
    # 50 %, cyan on plate 1 and magenta on plate 2 in FOGRA39L (chosen the
    # first time), the map in colour differences; all by keys under a window
    # manager.
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    if [ -z "$wm_pid" ]; then
        openbox &
        wm_pid=$!
        sleep 0.5
    fi
    "$root/build/normal/tessellon" &
    app_pid=$!
    main=$(xdotool search --sync --onlyvisible --name '^Tessellon$' | head -n 1)
    xdotool windowactivate --sync "$main"
    sleep 0.5
    xdotool mousemove --window "$main" 140 $((menu_height + 161)) click 1
    sleep 0.3
    xdotool key ctrl+r
    registration=$(xdotool search --sync --onlyvisible --name '^Registration$' | head -n 1)
    xdotool windowactivate --sync "$registration"
    sleep 0.5
    # Typing R in the shape list picks Round-square (round).
    xdotool key alt+s
    xdotool type R
    xdotool key Return
    for tint in 1 2; do
        xdotool key "alt+$tint" ctrl+a
        xdotool type 50
        xdotool key Return
    done
    xdotool key alt+n Down
    xdotool key alt+k Down Down
    sleep 0.5
    xdotool key alt+m Down
    sleep 0.8
    import -window "$registration" "$root/docs/registration-colour-shift.png"
fi
echo "Pictures written to docs/."
