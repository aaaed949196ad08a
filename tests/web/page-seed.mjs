// The page's seed (?seed=N): the game in the browser, seeded and tapped alike, deals the pieces
// the native driver deals with --seed N; a seed that is no whole number is refused on the console
// and on the page, and the game starts unseeded: node tests/web/page-seed.mjs NATIVE_DRIVER SITE_DIR
import { execFileSync } from 'node:child_process';

import * as Page from './page.mjs';

const [driver, site] = process.argv.slice(2);
if (!driver || !site) {
    console.error('usage: page-seed.mjs NATIVE_DRIVER SITE_DIR');
    process.exit(2);
}
const kSeeds = [1, 2, 3, 4, 5, 6];
const kTaps = [10, 30, 19];

// The piece in hand and the board's pieces, at the start and after each tap.
const dealt = (state) => JSON.stringify([state.newPiece, state.cells.filter((c) => c[1]).map((c) => c.slice(0, 2))]);

function driverGame(seed) {
    const commands = ['dump', ...kTaps.flatMap((tag) => [`tap ${tag}`, 'settle', 'dump'])].join('\n');
    const out = execFileSync(driver, ['--seed', String(seed), '--prefs', ':memory:',
        '--pref-int', 'IsNewPlayer=0'], { input: `${commands}\n`, encoding: 'utf8', stdio: ['pipe', 'pipe', 'ignore'] });
    return out.split('\n').filter((line) => line.startsWith('{')).map((line) => dealt(JSON.parse(line)));
}

// The returning player is stored before the page's scripts run, so no game of another seed is
// started and saved first. Only console errors are collected: a failed request names the address,
// seed and all.
async function openReturningPlayer(context, address) {
    const page = await context.newPage();
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(message.text());
    });
    await Page.openWithSavedGame(page, address, Page.kReturningPlayer);
    return { page, problems };
}

async function pageGame(browser, address, seed) {
    const context = await browser.createBrowserContext();
    const { page } = await openReturningPlayer(context, `${address}?seed=${seed}`);
    const states = [dealt(await Page.dump(page))];
    for (const tag of kTaps) {
        const turn = (await Page.dump(page)).stepNum;
        const point = await Page.cellPixel(page, tag);
        await page.mouse.click(point.x, point.y);
        await Page.waitForTurnAfter(page, turn);
        states.push(dealt(await Page.dump(page)));
    }
    await context.close();
    return states;
}

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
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
    const state = await Page.dump(page);
    check('a seed that is no whole number is refused on the console, and the game starts',
        problems.some((text) => text.includes('12x')) && state.stepNum === 1, problems.join(' | '));
    const notice = await page.evaluate(() => {
        const element = document.getElementById('notice');
        return element.hidden ? '' : element.textContent;
    });
    check('the refused seed is told on the page too', notice.includes('"12x"') && notice.includes('whole number'),
        notice);
    await context.close();
});
