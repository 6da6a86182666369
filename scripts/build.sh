#!/usr/bin/env bash
# Configures and builds into ./build (Ninja). Arguments go to the configuration
# (scripts/test.sh turns warnings into errors). BUILD_TARGET names the one target
# to build (scripts/start.sh builds only the program); unset, everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
