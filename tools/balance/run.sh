#!/usr/bin/env bash
# The balance report in one command: builds the release preset when the
# program is missing, then plays the simulated players and writes
# build/balance/report.html. Arguments go to balance.py (--players N --days D
# --seed S --jobs J).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x build/release/bin/dragonlanes ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j8 --target dragonlanes
fi
exec python3 tools/balance/balance.py "$@"
