// The page played as a player would, in Debian's chromium: the keys of the window game, the sound
// through Web Audio and its two switches, and the language taken from the browser's.
//   node tests/web/play.mjs SITE_DIR ARTEFACT_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import * as Page from './page.mjs';

const { site, artefacts } = Page.siteAndArtefacts('play.mjs');

// ---- playing --------------------------------------------------------------------------------

// What any page of this run reported as wrong (console errors, exceptions, failed requests).
const problems = [];

async function openTab(context) {
    const page = await context.newPage();
    const seen = Page.watchProblems(page);
    page.on('close', () => problems.push(...seen));
    return page;
}

// The next frames have been drawn and the game is at rest.
async function settle(page) {
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await Page.waitForRest(page);
    await Page.pause(150);
}

async function click(page, point) {
    await page.mouse.click(point.x, point.y);
}

async function pressControl(page, name) {
    const point = await Page.controlPixel(page, name);
    if (!point) throw new Error(`no control ${name}`);
    await click(page, point);
    await settle(page);
    await Page.pause(150);  // a clip it plays has started by then (each is decoded once, then kept)
}

// ---- keyboard -------------------------------------------------------------------------------

// The colour of the keyboard's ring (app/window/KeyboardPlay.cpp), as the canvas shows it.
const kRingColour = [255, 214, 31];

// The ring on the canvas: the bars of its colour at least `minimum` pixels long (no piece or icon
// has such a run of that one colour), as the centre of their bounding box; null when none shows.
function ringCentre(page, minimum = 40) {
    return page.evaluate((colour, shortest) => {
        const canvas = document.getElementById('game');
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        const data = context.getImageData(0, 0, copy.width, copy.height).data;
        const isRing = (i) => Math.abs(data[i] - colour[0]) <= 8 &&
            Math.abs(data[i + 1] - colour[1]) <= 8 && Math.abs(data[i + 2] - colour[2]) <= 8;
        const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
        for (let y = 0; y < copy.height; ++y) {
            let run = 0;
            for (let x = 0; x <= copy.width; ++x) {
                if (x < copy.width && isRing(4 * (y * copy.width + x))) {
                    ++run;
                    continue;
                }
                if (run >= shortest) {
                    box.left = Math.min(box.left, x - run);
                    box.right = Math.max(box.right, x - 1);
                    box.top = Math.min(box.top, y);
                    box.bottom = Math.max(box.bottom, y);
                }
                run = 0;
            }
        }
        return box.left === Infinity ? null
            : { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 };
    }, kRingColour, minimum);
}

// The board cell whose centre is nearest `point`, with its distance in canvas pixels.
async function nearestCell(page, point) {
    let best = { tag: 0, distance: Infinity };
    for (let tag = 1; tag <= 37; ++tag) {
        const centre = await Page.cellPixel(page, tag);
        const distance = Math.hypot(centre.x - point.x, centre.y - point.y);
        if (distance < best.distance) best = { tag, distance };
    }
    return best;
}

// How each key moving the ring moves it, from the ring's places so far (the last one current).
const kRingMoves = {
    ArrowUp: (places, to) => to.y < places.at(-1).y - 1,
    ArrowDown: (places, to) => to.y > places.at(-1).y + 1,
    ArrowLeft: (places, to) => to.x < places.at(-1).x - 1,
    ArrowRight: (places, to) => to.x > places.at(-1).x + 1,
    Tab: (places, to) => Math.hypot(to.x - places.at(-1).x, to.y - places.at(-1).y) > 1,
    // back to where the ring was before the last move (a Tab)
    'Shift+Tab': (places, to) => places.length >= 2 &&
        Math.hypot(to.x - places.at(-2).x, to.y - places.at(-2).y) <= 1,
};

async function pressKey(page, key) {
    const [modifier, name] = key.includes('+') ? key.split('+') : [null, key];
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(name);
    if (modifier) await page.keyboard.up(modifier);
}

// One game played with the keys, then again with clicks from the same saved game and the same
// random draws; after every step both show the same state. A step's `arrows` (or Tab keys) move
// the ring (the very first key only shows it) and its `key` taps the ringed cell; a step with `control` is a key
// that reaches that control directly. A step that `places` puts the piece in hand on the cell.
const kKeyboardSteps = [
    { name: 'right, right, Enter', arrows: ['ArrowRight', 'ArrowRight'], key: 'Enter', places: true },
    { name: 'down, down, left, up, Space', arrows: ['ArrowDown', 'ArrowDown', 'ArrowLeft', 'ArrowUp'], key: ' ', places: true },
    { name: 'down, Tab, Shift+Tab, Enter', arrows: ['ArrowDown', 'Tab', 'Shift+Tab'], key: 'Enter', places: true },
    { name: 'S', key: 's', control: 'save' },
    { name: 'M', key: 'm', control: 'menu' },
    { name: 'Escape', key: 'Escape', control: 'return' },
    { name: '2', key: '2', control: 'lib1' },
    { name: 'left, Enter (the chosen watch)', arrows: ['ArrowLeft'], key: 'Enter' },
];

// What a step can change, without the log and the clocks.
function gameOf(state) {
    const { log, step, watch, ...game } = state;
    return JSON.stringify(game);
}

// Moves the ring with `arrows`, checking each move, and answers the cell it ends on.
async function moveRing(page, check, step, firstKey) {
    const places = [await ringCentre(page)];
    for (const [i, arrow] of step.arrows.entries()) {
        await pressKey(page, arrow);
        await settle(page);
        const moved = await ringCentre(page);
        if (firstKey && i === 0) {
            check(`keys ${step.name}: no ring before the first key, the first arrow shows it`,
                  places[0] === null && moved !== null);
        } else {
            check(`keys ${step.name}: ${arrow} moves the ring`,
                  moved !== null && places.at(-1) !== null && kRingMoves[arrow](places, moved),
                  `from ${JSON.stringify(places.at(-1))} to ${JSON.stringify(moved)}`);
        }
        places.push(moved);
    }
    const ring = places.at(-1);
    const target = ring ? await nearestCell(page, ring) : { tag: 0, distance: Infinity };
    check(`keys ${step.name}: the ring is around a cell`, target.distance < 6,
          `cell ${target.tag}, ${target.distance.toFixed(1)} px from its centre`);
    return target.tag;
}

async function keyboardGame(context, address, check) {
    const page = await openTab(context);
    await page.evaluateOnNewDocument(Page.fixedRandomDraws);
    await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
    const saved = await Page.savedGame(page);
    const keyed = [];
    for (const [i, step] of kKeyboardSteps.entries()) {
        const before = await Page.dump(page);
        const tag = step.arrows ? await moveRing(page, check, step, i === 0) : 0;
        await page.keyboard.press(step.key);
        if (tag) {
            await Page.waitForTurnAfter(page, before.stepNum);
        }
        await settle(page);
        const after = await Page.dump(page);
        if (step.places) {
            check(`keys ${step.name}: the key places the piece on the ringed cell`,
                  before.cells[tag - 1][1] === 0 && after.cells[tag - 1][1] !== 0 &&
                  after.stepNum === before.stepNum + 1, `cell ${tag} holds ${after.cells[tag - 1][1]}`);
        } else {
            check(`keys ${step.name}: the key changes the screen`, gameOf(after) !== gameOf(before));
        }
        keyed.push({ step, tag, game: gameOf(after) });
    }

    await Page.openWithSavedGame(page, address, saved);
    for (const { step, tag, game } of keyed) {
        const before = await Page.dump(page);
        if (tag) {
            const point = await Page.cellPixel(page, tag);
            await page.mouse.click(point.x, point.y);
            await Page.waitForTurnAfter(page, before.stepNum);
            await settle(page);
        } else {
            await pressControl(page, step.control);
        }
        const clicked = gameOf(await Page.dump(page));
        check(`keys ${step.name}: the game is the one a click on ${tag ? `cell ${tag}` : step.control} makes`,
              clicked === game, clicked === game ? '' : `key: ${game}\nclick: ${clicked}`);
    }
    await page.close();
}

// ---- sound ----------------------------------------------------------------------------------

// Records, from the page's first script on, every audio context made and every buffer source
// started, stopped and ended; stores `savedGame` as the saved game while none is stored.
function recordAudio(savedGame, storageKey) {
    if (localStorage.getItem(storageKey) === null) localStorage.setItem(storageKey, savedGame);
    const log = { contexts: [], sources: [] };
    window.audioRecord = log;
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
        constructor(...options) {
            super(...options);
            log.contexts.push(this);
        }
    };
    window.webkitAudioContext = window.AudioContext;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...options) {
        const entry = { loop: this.loop, contextRunning: this.context.state === 'running',
            stopped: false, ended: false };
        log.sources.push(entry);
        this.addEventListener('ended', () => { entry.ended = true; });
        this.recordEntry = entry;
        return start.apply(this, options);
    };
    const stop = AudioBufferSourceNode.prototype.stop;
    AudioBufferSourceNode.prototype.stop = function (...options) {
        if (this.recordEntry) this.recordEntry.stopped = true;
        return stop.apply(this, options);
    };
}

// What the recording holds now: the contexts' states, the sources in the order they started.
function audioRecord(page) {
    return page.evaluate(() => ({
        running: window.audioRecord.contexts.filter((context) => context.state === 'running').length,
        contexts: window.audioRecord.contexts.length,
        sources: window.audioRecord.sources.map((entry) => ({ ...entry })),
    }));
}

// The recording once `wanted` holds of it (decoding a clip takes a moment), or after 5 s.
async function audioRecordWhen(page, wanted) {
    let record = await audioRecord(page);
    for (let tries = 0; tries < 100 && !wanted(record); ++tries) {
        await Page.pause(50);
        record = await audioRecord(page);
    }
    return record;
}

const playingMusic = (record) => record.sources.filter((s) => s.loop && !s.stopped && !s.ended);
const effectsSince = (record, count) => record.sources.slice(count).filter((s) => !s.loop);

async function placeOnEmptyCell(page) {
    const state = await Page.dump(page);
    await click(page, await Page.cellPixel(page, Page.emptyCells(state)[0]));
    await Page.waitForTurnAfter(page, state.stepNum);
    await Page.pause(300);
}

// Evaluated through the protocol without a user gesture (puppeteer's own evaluate counts as one),
// so the page meets the browser's autoplay rule as it would before a player's first tap.
async function evaluateUntouched(session, expression) {
    const answer = await session.send('Runtime.evaluate', { expression, returnByValue: true });
    return answer.result.value;
}

async function waitUntouched(session, expression) {
    for (let tries = 0; tries < 200; ++tries) {
        if (await evaluateUntouched(session, expression)) return;
        await Page.pause(100);
    }
    throw new Error(`timed out waiting for ${expression}`);
}

// The first gesture of a visit, in a fresh browser context: before it nothing sounds, after it
// the audio runs and the music loops (unless it was switched off in the saved game).
const kFirstGestures = [
    { name: 'a click on a cell', saved: Page.kPlainPiecesGame, music: true, effect: true,
      gesture: (page) => placeOnEmptyCell(page) },
    // Between the top bar and the board, where a tap reaches no control and plays no sound.
    { name: 'a touch on the backdrop', saved: Page.kPlainPiecesGame, music: true, touch: true,
      gesture: (page) => page.touchscreen.tap(60, 220), then: touchOnCell },
    { name: 'an arrow key', saved: Page.kPlainPiecesGame, music: true,
      gesture: (page) => page.keyboard.press('ArrowUp') },
    { name: 'a click on a cell, the music switched off before', music: false, effect: true,
      saved: Page.storedPreferences({ ...Page.kPlainPiecesEntries, MusicSwitch: 0 }),
      gesture: (page) => placeOnEmptyCell(page) },
];

// A touch on a cell places the piece in hand there and closes one turn, as a click does.
async function touchOnCell(page, check) {
    const before = await Page.dump(page);
    const tag = Page.emptyCells(before)[0];
    const point = await Page.cellPixel(page, tag);
    await page.touchscreen.tap(point.x, point.y);
    await Page.waitForTurnAfter(page, before.stepNum);
    await Page.pause(300);
    const after = await Page.dump(page);
    const placed = after.cells.filter((cell, i) => cell[1] !== before.cells[i][1]).map((cell) => cell[0]);
    check('touch: a touch on a cell places one piece there', after.stepNum === before.stepNum + 1 &&
          JSON.stringify(placed) === JSON.stringify([tag]), `turn ${after.stepNum}, changed ${placed}`);
}

// Runs one first gesture and answers its page, still open.
async function firstGesture(browser, address, check, testCase) {
    const context = await browser.createBrowserContext();
    const page = await openTab(context);
    if (testCase.touch) await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
    await page.evaluateOnNewDocument(recordAudio, testCase.saved, Page.kStorageKey);
    const session = await page.createCDPSession();
    await page.goto(address, { waitUntil: 'load' });
    await waitUntouched(session, "typeof HexmergeView !== 'undefined' && HexmergeView.ready && " +
        '!JSON.parse(Module.UTF8ToString(Module._hexmerge_dump())).loading');
    await Page.pause(300);
    const untouched = JSON.parse(await evaluateUntouched(session, 'JSON.stringify({ ' +
        "running: audioRecord.contexts.filter((c) => c.state === 'running').length, " +
        'sources: audioRecord.sources.length, activated: navigator.userActivation.hasBeenActive })'));
    check(`sound, ${testCase.name}: nothing plays before it`,
          !untouched.activated && untouched.running === 0 && untouched.sources === 0,
          JSON.stringify(untouched));

    await testCase.gesture(page);
    await settle(page);
    const first = await audioRecordWhen(page, (record) => record.running === 1 &&
        (!testCase.music || playingMusic(record).length > 0) &&
        (!testCase.effect || effectsSince(record, 0).length > 0));
    check(`sound, ${testCase.name}: after it the audio context runs`, first.running === 1,
          `${first.running} of ${first.contexts} running`);
    check(`sound, ${testCase.name}: the music ${testCase.music ? 'loops' : 'stays off'}`,
          playingMusic(first).length === (testCase.music ? 1 : 0));
    if (testCase.effect) {
        check(`sound, ${testCase.name}: placing a piece plays a sound`,
              effectsSince(first, 0).some((s) => s.contextRunning));
    }
    return page;
}

// The menu's music and sound switches silence and resume what they name, and only that.
async function soundSwitches(page, check) {
    await pressControl(page, 'menu');
    await pressControl(page, 'music');
    const musicOff = await audioRecord(page);
    check('sound: the music switch stops the music', playingMusic(musicOff).length === 0);
    await pressControl(page, 'music');
    const musicOn = await audioRecordWhen(page, (record) => playingMusic(record).length > 0);
    check('sound: the music switch starts it again',
          playingMusic(musicOn).length === 1 && musicOn.sources.slice(musicOff.sources.length).some((s) => s.loop));

    await pressControl(page, 'sound');
    await pressControl(page, 'return');
    const soundOff = await audioRecord(page);
    await placeOnEmptyCell(page);
    const silent = await audioRecord(page);
    check('sound: with the sound switch off a placement is silent',
          effectsSince(silent, soundOff.sources.length).length === 0,
          `${effectsSince(silent, soundOff.sources.length).length} sounds`);
    check('sound: the sound switch leaves the music on', playingMusic(silent).length === 1);

    await pressControl(page, 'menu');
    await pressControl(page, 'sound');
    await pressControl(page, 'return');
    const soundOn = await audioRecord(page);
    await placeOnEmptyCell(page);
    const heard = await audioRecordWhen(page, (record) => effectsSince(record, soundOn.sources.length).length > 0);
    check('sound: with the sound switch on again a placement plays a sound',
          effectsSince(heard, soundOn.sources.length).length > 0);
}

// ---- language -------------------------------------------------------------------------------

// The best score's caption (text 709) of every language of the game's own text table.
function bestScoreCaptions() {
    const table = readFileSync(new URL('../../resources/Configer/Language.xml', import.meta.url), 'utf8');
    const captions = new Map();
    for (const [, id, body] of table.matchAll(/<language id="(\d+)">([\s\S]*?)<\/language>/g)) {
        const caption = body.match(/<text id="709" content="([^"]*)"\/>/);
        if (caption) captions.set(Number(id), caption[1]);
    }
    return captions;
}

// Makes the browser report `languages` as the player's, and records every text drawn on a canvas.
function browserLanguage(languages) {
    Object.defineProperty(Navigator.prototype, 'language', { get: () => languages[0] });
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => languages });
    window.drawnTexts = [];
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
        window.drawnTexts.push(String(text));
        return fillText.call(this, text, ...rest);
    };
}

// Chinese locales play in Chinese (1), every other one in English (2); the browser runs as
// en-US by itself, so the other cases are of other languages than its own.
const kLanguages = [
    { languages: ['zh-CN', 'zh'], language: 1 },
    { languages: ['zh-TW'], language: 1 },
    { languages: ['fr-FR', 'fr'], language: 2 },
];

async function languageCheck(browser, address, check, testCase, captions) {
    const context = await browser.createBrowserContext();
    const page = await openTab(context);
    await page.evaluateOnNewDocument(browserLanguage, testCase.languages);
    await Page.openWithSavedGame(page, address, Page.kReturningPlayer);
    const drawn = await page.evaluate(() => window.drawnTexts);
    const wanted = captions.get(testCase.language);
    const others = [...captions].filter(([id]) => id !== testCase.language).map(([, text]) => text);
    const best = drawn.filter((text) => [wanted, ...others].some((caption) => text.startsWith(caption)));
    check(`language ${testCase.languages[0]}: the game shows language ${testCase.language}`,
          best.length > 0 && best.every((text) => text.startsWith(wanted)),
          `best score drawn as ${JSON.stringify(best)}`);
    if (testCase.language === 1) await page.screenshot({ path: join(artefacts, `browser-${testCase.languages[0]}.png`) });
    await page.close();
    await context.close();
}

// ---- the run --------------------------------------------------------------------------------

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
    const captions = bestScoreCaptions();
    check('the text table has the best score caption in both languages',
          captions.size === 2 && captions.get(1) !== captions.get(2));
    for (const testCase of kLanguages) await languageCheck(browser, address, check, testCase, captions);

    const keys = await browser.createBrowserContext();
    await keyboardGame(keys, address, check);
    await keys.close();

    for (const [i, testCase] of kFirstGestures.entries()) {
        const page = await firstGesture(browser, address, check, testCase);
        if (i === 0) await soundSwitches(page, check);
        if (testCase.then) await testCase.then(page, check);
        await page.close();
        await page.browserContext().close();
    }
    check('no console error while playing', problems.length === 0, problems.join(' | '));
});
