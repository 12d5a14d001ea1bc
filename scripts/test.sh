#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, with TSST_JOBS parallel jobs
# (every core by default; see scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build="${TSST_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -j "${TSST_JOBS:-$(nproc)}" --output-on-failure --timeout 300
