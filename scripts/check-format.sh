#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format makes of it. Formatters of other
# versions lay out some constructs differently, so only the version install-deps.sh installs
# is authoritative; with any other the check warns and passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pinned=clang-format-14
cd "$root"

if ! command -v "$pinned" >/dev/null; then
  echo "check-format: $pinned is not installed; sources not checked (bash scripts/install-deps.sh installs it)" >&2
  exit 0
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
drifted=()
for f in "${files[@]}"; do
  "$pinned" --dry-run --Werror "$f" >/dev/null 2>&1 || drifted+=("$f")
done
if [ "${#drifted[@]}" -gt 0 ]; then
  printf 'check-format: not formatted: %s\n' "${drifted[@]}" >&2
  echo "Fix with: $pinned -i ${drifted[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
