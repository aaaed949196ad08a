#!/usr/bin/env bash
# Fails on any include that points up the layers. Inside the engine a folder includes only itself
# and the folders listed before it in ENGINE_ORDER; the frame loop (engine/Engine.h) sits on all
# of them and the backends (engine/window, engine/web) on the frame loop, neither including the
# other. The engine never includes the game, and the game no backend. Inside the game a folder
# includes only itself, the engine and the folders listed before it in GAME_ORDER. An include
# that climbs out of its folder ("../") is refused everywhere, since it would name a folder
# without saying so. The build enforces the same order (src/CMakeLists.txt lists it too).
set -euo pipefail
cd "$(dirname "$0")/.."

# The engine's folders, lowest first.
ENGINE_ORDER=(core xml time prefs resources routine scene audio ads view)
ENGINE_BACKENDS=(window web)
# The game's folders, lowest first (the README's layout lists them in the same order).
GAME_ORDER=(model motion audio tables adverts board state save ui rules skills shell)

status=0
fail() {
    echo "$*" >&2
    status=1
}

# The ranks, lowest first. The engine's folders come in order, then the frame loop (the files at
# the top of src/engine), then the backends, which share one rank so neither includes the other.
declare -A game_rank engine_rank
for i in "${!GAME_ORDER[@]}"; do
    game_rank[${GAME_ORDER[$i]}]=$i
done
for i in "${!ENGINE_ORDER[@]}"; do
    engine_rank[${ENGINE_ORDER[$i]}]=$i
done
engine_rank[frame loop]=${#ENGINE_ORDER[@]}
for backend in "${ENGINE_BACKENDS[@]}"; do
    engine_rank[$backend]=$((${#ENGINE_ORDER[@]} + 1))
done

# The build holds the same orders; a folder moved in one list only would be checked by one rule
# and built by another.
build_order() {
    sed -nE "s/^set\($1 (.*)\)$/\1/p" src/CMakeLists.txt
}
if [ "$(build_order HEXMERGE_GAME_ORDER)" != "${GAME_ORDER[*]}" ]; then
    fail "check-layers: HEXMERGE_GAME_ORDER in src/CMakeLists.txt differs from GAME_ORDER here"
fi
if [ "$(build_order HEXMERGE_ENGINE_ORDER)" != "${ENGINE_ORDER[*]}" ]; then
    fail "check-layers: HEXMERGE_ENGINE_ORDER in src/CMakeLists.txt differs from ENGINE_ORDER here"
fi

# Every folder listed exists and every folder has a place.
for folder in "${GAME_ORDER[@]}"; do
    [ -d "src/$folder" ] || fail "check-layers: src/$folder is listed but missing"
done
for folder in "${ENGINE_ORDER[@]}" "${ENGINE_BACKENDS[@]}"; do
    [ -d "src/engine/$folder" ] || fail "check-layers: src/engine/$folder is listed but missing"
done
for dir in src/*/; do
    folder="$(basename "$dir")"
    if [ "$folder" != engine ] && [ -z "${game_rank[$folder]:-}" ]; then
        fail "check-layers: src/$folder has no place in the order; add it to GAME_ORDER"
    fi
done
for dir in src/engine/*/; do
    folder="$(basename "$dir")"
    if [ -z "${engine_rank[$folder]:-}" ]; then
        fail "check-layers: src/engine/$folder has no place in the order; add it to ENGINE_ORDER"
    fi
done

while IFS=: read -r file line include; do
    fail "$file:$line: an include climbs out of its folder; name the folder instead ($include)"
done < <(grep -rnE '^\s*#\s*include\s*"\.\./' src app tests bench fuzz \
    --include='*.h' --include='*.hpp' --include='*.cpp' || true)

# engine_part PATH: the part of the engine PATH (under engine/) belongs to.
engine_part() {
    local rest="${1#engine/}"
    if [[ "$rest" == */* ]]; then
        part="${rest%%/*}"
    else
        part="frame loop"
    fi
}

engine_name() {
    if [ "$1" = "frame loop" ]; then
        echo "the frame loop (engine/Engine.h)"
    else
        echo "engine/$1"
    fi
}

check_engine_include() {
    local file="$1" line="$2" include="$3" target="$4" from from_rank target_rank
    engine_part "${file#src/}"
    from="$part"
    engine_part "$target"
    [ "$from" = "$part" ] && return
    from_rank="${engine_rank[$from]:--1}"
    target_rank="${engine_rank[$part]:--1}"
    if [ "$target_rank" -ge "$from_rank" ]; then
        fail "$file:$line: $(engine_name "$from") includes $(engine_name "$part"), not below it" \
            "($include)"
    fi
}

include_pattern='#[[:space:]]*include "([^"]*)"'
while IFS=: read -r file line include; do
    [[ "$include" =~ $include_pattern ]] || continue
    target="${BASH_REMATCH[1]}"
    target_folder="${target%%/*}"
    from="${file#src/}"
    from="${from%%/*}"
    if [ "$from" = engine ]; then
        if [ "$target_folder" != engine ]; then
            fail "$file:$line: the engine includes the game ($include)"
        else
            check_engine_include "$file" "$line" "$include" "$target"
        fi
        continue
    fi
    if [ "$target_folder" = engine ]; then
        engine_part "$target"
        if [ "${engine_rank[$part]:--1}" -gt "${#ENGINE_ORDER[@]}" ]; then
            fail "$file:$line: the game includes the engine's backend $part ($include)"
        fi
        continue
    fi
    if [ "${game_rank[$target_folder]:--1}" -gt "${game_rank[$from]:--1}" ]; then
        fail "$file:$line: $from includes the higher folder $target_folder ($include)"
    fi
done < <(grep -rnE '^\s*#\s*include "[a-z]+/' src --include='*.h' --include='*.cpp')

if [ "$status" -eq 0 ]; then
    echo "layer check: every include points down (engine: ${ENGINE_ORDER[*]}, frame loop," \
        "${ENGINE_BACKENDS[*]}; game: ${GAME_ORDER[*]})"
fi
exit "$status"
