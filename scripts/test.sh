#!/usr/bin/env bash
# Sets up the machine, builds Runshot and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
jobs=$(nproc)
# RUNSHOT_WERROR=ON (as CI sets it): warnings in the project's own code are errors.
cmake --preset release -DRUNSHOT_WERROR="${RUNSHOT_WERROR:-OFF}" >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"
