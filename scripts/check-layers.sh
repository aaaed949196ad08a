#!/usr/bin/env bash
# Fails on any include that points up the layers: the engine never includes the game, and inside
# the game a folder includes only itself, the engine and the folders listed before it here.
set -euo pipefail
cd "$(dirname "$0")/.."

# The game's folders, lowest first (the README's layout lists them in the same order).
GAME_ORDER=(model motion audio tables adverts board state save ui rules skills shell)

status=0
rank_of() {
    local folder="$1" i
    for i in "${!GAME_ORDER[@]}"; do
        if [ "${GAME_ORDER[$i]}" = "$folder" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

for folder in "${GAME_ORDER[@]}"; do
    if [ ! -d "src/$folder" ]; then
        echo "check-layers: src/$folder is listed but missing" >&2
        status=1
    fi
done
for dir in src/*/; do
    folder="$(basename "$dir")"
    if [ "$folder" != engine ] && [ "$(rank_of "$folder")" -lt 0 ]; then
        echo "check-layers: src/$folder has no place in the order; add it to GAME_ORDER" >&2
        status=1
    fi
done

while IFS=: read -r file line include; do
    from="$(echo "$file" | cut -d/ -f2)"
    target="$(echo "$include" | sed -E 's/.*#include "([a-z]+)\/.*/\1/')"
    if [ "$from" = engine ]; then
        if [ "$target" != engine ]; then
            echo "$file:$line: the engine includes the game ($include)" >&2
            status=1
        fi
        continue
    fi
    [ "$target" = engine ] && continue
    from_rank="$(rank_of "$from")"
    target_rank="$(rank_of "$target")"
    if [ "$target_rank" -gt "$from_rank" ]; then
        echo "$file:$line: $from includes the higher folder $target ($include)" >&2
        status=1
    fi
done < <(grep -rnE '^\s*#\s*include "[a-z]+/' src --include='*.h' --include='*.cpp')

if [ "$status" -eq 0 ]; then
    echo "layer check: every include points down (${GAME_ORDER[*]})"
fi
exit "$status"
