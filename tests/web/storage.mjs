// The saved game in the browser, in Debian's chromium, under what used to lose it:
//   node tests/web/storage.mjs SITE_DIR ARTEFACT_DIR NATIVE_DRIVER
// a save of another version, a damaged record and an undecodable store are kept aside and the
// player is told; storage that throws on read is never written; a second tab offers to take the
// game over and nothing is lost when it does; the browser says whether it may clear the game; a
// game exported by the page is imported by the native driver and the other way round, the same
// game after.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as Page from './page.mjs';

const { site } = Page.siteAndArtefacts('storage.mjs');
const native = process.argv[4];
if (!native) {
    console.error('usage: storage.mjs SITE_DIR ARTEFACT_DIR NATIVE_DRIVER');
    process.exit(2);
}
const kResources = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'resources');
const kAsideKey = `${Page.kStorageKey}.damaged-`;

// ---- helpers ----------------------------------------------------------------------------------

// A tab in the background draws no frames, so every step brings its tab to the front first.
async function press(page, name) {
    await page.bringToFront();
    const point = await Page.controlPixel(page, name);
    if (!point) throw new Error(`no control ${name}`);
    await page.mouse.click(point.x, point.y);
    await Page.pause(100);
    await Page.waitForRest(page);
}

function messageOf(state) {
    return state.message ? state.message.content : '';
}

// Waits until the page shows a message holding `words`; its state then.
async function waitForMessage(page, words) {
    await page.bringToFront();
    await page.waitForFunction((wanted) => {
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return state.message !== null && state.message.content.includes(wanted);
    }, { timeout: 10000 }, words);
    return Page.dump(page);
}

// Places the current piece on the first empty cell and waits for the turn to close.
async function playTurn(page) {
    await page.bringToFront();
    const before = await Page.dump(page);
    const point = await Page.cellPixel(page, Page.emptyCells(before)[0]);
    await page.mouse.click(point.x, point.y);
    await Page.waitForTurnAfter(page, before.stepNum);
    return Page.dump(page);
}

// What a game is, apart from the log and what the screen shows about it right now.
function gameOf(state) {
    const game = { ...state };
    for (const passing of ['log', 'message', 'tip', 'panels', 'handleEnable', 'stepNum', 'loading']) {
        delete game[passing];
    }
    return JSON.stringify(game);
}

function storedEntries(page) {
    return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((key) =>
        [key, localStorage.getItem(key)])));
}

function asideCopies(entries) {
    return Object.keys(entries).filter((key) => key.startsWith(kAsideKey)).map((key) => entries[key]);
}

// Runs the native driver on `script` with a fresh saved game of its own; its last dump.
function runNative(script, seed) {
    const dir = mkdtempSync(join(tmpdir(), 'hexmerge-native-'));
    try {
        const out = execFileSync(native, ['--resources', kResources, '--prefs', join(dir, 'prefs.sqlite3'),
            '--seed', String(seed), '--now', '1800000000', '--pref-int', 'IsNewPlayer=0'],
        { input: script, encoding: 'utf8', stdio: ['pipe', 'pipe', 'ignore'] });
        const dumps = out.split('\n').filter((line) => line.startsWith('{"loading"'));
        return JSON.parse(dumps[dumps.length - 1]);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

function menuNoteShown(page) {
    return page.evaluate(() => {
        const find = (objects) => {
            for (const object of objects) {
                if (object.name === 'StorageNote_txt') return object.active;
                const inside = find(object.children);
                if (inside !== undefined) return inside;
            }
            return undefined;
        };
        return find(JSON.parse(Module.UTF8ToString(Module._hexmerge_scene())).scene);
    });
}

async function waitForFile(dir, extension) {
    for (let i = 0; i < 100; ++i) {
        const found = readdirSync(dir).filter((name) => name.endsWith(extension));
        if (found.length > 0) return join(dir, found[0]);
        await Page.pause(100);
    }
    throw new Error(`no ${extension} file appeared in ${dir}`);
}

// ---- the tests --------------------------------------------------------------------------------

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
    // Saves that cannot be used are copied aside before the store starts anew, and the player is
    // told; the copy holds every record.
    const otherVersion = Page.storedPreferences({ IsNewPlayer: 0, Version: 2, HasData: 1,
        SetKeyList: 'HasData,BaseData', BaseData: '5000,0,605,1' });
    const damagedRecord = Page.storedPreferences({ IsNewPlayer: 0, Version: 1, HasData: 1,
        SetKeyList: 'HasData,Checkerboard', Checkerboard: 'not,a,board' });
    const undecodable = 'hexmerge-preferences 1\nz\tbroken\n';
    const setAside = [
        ['a Version-2 save', otherVersion, ['i\tVersion\t2', 's\tBaseData\t5000,0,605,1']],
        ['a damaged record', damagedRecord, ['s\tCheckerboard\tnot,a,board']],
        ['an undecodable store', undecodable, [undecodable]],
    ];
    for (const [name, saved, kept] of setAside) {
        const page = await browser.newPage();
        await Page.openWithSavedGame(page, address, saved);
        const state = await Page.dump(page);
        const copies = asideCopies(await storedEntries(page));
        check(`${name} is copied aside`, copies.length === 1 && kept.every((line) => copies[0].includes(line)),
              JSON.stringify(copies));
        check(`${name} set aside is told`, messageOf(state).includes('could not be read'), messageOf(state));
        check(`${name} set aside starts a new game`, state.score === 0 &&
              Page.emptyCells(state).length === 37, `score ${state.score}`);
        await page.close();
    }

    // Storage that throws on read: the game plays, says it does not save, and writes nothing, so
    // the stored game is there once the storage reads again.
    {
        const page = await browser.newPage();
        const { identifier } = await page.evaluateOnNewDocument((key, text) => {
            localStorage.clear();
            localStorage.setItem(key, text);
            window.hexmergeWrites = [];
            const write = Storage.prototype.setItem;
            Storage.prototype.getItem = function () {
                throw new DOMException('The storage is locked', 'SecurityError');
            };
            Storage.prototype.setItem = function (k, v) {
                window.hexmergeWrites.push(k);
                return write.call(this, k, v);
            };
        }, Page.kStorageKey, Page.kPlainPiecesGame);
        await page.goto(address, { waitUntil: 'load' });
        await page.removeScriptToEvaluateOnNewDocument(identifier);
        await Page.waitForRest(page);
        const state = await Page.dump(page);
        check('storage that throws on read is told', messageOf(state).includes('would not let the game read'),
              messageOf(state));
        await press(page, 'ok');
        // Nothing could be read, not even that the player has played before: the guide shows.
        await page.keyboard.press('Escape');
        await Page.waitForRest(page);
        await playTurn(page);
        const writes = await page.evaluate(() => window.hexmergeWrites);
        check('storage that throws on read is never written', writes.length === 0, JSON.stringify(writes));
        await page.reload({ waitUntil: 'load' });
        await Page.waitForRest(page);
        const again = await Page.dump(page);
        check('the stored game is there once the storage reads again', again.newPiece === 101 &&
              again.savePiece === 102 && Page.emptyCells(again).length === 37 && messageOf(again) === '',
              `${again.newPiece},${again.savePiece}: ${messageOf(again)}`);
        await page.close();
    }

    // A turn the browser refused to store (a full quota) is stored when the page is left, once
    // the browser takes it again.
    {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.hexmergeQuotaFull = false;
            const write = Storage.prototype.setItem;
            Storage.prototype.setItem = function (k, v) {
                if (window.hexmergeQuotaFull) throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
                return write.call(this, k, v);
            };
        });
        await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
        const before = await Page.savedGame(page);
        await page.evaluate(() => { window.hexmergeQuotaFull = true; });
        const played = await playTurn(page);
        check('a refused write is told', messageOf(played).includes('cannot be saved'), messageOf(played));
        await page.evaluate(() => { window.hexmergeQuotaFull = false; });
        check('the refused turn is not stored yet', (await Page.savedGame(page)) === before);
        await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
        const stored = await Page.savedGame(page);
        const board = stored.split('\n').find((line) => line.startsWith('s\tCheckerboard\t')) || '';
        const placed = played.cells.find((cell) => cell[1] !== 0);
        check('leaving the page stores the refused turn', placed !== undefined &&
              [`\t${placed[0]},${placed[1]},`, `;${placed[0]},${placed[1]},`].some((cell) => board.includes(cell)), board.slice(0, 80));
        await page.close();
    }

    // Two tabs: the second plays a copy and offers to take the game over; declined, it says it
    // does not save; taken over, the first stops writing, and no closed turn of either is lost.
    {
        const first = await browser.newPage();
        await Page.openWithSavedGame(first, address, Page.kPlainPiecesGame);
        await playTurn(first);
        const second = await browser.newPage();
        await second.goto(address, { waitUntil: 'load' });
        await Page.waitForRest(second);
        const offered = await Page.dump(second);
        check('a second tab says the game is open elsewhere', messageOf(offered).includes('open in another tab'),
              messageOf(offered));
        const third = await browser.newPage();
        await third.goto(address, { waitUntil: 'load' });
        await Page.waitForRest(third);
        await press(third, 'no');
        const declined = await waitForMessage(third, 'does not save');
        check('a declined take-over says the tab does not save', declined.message !== null);
        await third.close();
        const storedWhileWaiting = await Page.savedGame(first);
        const afterSecondTurn = await playTurn(first);
        check('the first tab still saves while the second waits',
              (await Page.savedGame(first)) !== storedWhileWaiting);
        const storedBefore = await Page.savedGame(first);
        await second.bringToFront();
        const point = await Page.controlPixel(second, 'yes');
        await Promise.all([second.waitForNavigation({ waitUntil: 'load' }),
            second.mouse.click(point.x, point.y)]);
        await Page.waitForRest(second);
        const taken = await Page.dump(second);
        check('the tab that takes over plays the first tab\'s last turn', gameOf(taken) === gameOf(afterSecondTurn),
              `${Page.boardOf(taken)} / ${Page.boardOf(afterSecondTurn)}`);
        const told = await waitForMessage(first, 'now played in another tab');
        check('the first tab says it no longer saves', told.message !== null);
        await press(first, 'ok');
        await playTurn(first);
        check('the first tab writes nothing after the take-over', (await Page.savedGame(first)) === storedBefore);
        const secondTurn = await playTurn(second);
        await second.reload({ waitUntil: 'load' });
        await Page.waitForRest(second);
        check('the tab that took over saves its turns', gameOf(await Page.dump(second)) === gameOf(secondTurn));
        await first.close();
        await second.close();
    }

    // The menu says when the browser may clear the game.
    for (const [granted, shown] of [[false, true], [true, false]]) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument((answer) => {
            navigator.storage.persist = () => Promise.resolve(answer);
        }, granted);
        await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
        await press(page, 'menu');
        check(`the menu ${shown ? 'says' : 'does not say'} the browser may clear the game when persistence is ${granted ? '' : 'not '}granted`,
              (await menuNoteShown(page)) === shown);
        await page.close();
    }

    // A game exported by the page and imported by the native driver, and the other way round.
    const downloads = mkdtempSync(join(tmpdir(), 'hexmerge-downloads-'));
    try {
        const page = await browser.newPage();
        await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
        await playTurn(page);
        const played = await playTurn(page);
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        await press(page, 'menu');
        await press(page, 'export');
        const exported = await waitForFile(downloads, '.hexmerge');
        const told = await Page.dump(page);
        check('the page says the game is exported', messageOf(told).includes('exported'), messageOf(told));
        const imported = runNative(`import ${exported}\npress yes\ndump\n`, 5);
        check('the native driver imports the page\'s game, the same game after', gameOf(imported) === gameOf(played),
              `${gameOf(imported)}\n   ${gameOf(played)}`);

        const nativeFile = join(downloads, 'native.game');
        const nativeGame = runNative(`tap 19\nsettle\ntap 1\nsettle\ntap 4\nsettle\nexport ${nativeFile}\ndump\n`, 7);
        await press(page, 'ok');
        await press(page, 'menu');
        const [chooser] = await Promise.all([page.waitForFileChooser(), press(page, 'import')]);
        await chooser.accept([nativeFile]);
        await waitForMessage(page, 'Replace the game');
        await press(page, 'yes');
        const moved = await Page.dump(page);
        check('the page imports the native driver\'s game, the same game after', gameOf(moved) === gameOf(nativeGame),
              `${gameOf(moved)}\n   ${gameOf(nativeGame)}`);
        await page.reload({ waitUntil: 'load' });
        await Page.waitForRest(page);
        check('the imported game is saved in the page', gameOf(await Page.dump(page)) === gameOf(nativeGame));
        check('no download is left half written', !existsSync(join(downloads, 'native.game.partial')) &&
              readFileSync(exported, 'utf8').startsWith('hexmerge game 1\n'));
        await page.close();
    } finally {
        rmSync(downloads, { recursive: true, force: true });
    }
});
