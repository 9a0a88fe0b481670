#!/usr/bin/env bash
# Builds the fuzz targets with Clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, and runs each for a bounded time from the committed corpus (fuzz/corpus/TARGET, read
# only: new inputs go to build-fuzz/corpus/TARGET). Prints each target's input count; exits non-zero
# when any target finds a crash, a leak-free hang past the time limit or a broken invariant, leaving
# the input in build-fuzz/findings/ (add it to fuzz/corpus/TARGET as regress-* once it is fixed).
#   scripts/fuzz.sh [SECONDS_PER_TARGET]      (default 25)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGAMES_FUZZ=ON -DGAMES_TESTS=OFF -DGAMES_BENCH=OFF \
  -DGAMES_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAMES_SANITIZE=address,undefined,float-cast-overflow >/dev/null
targets=(scene script game_values prefs animation)
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/findings
failed=0
total=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  log=build-fuzz/fuzz-$t.log
  set +e
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/fuzz_$t" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len=65536 -seed=1 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$t-" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  if [ $rc -ne 0 ]; then
    failed=1
    echo "fuzz_$t: $runs inputs, FINDING (exit $rc); log: $log"
    tail -40 "$log"
  else
    echo "fuzz_$t: $runs inputs, 0 findings"
  fi
done
echo "fuzzing: $total inputs in all, $([ $failed -eq 0 ] && echo "0 findings" || echo "findings in build-fuzz/findings")"
exit $failed
