#!/usr/bin/env bash
# Builds もけらん into build/ and starts it. Without a display it runs on a virtual X display,
# saves a screenshot of the main window to build/screenshot.png and closes the program.
set -euo pipefail
cd "$(dirname "$0")"
. tools/ensure-packages.sh
ensure_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target mokeran

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/mokeran
fi

echo "No display found: starting もけらん on a virtual X display (Xvfb)."
tools/xvfb-session.sh build/mokeran build/screenshot.png
echo "Screenshot of the main window: $(pwd)/build/screenshot.png"
