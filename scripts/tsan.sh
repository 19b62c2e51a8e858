#!/usr/bin/env bash
# Builds the tests that run code on more than one thread (the core, which the recovery writer
# formats on its worker thread, and the recovery pieces themselves) with ThreadSanitizer in
# build-tsan/ and runs them under it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build-tsan}"

bash "$root/scripts/install-deps.sh"
# Line tables are all a sanitizer's report needs, and full debug information is a good part of
# the build's time.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DORDER_WARNINGS_AS_ERRORS=ON \
  -DORDER_TSAN=ON -DORDER_BUILD_BENCH=OFF >/dev/null

targets=()
for src in "$root"/tests/core/*_test.cpp; do
  targets+=("core_$(basename "$src" .cpp)")
done
for name in recovery_test safeguard_pieces_test; do
  [ -f "$root/tests/app/$name.cpp" ] && targets+=("app_$name")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Qt runs its own event loop rather than GLib's, whose threads are not instrumented. Qt's own
# libraries are not built with ThreadSanitizer either; what they do on their threads is
# suppressed, nothing of ours.
export QT_NO_GLIB=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp"
run=()
# ThreadSanitizer of this compiler cannot map its shadow memory under the kernel's largest mmap
# randomisation; running without address randomisation avoids that.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
# The core tests are GoogleTest programs whose tests CTest names one by one; run them whole.
for target in "${targets[@]}"; do
  case "$target" in
    core_*) "${run[@]}" "$build/tests/$target" --gtest_brief=1 ;;
  esac
done
app=$(printf '%s\n' "${targets[@]}" | grep '^app_' | paste -sd'|' || true)
if [ -n "$app" ]; then
  "${run[@]}" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -R "^($app)\$"
fi
