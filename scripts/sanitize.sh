#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test under them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-sanitize}"

bash "$root/scripts/install-deps.sh"
# Line tables are all a sanitizer's report needs, and full debug information is a good part of
# the build's time.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DORDER_WARNINGS_AS_ERRORS=ON \
  -DORDER_SANITIZE=ON -DORDER_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"
# Leaks are checked too (LeakSanitizer comes with AddressSanitizer on Linux).
export ASAN_OPTIONS="strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
