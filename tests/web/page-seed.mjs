// The page's seed (?seed=N): the game in the browser, seeded and tapped alike, deals the pieces
// the native driver deals with --seed N; a seed that is no whole number is refused on the console
// and the game starts unseeded: node tests/web/page-seed.mjs NATIVE_DRIVER SITE_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/serve-web.mjs';
import { findChromium, chromiumArguments } from './chromium.mjs';

const [driver, site] = process.argv.slice(2);
if (!driver || !site) {
    console.error('usage: page-seed.mjs NATIVE_DRIVER SITE_DIR');
    process.exit(2);
}
const kSeeds = [1, 2, 3, 4, 5, 6];
const kTaps = [10, 30, 19];

const results = [];
function check(name, ok, detail = '') {
    results.push(ok);
    console.log(`${ok ? 'ok' : 'FAIL'} ${name}${detail ? `: ${detail}` : ''}`);
}

// The piece in hand and the board's pieces, at the start and after each tap.
const dealt = (state) => JSON.stringify([state.newPiece, state.cells.filter((c) => c[1]).map((c) => c.slice(0, 2))]);

function driverGame(seed) {
    const commands = ['dump', ...kTaps.flatMap((tag) => [`tap ${tag}`, 'settle', 'dump'])].join('\n');
    const out = execFileSync(driver, ['--seed', String(seed), '--prefs', ':memory:',
        '--pref-int', 'IsNewPlayer=0'], { input: `${commands}\n`, encoding: 'utf8', stdio: ['pipe', 'pipe', 'ignore'] });
    return out.split('\n').filter((line) => line.startsWith('{')).map((line) => dealt(JSON.parse(line)));
}

const dump = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hexmerge_dump())));

async function waitForTaps(page) {
    await page.waitForFunction(() => typeof HexmergeView !== 'undefined' && HexmergeView.ready,
        { timeout: 20000 });
    await page.waitForFunction(() => {
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return !state.loading && state.handleEnable;
    }, { timeout: 20000, polling: 50 });
}

async function openReturningPlayer(context, address) {
    const page = await context.newPage();
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(message.text());
    });
    // Stored before the page's scripts run, so no game of another seed is started and saved first.
    await page.evaluateOnNewDocument(() => localStorage.setItem('hexmerge.prefs',
        'hexmerge-preferences 1\ni\tIsNewPlayer\t0\n'));
    await page.goto(address, { waitUntil: 'load' });
    await waitForTaps(page);
    return { page, problems };
}

async function pageGame(browser, address, seed) {
    const context = await browser.createBrowserContext();
    const { page } = await openReturningPlayer(context, `${address}?seed=${seed}`);
    const states = [dealt(await dump(page))];
    for (const tag of kTaps) {
        const turn = (await dump(page)).stepNum;
        const [x, y] = (await page.evaluate((t) => Module.UTF8ToString(Module._hexmerge_cell_pixel(t)), tag))
            .split(',').map(Number);
        await page.mouse.click(x, y);
        await page.waitForFunction((before) => {
            const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
            return state.stepNum > before && state.handleEnable;
        }, { timeout: 10000, polling: 50 }, turn);
        states.push(dealt(await dump(page)));
    }
    await context.close();
    return states;
}

const server = await serve(site, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'hexmerge-chromium-'));
const browser = await puppeteer.launch({
    executablePath: findChromium(),
    args: chromiumArguments(profile),
    defaultViewport: { width: 540, height: 960, deviceScaleFactor: 1 },
});
try {
    const differing = [];
    for (const seed of kSeeds) {
        const expected = driverGame(seed);
        const played = await pageGame(browser, address, seed);
        if (JSON.stringify(played) !== JSON.stringify(expected)) {
            differing.push(`seed ${seed}: page ${played.join(' ')} driver ${expected.join(' ')}`);
        }
    }
    check(`seeds ${kSeeds.join(', ')} deal in the page what they deal in the driver`,
        differing.length === 0, differing.join(' | '));

    const context = await browser.createBrowserContext();
    const { page, problems } = await openReturningPlayer(context, `${address}?seed=12x`);
    const state = await dump(page);
    check('a seed that is no whole number is refused on the console, and the game starts',
        problems.some((text) => text.includes('12x')) && state.stepNum === 1, problems.join(' | '));
    await context.close();
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
