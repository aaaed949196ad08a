// Accessibility: the page can be pinch-zoomed and its layout stays as it was; polite live regions
// say the control the keys highlight and each turn's outcome in the game's language, the merge's
// piece, points and score included:
//   node tests/web/accessibility.mjs SITE_DIR ARTEFACT_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import * as Page from './page.mjs';

const { site } = Page.siteAndArtefacts('accessibility.mjs');
const kSeed = 1;
const grouped = (value) => value.toLocaleString('en-US');

const kLanguages = [
    { language: 'en-US', made: /^(.+) made, \+([0-9,]+), score ([0-9,]+)$/, plain: /^Score ([0-9,]+)$/,
      empty: /^Cell [0-9]+, empty$/, held: /^Cell [0-9]+, (?!empty$).+$/ },
    { language: 'zh-CN', made: /^合成(.+)，\+([0-9,]+)，得分 ([0-9,]+)$/, plain: /^得分 ([0-9,]+)$/,
      empty: /^第[0-9]+格，空$/, held: /^第[0-9]+格，(?!空$).+$/ },
];

// The name of the control the keys highlight, after pressing `key` and letting a frame pass.
async function focusNameAfter(page, key) {
    await page.keyboard.press(key);
    await Page.pause(200);
    return page.$eval('#focus-name', (element) => element.textContent);
}

// What the live region said after each turn of the seed's game, played until a merge, in the
// browser language given.
async function announcements(browser, address, language) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((tag) => {
        Object.defineProperty(Navigator.prototype, 'language', { get: () => tag });
    }, language);
    await page.evaluateOnNewDocument((key, text) => localStorage.setItem(key, text), Page.kStorageKey,
        Page.kReturningPlayer);
    await page.goto(`${address}?seed=${kSeed}`, { waitUntil: 'load' });
    await Page.waitForRest(page);
    // The keys highlight an empty cell; Enter places the piece there, and the name says so.
    const focus = [await focusNameAfter(page, 'ArrowUp')];
    const turn = (await Page.dump(page)).stepNum;
    await page.keyboard.press('Enter');
    await Page.waitForTurnAfter(page, turn);
    focus.push(await focusNameAfter(page, 'Shift'));
    const said = [];
    let score = 0;
    await Page.playUntilMerged(page, { afterTurn: async (state) => {
        const raw = await page.$eval('#announce', (element) => element.textContent);
        said.push({ raw, text: raw.trim(),
                    points: state.score - score, score: state.score });
        score = state.score;
    } });
    const region = await page.$eval('#announce', (element) => ({
        live: element.getAttribute('aria-live'), atomic: element.getAttribute('aria-atomic') }));
    await context.close();
    return { said, region, focus };
}

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
    const html = readFileSync(join(site, 'index.html'), 'utf8');
    const viewport = html.match(/<meta name="viewport" content="([^"]*)"/)[1];
    check('the page may be zoomed', !/user-scalable=no|maximum-scale/.test(viewport), viewport);

    const page = await browser.newPage();
    const problems = Page.watchProblems(page);
    await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
    const touch = await page.$eval('#game', (canvas) => getComputedStyle(canvas).touchAction);
    const client = await page.createCDPSession();
    const before = await page.$eval('#game', (canvas) => [canvas.clientWidth, canvas.clientHeight, canvas.width]);
    await client.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2.5 });
    await Page.pause(300);
    const zoomed = await page.$eval('#game', (canvas) => [canvas.clientWidth, canvas.clientHeight, canvas.width]);
    await client.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
    check('a pinch zoom leaves the layout and the canvas as they were', touch === 'pinch-zoom' &&
          JSON.stringify(before) === JSON.stringify(zoomed), `${touch}; ${before} then ${zoomed}`);
    check('no console error while zoomed', problems.length === 0, problems.join(' | '));

    for (const { language, made, plain, empty, held } of kLanguages) {
        const { said, region, focus } = await announcements(browser, address, language);
        check(`${language}: the highlighted cell is named with its piece`, empty.test(focus[0]) &&
              held.test(focus[1]), focus.join(' / '));
        const wrong = said.filter(({ text, points, score }) => {
            const merged = text.match(made);
            if (merged) return merged[2] !== grouped(points) || merged[3] !== grouped(score);
            const placed = text.match(plain);
            return !placed || points !== 0 || placed[1] !== grouped(score);
        });
        const repeatsChange = said.every(({ raw }, i) => i === 0 || raw !== said[i - 1].raw);
        check(`${language}: each turn is told, the merge with its piece, points and score`,
              said.length > 0 && wrong.length === 0 && said.some(({ text }) => made.test(text)) &&
              region.live === 'polite' && repeatsChange, `${said.map(({ text }) => text).join(' / ')}`);
    }
});
