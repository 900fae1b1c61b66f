// Opens a run report from disk in headless Chromium and checks what a reader
// gets: no console error and nothing fetched, both engravings there, the
// number 1 at the new piece's measure on the after engraving and not on the
// before one, the changed measures marked in a colour of their own, headings
// to follow, no sideways scrolling on a phone, and a screenshot at a phone's
// and a desktop's width (and printed) that is not blank.
//
//   node report-in-browser.mjs REPORT.html [SCREENSHOT-FOLDER]
//
// Exits 1 with one line per problem when a check fails. With a folder, what
// a reader first sees at each width is kept there as report-phone.png and
// report-desktop.png (docs/musicxml.md shows the desktop one).

import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchBrowser, screenshotIsBlank, watchedPage } from '../../tools/engrave/browser.mjs';

const [report, shots] = process.argv.slice(2);
if (!report) {
    process.stderr.write('use: node report-in-browser.mjs REPORT.html [SCREENSHOT-FOLDER]\n');
    process.exit(2);
}
const failures = [];
const expect = (ok, what) => {
    if (!ok) failures.push(what);
};

const widths = [
    { name: 'phone', width: 390, height: 844 },
    { name: 'desktop', width: 1280, height: 900 },
];

const chromium = await launchBrowser();
try {
    const { page, problems } = await watchedPage(chromium.browser);
    await page.setViewport(widths[1]);
    await page.goto(pathToFileURL(path.resolve(report)).href, { waitUntil: 'load' });

    const seen = await page.evaluate(() => {
        // The first measure of the run's first selection.
        const engraving = document.querySelector('section[data-measures]');
        const measure = engraving ? Number(engraving.dataset.measures.split(' ')[0]) : 0;
        const side = (name) => document.querySelectorAll(`.side[data-side="${name}"] svg`);
        const numberIn = (id) => {
            const g = document.querySelector(`g[data-id="${id}"]`);
            const shown = g && g.querySelector('g.mNum');
            return g ? (shown ? shown.textContent.trim() : '') : null;
        };
        const after = [...document.querySelectorAll('.side[data-side="after"] g.measure')];
        const changed = after.filter((g) => g.classList.contains('changed'));
        const plain = after.find((g) => !g.classList.contains('changed'));
        return {
            measure,
            title: document.title,
            h1: document.querySelectorAll('h1').length,
            h2: [...document.querySelectorAll('h2')].map((h) => h.textContent),
            before: side('before').length,
            after: side('after').length,
            beforeMeasures: document.querySelectorAll('.side[data-side="before"] g.measure').length,
            afterMeasures: after.length,
            numberAfter: numberIn(`after-measure-${measure}`),
            numberBefore: numberIn(`before-measure-${measure}`),
            changed: changed.map((g) => g.dataset.id),
            changedFill: changed.length ? getComputedStyle(changed[0]).fill : '',
            plainFill: plain ? getComputedStyle(plain).fill : '',
            scripts: document.scripts.length,
        };
    });
    const m = seen.measure;
    expect(m > 1, `the engraving section names no measure past the first (${m})`);
    expect(seen.title.includes(`measure ${m}`), `the title "${seen.title}" names no measure ${m}`);
    expect(seen.h1 === 1, `${seen.h1} top headings, not 1`);
    expect(seen.h2.length >= 4, `headings: ${JSON.stringify(seen.h2)}`);
    expect(seen.scripts === 0, `${seen.scripts} scripts in a page that needs none`);
    expect(seen.before > 0 && seen.beforeMeasures > 0, 'no before engraving');
    expect(seen.after > 0 && seen.afterMeasures > 0, 'no after engraving');
    expect(seen.numberAfter === '1', `after: measure ${m} shows "${seen.numberAfter}", not "1"`);
    expect(seen.numberBefore !== null && seen.numberBefore !== '1',
           `before: measure ${m} shows "${seen.numberBefore}"`);
    for (const id of [`after-measure-${m - 1}`, `after-measure-${m}`])
        expect(seen.changed.includes(id), `${id} is not marked as changed (${seen.changed})`);
    expect(seen.changedFill !== '' && seen.changedFill !== seen.plainFill,
           `a changed measure is drawn like the others (${seen.changedFill})`);

    if (shots) fs.mkdirSync(shots, { recursive: true });
    for (const view of widths) {
        await page.setViewport(view);
        const overflow = await page.evaluate(
            () => document.documentElement.scrollWidth - document.documentElement.clientWidth);
        expect(overflow <= 0, `${view.name}: the page is ${overflow} px wider than the screen`);
        const png = await page.screenshot({ fullPage: true });
        expect(!(await screenshotIsBlank(chromium.browser, png)), `${view.name}: a blank screenshot`);
        if (shots) await page.screenshot({ path: path.join(shots, `report-${view.name}.png`) });
    }
    await page.emulateMediaType('print');
    const printed = await page.screenshot({ fullPage: true });
    expect(!(await screenshotIsBlank(chromium.browser, printed)), 'printed: a blank page');
    expect(problems.length === 0, problems.join('; '));
} finally {
    await chromium.close();
}

if (failures.length) {
    for (const failure of failures) process.stdout.write(`FAIL ${failure}\n`);
    process.exit(1);
}
process.stdout.write(`${report}: the report reads as it should in Chromium\n`);
