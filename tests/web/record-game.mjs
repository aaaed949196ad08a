// Plays a game with a driver and writes the commands it sent, one a line, so the same game can be
// replayed by any driver: node tests/web/record-game.mjs DRIVER STYLE OUT -- driver options...
//   STYLE "fill": taps the empty cells in turn and answers every offer with no, to the end of
//                 the game.
//   STYLE "items": like "fill", but every few turns swaps the stored piece and casts an item of
//                  the bar, and stops after a set number of turns.
// DRIVER is a native driver or a .js one (run with node).
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

const [driver, style, out, separator, ...options] = process.argv.slice(2);
if (!driver || !['fill', 'items'].includes(style) || !out || separator !== '--') {
    console.error('usage: record-game.mjs DRIVER fill|items OUT -- OPTIONS...');
    process.exit(2);
}
const kItemTurns = 160;
const kMoveLimit = 4000;

const command = driver.endsWith('.js') ? 'node' : driver;
const args = driver.endsWith('.js') ? ['--no-experimental-fetch', driver, ...options] : options;
const game = spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = createInterface({ input: game.stdout })[Symbol.asyncIterator]();
const sent = [];

function send(text) {
    sent.push(text);
    game.stdin.write(text + '\n');
}

async function dump() {
    send('dump');
    const { value } = await lines.next();
    return JSON.parse(value);
}

const emptyCells = (state) => state.cells.filter((cell) => cell[1] === 0).map((cell) => cell[0]);
const libraryCount = (state, id) => (state.lib.find((entry) => entry[0] === id) || [0, 0])[1];

let taps = 0;
let stuck = 0;
let lastCells = '';

function press(control) {
    send(`press ${control}`);
    send('settle');
}

function tap(tag) {
    send(`tap ${tag}`);
    send('settle');
}

const kFullBoardItems = [['lib2', 607], ['lib3', 608]];
const kEveryItem = [['lib0', 605], ['lib1', 606], ['lib2', 607], ['lib3', 608]];

// On a full board the bomb clears an area and the refresh reshuffles it.
function useBarItem(state, cell, items = kFullBoardItems) {
    for (const [bar, id] of items) {
        if (libraryCount(state, id) > 0 && state.libPiece !== id) {
            press(bar);
            tap(cell);
            return;
        }
    }
    tap(1 + (taps++ % 37));
}

function move(state, turn) {
    if (state.panels.includes('statis2')) {
        return false;
    }
    if (state.message !== null) {
        const buttons = state.message.buttons;
        press(buttons.length === 2 ? 'no' : 'ok');
        if (buttons.length === 1) {
            useBarItem(state, 1);
        }
        return true;
    }
    if (state.panels.includes('guide')) {
        press('guide-close');
        return true;
    }
    const cells = JSON.stringify(state.cells);
    stuck = cells === lastCells ? stuck + 1 : 0;
    lastCells = cells;
    if (stuck === 4) {
        press('new');
        return true;
    }
    if (stuck > 40) {
        useBarItem(state, 1);
        return true;
    }
    const empty = emptyCells(state);
    if (style === 'items' && turn % 7 === 3 && empty.length > 0) {
        press('save');
    }
    if (style === 'items' && turn % 11 === 5 && empty.length > 0) {
        useBarItem(state, empty[Math.floor(empty.length / 2)], kEveryItem);
        return true;
    }
    const anyCell = empty.length === 0 || stuck > 4;
    tap(anyCell ? 1 + (taps % 37) : empty[taps % empty.length]);
    ++taps;
    return true;
}

let state = await dump();
for (let turn = 0; turn < kMoveLimit && move(state, turn); ++turn) {
    if (style === 'items' && turn >= kItemTurns) {
        break;
    }
    state = await dump();
}
send('show');
send('prefs');
send('quit');
game.stdin.end();
writeFileSync(out, `# options: ${options.join(' ')}\n` + sent.join('\n') + '\n');
console.error(`${out}: ${sent.length} commands, ${state.panels.includes('statis2') ? 'ended' : 'stopped'}`);
