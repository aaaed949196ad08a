// The phone's manners: music and sounds pause while the page is hidden and go on when it shows
// again; a change of pixel density alone gives the canvas the new density's pixels; a full-screen
// button where the browser allows it; a short vibration with each merge, none with the sound
// switched off; the manifest's icons, screenshots, id and description:
//   node tests/web/manners.mjs SITE_DIR ARTEFACT_DIR
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import * as Page from './page.mjs';

const { site } = Page.siteAndArtefacts('manners.mjs');
const kMergeSeed = 1;

// Records every vibration the page asks for, before its scripts run.
function recordVibrations() {
    window.__vibrations = [];
    Navigator.prototype.vibrate = function (pattern) {
        window.__vibrations.push(pattern);
        return true;
    };
}

// The page as the browser shows or hides it (the tab behind another, the phone's screen off).
async function setHidden(page, hidden) {
    await page.evaluate((state) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => state });
        Object.defineProperty(document, 'visibilityState', { configurable: true,
            get: () => (state ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await Page.pause(200);
}

async function mergeVibrations(browser, address, saved) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(recordVibrations);
    await page.evaluateOnNewDocument((key, text) => localStorage.setItem(key, text), Page.kStorageKey, saved);
    await page.goto(`${address}?seed=${kMergeSeed}`, { waitUntil: 'load' });
    await Page.waitForRest(page);
    const merges = (await Page.playUntilMerged(page)).stats.fitCheck;
    const vibrations = await page.evaluate(() => window.__vibrations);
    await context.close();
    return { merges, vibrations };
}

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
    const page = await browser.newPage();
    const problems = Page.watchProblems(page);
    await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
    const backdrop = await Page.controlPixel(page, 'menu');
    await page.mouse.click(backdrop.x - 200, backdrop.y);  // a tap on the backdrop lets sound start
    await page.waitForFunction(() => HexmergeAudio.context && HexmergeAudio.context.state === 'running',
        { timeout: 10000 });
    await setHidden(page, true);
    const hidden = await page.evaluate(() => HexmergeAudio.context.state);
    await setHidden(page, false);
    const shown = await page.evaluate(() => HexmergeAudio.context.state);
    check('the sound pauses while the page is hidden and goes on after', hidden === 'suspended' &&
          shown === 'running', `${hidden}, then ${shown}`);

    const before = await page.evaluate(() => document.getElementById('game').width);
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('game').width === 1080, { timeout: 5000 }).catch(() => {});
    const after = await page.evaluate(() => document.getElementById('game').width);
    check('a change of pixel density alone gives the canvas its pixels', before === 540 && after === 1080,
          `${before} then ${after} pixels wide`);
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });

    const offered = await page.evaluate(() => !document.getElementById('fullscreen').hidden);
    await page.click('#fullscreen');
    // The button's label follows the browser's fullscreenchange event, which may come a frame
    // after the page is in full screen.
    await page.waitForFunction(() => document.fullscreenElement !== null &&
        document.getElementById('fullscreen').getAttribute('aria-label') === 'Leave full screen',
    { timeout: 5000 }).catch(() => {});
    const full = await page.evaluate(() => ({ on: document.fullscreenElement !== null,
        label: document.getElementById('fullscreen').getAttribute('aria-label') }));
    check('the full-screen button takes the page to full screen', offered && full.on &&
          full.label === 'Leave full screen', JSON.stringify(full));
    check('no console error through the manners', problems.length === 0, problems.join(' | '));

    const withSound = await mergeVibrations(browser, address, Page.kReturningPlayer);
    check('a merge vibrates briefly', withSound.merges > 0 && withSound.vibrations.length === withSound.merges &&
          withSound.vibrations.every((pattern) => pattern > 0 && pattern <= 50),
          `${withSound.merges} merges, vibrations ${JSON.stringify(withSound.vibrations)}`);
    const silent = await mergeVibrations(browser, address,
        Page.storedPreferences({ IsNewPlayer: 0, SoundSwitch: 0 }));
    check('with the sound switched off a merge does not vibrate', silent.merges > 0 &&
          silent.vibrations.length === 0, `${silent.merges} merges, ${silent.vibrations.length} vibrations`);

    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    const icon = (size, purpose) => manifest.icons.some((entry) => entry.sizes === size &&
        entry.purpose === purpose && existsSync(join(site, entry.src)));
    check('the manifest names 192 and 512 pixel icons and a maskable one', icon('192x192', 'any') &&
          icon('512x512', 'any') && icon('512x512', 'maskable'));
    check('the manifest has an id, a description and screenshots', manifest.id && manifest.description &&
          manifest.screenshots.length > 0 && manifest.screenshots.every((shot) => existsSync(join(site, shot.src))));
});
