// The web build in a real browser (Debian's chromium, driven by puppeteer-core):
//   node tests/web/browser.mjs SITE_DIR ARTEFACT_DIR
// The page loads with no console error; a click on a cell's place on the screen puts a piece
// there (the pixels there change); a reload resumes the same board, and so does one with no
// network; a screenshot of the running game is kept in ARTEFACT_DIR.
import { join } from 'node:path';

import * as Page from './page.mjs';

const { site, artefacts } = Page.siteAndArtefacts('browser.mjs');

await Page.runBrowserTest(site, async ({ browser, address, check }) => {
    const page = await browser.newPage();
    const problems = Page.watchProblems(page);

    // A returning player's game holding a plain piece: no guide covers the board, and the piece
    // stays where it is put (a drawn animal would walk off the cell in the same turn).
    await Page.openWithSavedGame(page, address, Page.kPlainPiecesGame);
    check('the page loads with no console error', problems.length === 0, problems.join(' | '));

    const before = await Page.dump(page);
    const tag = Page.emptyCells(before)[0];
    const point = await Page.cellPixel(page, tag);
    const pixelsBefore = await Page.pixelsAround(page, point, 20);
    await page.mouse.click(point.x, point.y);
    await Page.waitForTurnAfter(page, before.stepNum);
    await Page.pause(300);
    const after = await Page.dump(page);
    const share = Page.changedShare(pixelsBefore, await Page.pixelsAround(page, point, 20));
    check('a click on a cell places one piece there', after.stepNum === before.stepNum + 1 &&
          after.cells[tag - 1][1] !== 0, `cell ${tag} holds ${after.cells[tag - 1][1]}, turn ${after.stepNum}`);
    check('the pixels at the cell change', share > 0.1, `${Math.round(share * 100)}% changed`);
    await page.screenshot({ path: join(artefacts, 'browser-game.png') });

    await page.reload({ waitUntil: 'load' });
    await Page.waitForRest(page);
    const resumed = await Page.dump(page);
    check('a reload resumes the same board', Page.boardOf(resumed) === Page.boardOf(after) &&
          resumed.newPiece === after.newPiece && resumed.score === after.score);
    check('no console error after playing and reloading', problems.length === 0, problems.join(' | '));

    // After one visit the service worker has everything: the game starts with no network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await Page.waitForRest(page);
    const offline = await Page.dump(page);
    check('with no network the page starts the same game', Page.boardOf(offline) === Page.boardOf(after));
    await page.setOfflineMode(false);
});
