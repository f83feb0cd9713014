#!/usr/bin/env bash
# Sets up the machine, builds Runshot and starts it: a window where there is a display, the
# headless autoplay of three levels where there is none. Extra arguments go to the runshot command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target runshot
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/runshot play "$@"
else
  exec ./build/release/runshot simulate --autoplay --levels 3 "$@"
fi
