// A first visit over a slow line: the page's own HTML shows the backdrop and a loading bar before
// any script or resource has arrived, the bar counts the bytes up, it goes with the first complete
// frame, the music comes after that frame, and a module that cannot be fetched is told on the page:
//   node tests/web/first-visit.mjs SITE_DIR ARTEFACT_DIR
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import * as Page from './page.mjs';

const { site, artefacts } = Page.siteAndArtefacts('first-visit.mjs');
// What one round trip of a fresh connection carries (ten segments of 1460 bytes).
const kFirstFlightBytes = 14600;
// What the first frame may wait for over a line that compresses (as static hosts do).
const kFirstFrameWireBytes = 1_000_000;
const kLine = { offline: false, latency: 100, downloadThroughput: 1_000_000, uploadThroughput: 250_000 };

// Samples the loading bar every few milliseconds, from before the page's scripts run.
function sampleLoadingBar() {
    window.__loadingSamples = [];
    const sample = () => {
        const bar = document.getElementById('loading');
        if (bar) {
            window.__loadingSamples.push({ value: Number(bar.getAttribute('aria-valuenow')),
                text: document.getElementById('loading-text').textContent,
                shown: getComputedStyle(bar).display !== 'none' });
        }
        if (typeof HexmergeView === 'undefined' || !HexmergeView.complete) setTimeout(sample, 20);
    };
    sample();
}

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
    check('the page itself fits in the first round trip', statSync(join(site, 'index.html')).size <= kFirstFlightBytes,
          `${statSync(join(site, 'index.html')).size} bytes`);

    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const problems = Page.watchProblems(page);
    const client = await page.createCDPSession();
    await client.send('Network.emulateNetworkConditions', kLine);
    await page.evaluateOnNewDocument(sampleLoadingBar);
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    // Before the scripts have run, the backdrop and the empty bar are on screen.
    const painted = await page.evaluate(() => {
        const cover = document.getElementById('loading');
        const style = getComputedStyle(cover);
        return { shown: style.display !== 'none', backdrop: style.backgroundImage };
    });
    check('the backdrop is drawn by the page itself', painted.shown && painted.backdrop.includes('gradient'),
          painted.backdrop);
    await page.screenshot({ path: join(artefacts, 'first-visit-loading.png') });
    await page.waitForFunction(() => typeof HexmergeView !== 'undefined' && HexmergeView.complete, { timeout: 60000 });
    await Page.pause(100);
    const samples = await page.evaluate(() => window.__loadingSamples);
    const values = samples.filter((sample) => sample.shown).map((sample) => sample.value);
    const between = values.filter((value) => value > 0 && value < 100);
    const rising = values.every((value, i) => i === 0 || value >= values[i - 1]);
    check('the bar shows the bytes arriving', new Set(between).size >= 3 && rising,
          `${new Set(between).size} values between 0 and 100, ${rising ? 'never falling' : 'falling'}`);
    const texts = samples.map((sample) => sample.text).filter(Boolean);
    check('the bar says how much of how much', texts.some((text) => /^Loading… [0-9.]+ of [0-9.]+ MB$/.test(text)),
          texts.at(-1));
    const gone = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    check('the bar goes with the first complete frame', gone);
    // The music is no part of what the first frame waits for: it is fetched after it, in the one
    // form this browser decodes, and the package holds no copy of it.
    await page.waitForFunction(() => performance.getEntriesByType('resource').some((entry) =>
        entry.name.includes('/music/')), { timeout: 30000 });
    const timing = await page.evaluate(() => ({
        frame: performance.getEntriesByName('hexmerge-first-frame')[0].startTime,
        music: performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/music/'))
            .map((entry) => ({ name: entry.name.replace(/.*\/music\//, ''), start: entry.startTime })),
        packaged: Module.FS.analyzePath('/resources/Sound/BGM.wav').exists,
    }));
    check('the music is fetched after the first frame, in one form', timing.music.length === 1 &&
          timing.music[0].name === 'BGM.ogg' && timing.music[0].start > timing.frame && !timing.packaged,
          `${JSON.stringify(timing.music)} after a first frame at ${Math.round(timing.frame)} ms`);
    const before = await page.evaluate(() => {
        const frame = performance.getEntriesByName('hexmerge-first-frame')[0].startTime;
        return performance.getEntriesByType('resource').filter((entry) => entry.responseEnd <= frame)
            .map((entry) => new URL(entry.name).pathname.slice(1));
    });
    const wire = ['index.html', ...before].reduce((sum, name) =>
        sum + gzipSync(readFileSync(join(site, name)), { level: 6 }).length, 0);
    check('the first frame waits for at most 1 MB over a compressing line', wire <= kFirstFrameWireBytes,
          `${(wire / 1e6).toFixed(2)} MB for ${['index.html', ...before].join(', ')}`);
    check('no console error on a slow first visit', problems.length === 0, problems.join(' | '));
    await context.close();

    // A dense phone screen draws the design larger than the package's half-size pictures: their
    // full copies replace them after the first frame.
    const phone = await browser.createBrowserContext();
    const dense = await phone.newPage();
    await dense.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await dense.goto(address, { waitUntil: 'load' });
    await dense.waitForFunction(() => HexmergeView.sprites.byFile.get('/resources/Texture_Game/UI/Loading.png')
        ?.width === 1080, { timeout: 30000 }).catch(() => {});
    const sharp = await dense.evaluate(() => ({
        frame: performance.getEntriesByName('hexmerge-first-frame')[0].startTime,
        width: HexmergeView.sprites.byFile.get('/resources/Texture_Game/UI/Loading.png').width,
        fetched: performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/pictures/'))
            .map((entry) => entry.startTime),
    }));
    check('a dense screen gets the full pictures after the first frame', sharp.width === 1080 &&
          sharp.fetched.length === 5 && sharp.fetched.every((start) => start > sharp.frame),
          `loading picture ${sharp.width} wide, ${sharp.fetched.length} fetched`);
    await phone.close();

    // The module cannot be fetched: the player is told, instead of a bar that stops.
    const broken = await browser.createBrowserContext();
    const failing = await broken.newPage();
    await failing.setRequestInterception(true);
    failing.on('request', (request) => (request.url().endsWith('.wasm') ? request.abort() : request.continue()));
    await failing.goto(address, { waitUntil: 'load' });
    await failing.waitForFunction(() => HexmergeLoading.failed, { timeout: 20000 }).catch(() => {});
    const told = await failing.evaluate(() => document.getElementById('loading-text').textContent);
    check('a module that cannot be fetched is told on the page', told.startsWith('The game could not load'), told);
    await broken.close();
});
