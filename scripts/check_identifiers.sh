#!/usr/bin/env bash
# Checks the engine layer's identifiers against the naming rules in .clang-tidy (docs/architecture.md,
# "Names"): clang-tidy's readability-identifier-naming over every source of platform/ and the engine
# headers they include. The games keep the names they were given and are not checked. The compiler's own
# warnings are the build's business (-w here), so a build with warnings as errors checks the same names.
#   scripts/check_identifiers.sh BUILD_DIR     (BUILD_DIR holds compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check_identifiers.sh BUILD_DIR}
out=$(git ls-files 'platform/*.cpp' | xargs -P "$(nproc)" -n 4 \
  clang-tidy -p "$build" --quiet --checks='-*,readability-identifier-naming' --extra-arg=-w \
    --header-filter="^$PWD/platform/" 2>/dev/null | grep -E '^/.*: (warning|error):' | sort -u || true)
if [ -n "$out" ]; then
  echo "$out" | sed "s|^$PWD/||"
  echo "$(echo "$out" | wc -l) identifier(s) against the naming rules (.clang-tidy)" >&2
  exit 1
fi
