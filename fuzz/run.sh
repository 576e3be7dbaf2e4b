#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default
# 60) from its seed corpus in fuzz/corpus/<target>. Inputs that crash are
# written to fuzz/regressions/<target>/, where the replay test of the normal
# build picks them up; new interesting inputs go to build/fuzz/corpus/<target>
# (not kept in the repository).
#
#   FUZZ_SECONDS=10 fuzz/run.sh            all targets
#   FUZZ_TARGETS="gpc bytes" fuzz/run.sh   some of them
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-gpc bytes scene renderer}
jobs=${JOBS:-2}
build="$root/build/fuzz"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
for t in $targets; do
  cmake --build "$build" --target "fuzz_$t" -j "$jobs" >/dev/null || exit 1
done

status=0
for t in $targets; do
  seeds="$root/fuzz/corpus/$t"
  found="$root/fuzz/regressions/$t"
  work="$build/corpus/$t"
  mkdir -p "$work" "$found"
  dict=()
  [[ -f "$root/fuzz/$t.dict" ]] && dict=(-dict="$root/fuzz/$t.dict")
  echo "fuzz: $t for ${seconds}s"
  # Leaks are real findings too (detect_leaks); a slow input counts after 10 s.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz_$t" "$work" "$seeds" "${dict[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$found/" -print_final_stats=1 \
      >"$build/fuzz_$t.log" 2>&1
  rc=$?
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|^Done|SUMMARY|ERROR" "$build/fuzz_$t.log" | sed "s/^/  /"
  if [[ $rc -ne 0 ]]; then
    echo "fuzz: $t found a crash (log: build/fuzz/fuzz_$t.log); input kept in fuzz/regressions/$t/"
    status=1
  fi
done
exit $status
