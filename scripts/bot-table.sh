#!/usr/bin/env bash
# Plays levels 0-16 with the bot, from a fresh save for each seed, and prints the win table.
# A level the bot loses ends that run; the next run starts at the following level (in its play
# scene), so every level gets a row.
# Usage: scripts/bot-table.sh [-j JOBS] [-l] [-k DIR] [SEED ...]   (default seeds 1 2 3)
#   -j JOBS  games played at once (default: one per seed, at most the number of cores)
#   -l       every level on its own, each from a fresh save (--bot-levels N-N)
#   -k DIR   keep the saves, logs and report lines in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
bin=./build/default/tarnvale
[[ -x $bin ]] || { echo "build first: cmake --preset default && cmake --build --preset default" >&2; exit 2; }
jobs=0 single=0 keep=
while getopts "j:lk:" opt; do
    case $opt in
    j) jobs=$OPTARG ;;
    l) single=1 ;;
    k) keep=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(1 2 3)
if ((jobs <= 0)); then
    jobs=$(nproc)
    ((single)) || ((${#seeds[@]} >= jobs)) || jobs=${#seeds[@]}
fi
if [[ -n $keep ]]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

# One seed's levels in a row: a lost level ends a game, the next game starts after it.
chain() {
    local seed=$1 level=0 dir last
    : >"$work/$seed.jsonl"
    while ((level <= 16)); do
        dir="$work/save-$seed-$level"
        mkdir -p "$dir"
        "$bin" --headless --bot --bot-levels "$level-16" --seed "$seed" --data-dir "$dir" \
            2>"$dir/log.txt" | grep -v '"summary"' >>"$work/$seed.jsonl" || true
        last=$(tail -n 1 "$work/$seed.jsonl" | sed -n 's/.*"level":\([0-9]*\).*/\1/p')
        [[ -n $last ]] || { echo "seed $seed: no report from level $level (see $dir/log.txt)" >&2; return; }
        level=$((last + 1))
    done
}

# One level from a fresh save.
alone() {
    local seed=$1 level=$2 dir="$work/save-$1-$2"
    mkdir -p "$dir"
    "$bin" --headless --bot --bot-levels "$level-$level" --seed "$seed" --data-dir "$dir" \
        2>"$dir/log.txt" | grep -v '"summary"' >"$dir/report.jsonl" || true
}

running=0
spawn() {
    if ((running >= jobs)); then
        wait -n || true
        running=$((running - 1))
    fi
    "$@" &
    running=$((running + 1))
}
for seed in "${seeds[@]}"; do
    if ((single)); then
        for level in $(seq 0 16); do spawn alone "$seed" "$level"; done
    else
        spawn chain "$seed"
    fi
done
wait
if ((single)); then
    for seed in "${seeds[@]}"; do
        for level in $(seq 0 16); do cat "$work/save-$seed-$level/report.jsonl"; done >"$work/$seed.jsonl"
    done
fi

printf '%-6s' level
for seed in "${seeds[@]}"; do printf ' %-26s' "seed $seed"; done
printf '\n'
won=0 all=0
for level in $(seq 0 16); do
    printf '%-6s' "$level"
    for seed in "${seeds[@]}"; do
        cell=$(grep "\"level\":$level," "$work/$seed.jsonl" | head -n 1 |
            sed -E 's/.*"won":(true|false),"gameSeconds":([0-9.]+),"livesUsed":([0-9]+).*"videoRevivals":([0-9]+),"reason":(null|"[^"]*").*/\1 \2s lives \3+\4 \5/' |
            sed -E 's/^true (.*) null$/won  \1/; s/^false (.*) "(.*)"$/LOST \1 \2/')
        printf ' %-26s' "${cell:--}"
        all=$((all + 1))
        [[ $cell == won* ]] && won=$((won + 1))
    done
    printf '\n'
done
printf 'won %d of %d\n' "$won" "$all" >&2
