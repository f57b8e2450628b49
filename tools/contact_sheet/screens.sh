#!/usr/bin/env bash
# Captures the main screens of a new game with the replay tool, for looking at
# the pictures in place: title with the menu, opening talk, the town with a
# hovered tile, build list, confirmation question, tile choice, placement
# panel and the administration window.
#
#   tools/contact_sheet/screens.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds replay and game/ (default build); the PNGs go to OUT_DIR
# (default BUILD_DIR/screens). The game runs in a scratch folder that links the
# built assets, so the built game's save file is never touched.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
out=${2:-$build/screens}
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$("$(dirname "$0")/../../scripts/scratch_game.sh" "$build/game")
trap 'rm -rf "$scratch"' EXIT

# frame x y buttons: the mouse keeps its state until the next line
cat > "$scratch/script" <<'SCRIPT'
290 256 592 0
310 256 592 1
312 256 592 0
420 700 300 1
422 700 300 0
440 700 300 1
442 700 300 0
500 768 360 0
540 185 280 1
542 185 280 0
550 640 200 1
552 640 264 0
570 384 616 1
572 384 616 0
590 640 400 1
592 540 250 0
610 540 250 1
612 540 250 0
620 768 488 0
640 768 488 1
642 768 488 0
650 640 392 0
670 640 392 1
672 640 392 0
680 896 616 1
682 896 616 0
700 185 459 1
702 185 459 0
710 736 200 1
712 736 200 0
714 896 616 0
SCRIPT

captures=()
for shot in 300=title 400=talk 530=town 548=build-list 600=question 635=tile-choice 660=placement 720=administration; do
  captures+=(--capture "${shot%%=*}=$out/${shot#*=}.png")
done
"$build/replay" --game-dir "$scratch" --seed 1 --script "$scratch/script" --frames 730 "${captures[@]}"
ls "$out"
