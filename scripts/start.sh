#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests and benchmarks), and
# starts Nexalia. Arguments go to the program (--portable keeps its files beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_TARGET=nexalia scripts/build.sh
exec build/app/nexalia "$@"
