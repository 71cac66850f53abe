#!/usr/bin/env bash
# Takes the README's pictures of the real windows under a private Xvfb:
# the main window after Calculate, the help window, the About window and the
# registration window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
tessellon_install_deps xvfb xauth x11-utils imagemagick xdotool

cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/normal" --parallel "$(nproc)" --target tessellon

mkdir -p "$root/docs"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb_pid=$!
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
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
import -window "$main" "$root/docs/main-window.png"

if [ "${1:-}" != "--main-only" ]; then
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
echo "Pictures written to docs/."
