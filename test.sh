#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds and runs every test.
# ./test.sh asan runs the same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
start=$(date +%s)
./scripts/build.sh "$preset"
built=$(date +%s)
status=0
ctest --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)" || status=$?
done_at=$(date +%s)
echo "test.sh: build $((built - start)) s, tests $((done_at - built)) s" >&2
exit $status
