#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game and starts it.
# Arguments are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh default >&2
exec ./build/default/tarnvale "$@"
