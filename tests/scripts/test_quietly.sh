#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/quietly.sh --ctest on a small ctest run of its own: quiet when every test passes;
# on a failure the failed tests with their output and ctest's summary, and nothing of the
# tests that passed. A command that is not a finished ctest run shows its whole log.
set -eu
quietly=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "quietly: $*"
    [ -f "$dir/out" ] && sed 's/^/  | /' "$dir/out"
    exit 1
}

mkdir -p "$dir/src"
cat >"$dir/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(quiet NONE)
enable_testing()
foreach(i 1 2 3)
  add_test(NAME passes_${i} COMMAND sh -c "echo PASSING-OUTPUT")
endforeach()
if(WITH_FAILURES)
  add_test(NAME fails COMMAND sh -c "echo FAILING-OUTPUT; exit 1")
  add_test(NAME too_slow COMMAND sh -c "echo SLOW-OUTPUT; sleep 10")
  set_tests_properties(too_slow PROPERTIES TIMEOUT 1)
endif()
CMAKE

# run NAME [CMAKE_ARGS...]: configures the project and runs its tests through quietly.sh.
run() {
    name=$1
    shift
    cmake -S "$dir/src" -B "$dir/$name" "$@" >/dev/null
    status=0
    (cd "$dir/$name" && sh "$quietly" --ctest "$dir/$name/test.log" "Testing" ctest -j 4 --output-on-failure) \
        >"$dir/out" 2>&1 || status=$?
}

run green
[ "$status" -eq 0 ] || fail "exit $status when every test passes"
[ "$(cat "$dir/out")" = "Testing ..." ] || fail "more than the progress line when every test passes"

run red -DWITH_FAILURES=ON
[ "$status" -ne 0 ] || fail "exit 0 although tests failed"
for want in "Test #[0-9]*: fails .*Failed" FAILING-OUTPUT "Test #[0-9]*: too_slow .*Timeout" SLOW-OUTPUT \
    "60% tests passed, 2 tests failed out of 5" "The following tests FAILED:" "the whole output is in $dir/red/test.log"; do
    grep -q "$want" "$dir/out" || fail "no line '$want' on a failure"
done
if grep -q "passes_" "$dir/out"; then fail "tests that passed are shown on a failure"; fi
grep -q "passes_1 .*Passed" "$dir/red/test.log" || fail "the log does not keep the passed tests"
# The summary is the last thing on standard output.
tail -n 3 "$dir/out" | grep -q "too_slow (Timeout)" || fail "the output does not end on the summary"

# Not a ctest run that got to its summary: the whole log.
status=0
sh "$quietly" --ctest "$dir/none.log" "Testing" sh -c 'echo EARLY-FAILURE; exit 3' >"$dir/out" 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "exit $status instead of the command's 3"
grep -q EARLY-FAILURE "$dir/out" || fail "the log of a run without a summary is not shown"
echo "quietly: ok"
