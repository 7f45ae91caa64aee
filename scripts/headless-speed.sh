#!/usr/bin/env bash
# The headless speed of a level-16 game: the bot plays level 16 from a fresh save once per seed
# (recording it), then each recording is replayed on one core, best of N, and timed.
# Usage: scripts/headless-speed.sh [-c CORE] [-n RUNS] [SEED ...]   (default core 0, 3 runs, seeds 1 2 3)
# Prints per seed the game seconds, the best replay's wall seconds and their ratio. The replay
# alone is the game's own cost: the bot's thinking is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=./build/default/tarnvale
[[ -x $bin ]] || { echo "build first: cmake --preset default && cmake --build --preset default" >&2; exit 2; }
command -v taskset >/dev/null || { echo "taskset is needed (package util-linux)" >&2; exit 2; }
core=0 runs=3
while getopts "c:n:" opt; do
    case $opt in
    c) core=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(1 2 3)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The games are recorded side by side; only the replays are timed, one at a time.
for seed in "${seeds[@]}"; do
    mkdir -p "$work/bot-$seed"
    "$bin" --headless --bot --bot-levels 16-16 --seed "$seed" --data-dir "$work/bot-$seed" \
        --record "$work/$seed.replay" 2>/dev/null | grep '"level"' >"$work/$seed.jsonl" &
done
wait

for seed in "${seeds[@]}"; do
    game=$(sed -n 's/.*"gameSeconds":\([0-9.]*\).*/\1/p' "$work/$seed.jsonl")
    won=$(sed -n 's/.*"won":\([a-z]*\).*/\1/p' "$work/$seed.jsonl")
    [[ -n $game ]] || { echo "seed $seed: the bot gave no report" >&2; continue; }
    best=
    for _ in $(seq "$runs"); do
        dir=$(mktemp -d "$work/replay-XXXX")
        start=$(date +%s.%N)
        taskset -c "$core" "$bin" --headless --replay "$work/$seed.replay" --data-dir "$dir" >/dev/null 2>&1 ||
            { echo "seed $seed: the replay did not reach the recorded end" >&2; continue 2; }
        end=$(date +%s.%N)
        wall=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        if [[ -z $best ]] || awk -v w="$wall" -v b="$best" 'BEGIN { exit !(w < b) }'; then best=$wall; fi
    done
    awk -v s="$seed" -v g="$game" -v w="$best" -v won="$won" \
        'BEGIN { printf "seed %s: won %s, %.1f game s in %.2f s on one core = %.0fx real time\n", s, won, g, w, g / w }'
done
