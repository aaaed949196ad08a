// How the web benchmark plays to merge on purpose: which cell to tap for the piece in hand, from
// the driver's dump of the board (cells as [tag, piece, ...], 0 for an empty cell).

// The last level of each kind that merges (the piece tables' order: a kind's levels are
// consecutive ids); pieces of other kinds never merge.
const kTopLevel = new Map([[1, 107], [4, 404], [5, 503]]);

const kindOf = (piece) => Math.floor(piece / 100);
const merges = (piece) => kTopLevel.has(kindOf(piece)) && piece < kTopLevel.get(kindOf(piece));

// Neighbouring cells are the ones at the smallest distance between cell centres (with some slack
// for rounding): pixels[i] is the centre of cell i + 1.
export function neighboursByDistance(pixels) {
    const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
    let nearest = Infinity;
    for (let i = 0; i < pixels.length; ++i) {
        for (let j = i + 1; j < pixels.length; ++j) nearest = Math.min(nearest, distance(pixels[i], pixels[j]));
    }
    return pixels.map((a, i) => pixels.map((b, j) => j + 1)
        .filter((tag) => tag !== i + 1 && distance(a, pixels[tag - 1]) < nearest * 1.2));
}

function groupAt(board, neighbours, tag) {
    const piece = board.get(tag);
    const group = new Set([tag]);
    const queue = [tag];
    while (queue.length) {
        for (const next of neighbours[queue.pop() - 1]) {
            if (!group.has(next) && board.get(next) === piece) {
                group.add(next);
                queue.push(next);
            }
        }
    }
    return group;
}

// How many merges placing `piece` on the empty cell `tag` sets off, the chain included: 3 or 4
// cells merge one level up, 5 or 6 two, 7 or more three, into the placed cell.
export function mergesFrom(cells, neighbours, tag, piece) {
    const board = new Map(cells.map((cell) => [cell[0], cell[1]]));
    board.set(tag, piece);
    let count = 0;
    for (let current = piece; merges(current);) {
        const group = groupAt(board, neighbours, tag);
        if (group.size < 3) break;
        for (const cell of group) board.set(cell, 0);
        const levels = group.size >= 7 ? 3 : group.size >= 5 ? 2 : 1;
        current = Math.min(current + levels, kTopLevel.get(kindOf(current)));
        board.set(tag, current);
        ++count;
    }
    return count;
}

// The merges the next piece like this one would set off at best, had it landed on `tag`.
function bestNextMerges(cells, neighbours, tag, piece) {
    const placed = cells.map((cell) => (cell[0] === tag ? [cell[0], piece] : cell));
    let best = 0;
    for (const next of neighbours[tag - 1]) {
        if (placed[next - 1][1] === 0) best = Math.max(best, mergesFrom(placed, neighbours, next, piece));
    }
    return best;
}

// The empty cell that merges most; with no merge, the one that lets the next piece like it set
// off a chain, else the one beside most of its like and fewest others; creatures and items go
// where they touch least. Null: no empty cell.
export function chooseTap(state, neighbours) {
    const piece = state.newPiece;
    const board = new Map(state.cells.map((cell) => [cell[0], cell[1]]));
    const empty = state.cells.filter((cell) => cell[1] === 0).map((cell) => cell[0]);
    let best = null;
    let bestScore = -Infinity;
    for (const tag of empty) {
        const around = neighbours[tag - 1].map((next) => board.get(next));
        const alike = around.filter((other) => other === piece).length;
        const others = around.filter((other) => other !== 0 && other !== piece).length;
        let score = -(alike + others);
        if (merges(piece)) {
            const now = mergesFrom(state.cells, neighbours, tag, piece);
            const chainNext = now === 0 && bestNextMerges(state.cells, neighbours, tag, piece) >= 2;
            score = 100 * now + (chainNext ? 50 : 0) + 10 * alike - others;
        }
        if (score > bestScore) {
            best = tag;
            bestScore = score;
        }
    }
    return best;
}
