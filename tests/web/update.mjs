// Updates that always arrive: two builds from a host that sends no cache headers. The player has
// played on the first; the second is put in its place; the page says a new version is ready, its
// button reloads only once the turn under way has ended, and the player is then on the second
// build, with the game as it was and only the second build's cache kept:
//   node tests/web/update.mjs SITE_DIR ARTEFACT_DIR
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, rmSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as Page from './page.mjs';

const { site, artefacts } = Page.siteAndArtefacts('update.mjs');
const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// Files a year old: a browser that was told nothing keeps them for weeks without asking.
const kYearSeconds = 365 * 24 * 3600;

const scratch = mkdtempSync(join(tmpdir(), 'hexmerge-update-'));
// The test's end exits the process.
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const live = join(scratch, 'live');
const second = join(scratch, 'second');

function makeSecondBuild() {
    cpSync(site, second, { recursive: true });
    // The page's files as the source has them, stamped again by the build's own step.
    for (const name of ['view.js', 'sw.js']) cpSync(join(source, 'web', name), join(second, name));
    appendFileSync(join(second, 'view.js'), '\nwindow.hexmergeSecondBuild = true;\n');
    execFileSync('cmake', [`-DSITE=${second}`, '-P', join(source, 'cmake', 'StampServiceWorker.cmake')]);
}

function ageFiles(directory) {
    const then = Date.now() / 1000 - kYearSeconds;
    for (const name of readdirSync(directory)) utimesSync(join(directory, name), then, then);
}

cpSync(site, live, { recursive: true });
ageFiles(live);
makeSecondBuild();

const versionOf = (directory) => execFileSync('sed', ['-n', "s/^const VERSION = '\\(.*\\)';$/\\1/p",
    join(directory, 'sw.js')]).toString().trim();

await Page.runBrowserTest(live, async ({ browser, address, check }) => {
    const page = await browser.newPage();
    const problems = Page.watchProblems(page);
    await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 40000 });
    // A reload on the first build, so every file has also been through the HTTP cache.
    await page.reload({ waitUntil: 'load' });
    await Page.waitForRest(page);

    cpSync(second, live, { recursive: true });
    await page.reload({ waitUntil: 'load' });
    await Page.waitForRest(page);
    const stillFirst = await page.evaluate(() => window.hexmergeSecondBuild === undefined);
    await page.waitForSelector('#update:not([hidden])', { timeout: 40000 });
    const notice = await page.$eval('#update', (element) => element.textContent);
    check('the page says a new version is ready', notice.startsWith('A new version is ready') && stillFirst, notice);
    await page.screenshot({ path: join(artefacts, 'update-ready.png') });

    // The button is pressed in the middle of a turn: the reload waits for its end.
    const before = await Page.dump(page);
    const tag = Page.emptyCells(before)[0];
    const point = await Page.cellPixel(page, tag);
    const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: 30000 });
    // The tap and the press in one task: a placement holds the board for a frame or two only.
    const midTurn = await page.evaluate(({ x, y, cell }) => {
        const canvas = document.getElementById('game');
        const at = { clientX: x, clientY: y, pointerId: 1, button: 0, isPrimary: true, bubbles: true };
        canvas.dispatchEvent(new PointerEvent('pointerdown', at));
        canvas.dispatchEvent(new PointerEvent('pointerup', at));
        document.getElementById('update-button').click();
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return state.cells[cell - 1][1] === 0;
    }, { ...point, cell: tag });
    await reloaded;
    await Page.waitForRest(page);
    const after = await Page.dump(page);
    // The turn's end saves the game: the piece is on the reloaded board only if the reload waited.
    check('the reload came after the turn under way', midTurn && after.cells[tag - 1][1] === before.newPiece,
          `pressed ${midTurn ? 'before' : 'after'} the turn's end, cell ${tag} holds ${after.cells[tag - 1][1]}`);
    check('the player is on the second build', await page.evaluate(() => window.hexmergeSecondBuild === true));
    const caches = await page.evaluate(() => caches.keys());
    check('only the second build is kept', caches.length === 1 && caches[0] === `hexmerge-${versionOf(second)}`,
          caches.join(', '));

    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await Page.waitForRest(page);
    check('with no network the second build starts', await page.evaluate(() => window.hexmergeSecondBuild === true));
    await page.setOfflineMode(false);
    check('no console error through the update', problems.length === 0, problems.join(' | '));
}, { cacheHeaders: false });
