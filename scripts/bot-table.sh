#!/usr/bin/env bash
# Plays levels 0-16 with the bot, from a fresh save for each seed, and prints the win table.
# A level the bot loses ends that run; the next run starts at the following level (in its play
# scene), so every level gets a row. Usage: scripts/bot-table.sh [SEED ...] (default 1 2 3).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=./build/default/tarnvale
[[ -x $bin ]] || { echo "build first: cmake --preset default && cmake --build --preset default" >&2; exit 2; }
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(1 2 3)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for seed in "${seeds[@]}"; do
    level=0
    : >"$work/$seed.jsonl"
    while ((level <= 16)); do
        dir="$work/save-$seed-$level"
        mkdir -p "$dir"
        "$bin" --headless --bot --bot-levels "$level-16" --seed "$seed" --data-dir "$dir" \
            2>"$dir/log.txt" | grep -v '"summary"' >>"$work/$seed.jsonl" || true
        last=$(tail -n 1 "$work/$seed.jsonl" | sed -n 's/.*"level":\([0-9]*\).*/\1/p')
        [[ -n $last ]] || { echo "seed $seed: no report from level $level (see $dir/log.txt)" >&2; break; }
        level=$((last + 1))
    done
done

printf '%-6s' level
for seed in "${seeds[@]}"; do printf ' %-26s' "seed $seed"; done
printf '\n'
for level in $(seq 0 16); do
    printf '%-6s' "$level"
    for seed in "${seeds[@]}"; do
        cell=$(grep "\"level\":$level," "$work/$seed.jsonl" | head -n 1 |
            sed -E 's/.*"won":(true|false),"gameSeconds":([0-9.]+),"livesUsed":([0-9]+).*"reason":(null|"[^"]*").*/\1 \2s lives \3 \4/' |
            sed -E 's/^true (.*) null$/won  \1/; s/^false (.*) "(.*)"$/LOST \1 \2/')
        printf ' %-26s' "${cell:--}"
    done
    printf '\n'
done
