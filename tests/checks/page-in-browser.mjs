// Drives the page of `kxhost serve` in headless Chromium (page-in-browser.sh
// gives the files):
//
//   node page-in-browser.mjs --kxhost K --plugin P --score S --second S2 --measure M
//           --work DIR [--screenshot PNG]
//
// Prints one line per check and exits 1 when one fails.

import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { launchBrowser, watchedPage } = await import(path.join(root, 'tools/engrave/browser.mjs'));

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const measure = Number(args.measure);
const scoreName = path.basename(args.score);
const waitLimit = 60000;

let failures = 0;
function check(ok, what, detail = '') {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : `: ${detail}`}`);
    if (!ok) failures += 1;
}

// The server, on a port the system finds free; resolves with the address it prints.
function startServer() {
    const child = spawn(args.kxhost, ['serve', args.plugin], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    const address = new Promise((resolve, reject) => {
        child.stdout.on('data', (chunk) => {
            said += chunk;
            const found = /serving\s+(http:\/\/127\.0\.0\.1:\d+\/\?t=[0-9a-f]+)/.exec(said);
            if (found) resolve(found[1]);
        });
        child.stderr.on('data', (chunk) => { said += chunk; });
        child.on('exit', (status) => reject(new Error(`kxhost serve ended (${status}): ${said}`)));
    });
    const ended = new Promise((resolve) => child.on('exit', (status, signal) => resolve({ status, signal })));
    return { child, address, ended, output: () => said };
}

// A request from outside the browser, with the Host header it is given.
function request(url, headers = {}) {
    return new Promise((resolve, reject) => {
        const r = http.get(url, { headers }, (response) => {
            let body = '';
            response.on('data', (chunk) => { body += chunk; });
            response.on('end', () => resolve({ status: response.statusCode, body }));
        });
        r.on('error', reject);
    });
}

// What the engraving shows at the score's measure `m` (1 up): its number, and
// whether a system starts there.
function measureView(page, m) {
    return page.evaluate((m) => {
        const drawn = [...document.querySelectorAll('#pages g.measure')];
        const g = drawn[m - 1];
        if (!g) return null;
        const system = g.closest('g.system');
        const number = g.querySelector('.mNum');
        return {
            count: drawn.length,
            number: number ? number.textContent.trim() : null,
            startsSystem: system.querySelector('g.measure') === g,
            changed: g.classList.contains('changed'),
            tagged: g.dataset.measure,
        };
    }, m);
}

async function engravings(page, n) {
    await page.waitForFunction((n) => Number(document.body.dataset.engraved || 0) >= n &&
        document.body.dataset.state === 'ready', { timeout: waitLimit }, n);
}

async function messageAfter(page, run) {
    await page.evaluate(() => { document.getElementById('message').hidden = true; });
    await run();
    await page.waitForFunction(() => !document.getElementById('message').hidden &&
        document.body.dataset.state === 'ready', { timeout: waitLimit });
    return page.$eval('#message', (e) => e.textContent);
}

const server = startServer();
const address = await server.address;
const origin = new URL(address).origin;
const port = new URL(address).port;
const token = new URL(address).searchParams.get('t');
const { browser, close } = await launchBrowser();
try {
    const { page, problems } = await watchedPage(browser);
    await page.setViewport({ width: 1200, height: 900 });
    const downloads = path.join(args.work, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

    await page.goto(address);
    await page.waitForSelector('body[data-state="ready"]', { timeout: waitLimit });
    const input = await page.$('#file');
    await input.uploadFile(args.score);
    await engravings(page, 1);
    const before = await measureView(page, measure);
    check(before && before.count > measure && !before.startsSystem,
          `the score is engraved, measure ${measure} inside a system`, JSON.stringify(before));

    // Clicking the middle of the measure chooses it.
    const box = await page.evaluate((m) => {
        const g = document.querySelectorAll('#pages g.measure')[m - 1];
        g.scrollIntoView({ block: 'center' });
        const r = g.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, measure);
    await page.mouse.click(box.x, box.y);
    check(await page.$eval('#measure', (e) => e.value) === String(measure), `a click chooses measure ${measure}`);

    await page.click('#new-piece');
    await engravings(page, 2);
    const after = await measureView(page, measure);
    check(after && after.number === '1' && after.startsSystem && after.changed,
          `after the step, measure ${measure} starts a system, shows 1 and is marked`, JSON.stringify(after));
    const words = await page.$eval('#done-words', (e) => e.textContent);
    check(words.includes(`A new piece starts at measure ${measure}: new system, numbering from 1`),
          'the page says what was done', words);
    check((await page.$eval('#report', (e) => e.textContent)).includes('result    1'),
          'the run of the plug-in is shown');

    await page.click('#undo');
    await engravings(page, 3);
    const undone = await measureView(page, measure);
    check(undone && !undone.startsSystem && undone.number !== '1' && !undone.changed,
          'undo gives the score back as it was', JSON.stringify(undone));

    await page.click('#redo');
    await engravings(page, 4);
    const redone = await measureView(page, measure);
    check(JSON.stringify(redone) === JSON.stringify(after), 'redo does the step again', JSON.stringify(redone));

    if (args.screenshot) await page.screenshot({ path: args.screenshot, fullPage: false });

    await page.click('#download');
    const downloaded = path.join(downloads, `${path.parse(scoreName).name}-after.musicxml`);
    for (let waited = 0; !fs.existsSync(downloaded) && waited < waitLimit; waited += 100)
        await new Promise((r) => setTimeout(r, 100));
    const expected = path.join(args.work, 'expected.musicxml');
    execFileSync(args.kxhost, ['run', args.plugin, '--musicxml', args.score, '--item', '0',
                               '--measures', String(measure), '-o', expected], { stdio: 'ignore' });
    check(fs.existsSync(downloaded) && fs.readFileSync(downloaded).equals(fs.readFileSync(expected)),
          'the download is what kxhost run --musicxml writes, byte for byte');
    check(problems.length === 0, 'no console error, uncaught exception or failed request', problems.join('; '));

    // Refused: no token, a wrong one, a foreign Host.
    for (const [what, url, headers] of [
        ['no token', `${origin}/api/state`, {}],
        ['a wrong token', `${origin}/api/state?t=${'0'.repeat(32)}`, {}],
        ['no token, the page', `${origin}/`, {}],
        ['a foreign Host', `${origin}/api/state?t=${token}`, { Host: `rebound.example:${port}` }],
    ]) {
        const answer = await request(url, headers);
        check(answer.status === 403, `a request with ${what} is refused (403)`, `${answer.status} ${answer.body}`);
    }
    check((await request(`${origin}/api/state?t=${token}`)).status === 200, 'the token and Host let a request in');

    // Bad uploads get the messages import gives.
    const large = path.join(args.work, 'huge.musicxml');
    const limit = await page.evaluate(async (t) => (await (await fetch(`/api/state?t=${t}`)).json()).limit, token);
    fs.writeFileSync(large, Buffer.alloc(limit + 1, 0x20));
    const tooLarge = await messageAfter(page, () => input.uploadFile(large));
    check(tooLarge === `huge.musicxml: ${limit + 1} bytes; scores of more than ${limit} bytes are not read`,
          'an oversized upload gets its message', tooLarge);
    const words2 = path.join(args.work, 'notes.txt');
    fs.writeFileSync(words2, 'Just some words, not a score.\n');
    let importSaid = '';
    try {
        execFileSync(args.kxhost, ['import', 'notes.txt', '-o', 'notes.json'], { cwd: args.work, stdio: 'pipe' });
    } catch (error) {
        importSaid = error.stderr.toString().trim().replace(/^kxhost: /, '');
    }
    const notScore = await messageAfter(page, () => input.uploadFile(words2));
    check(importSaid !== '' && notScore === importSaid, 'a file that is no MusicXML gets import\'s message',
          `${notScore} / ${importSaid}`);
    const still = await measureView(page, measure);
    check(JSON.stringify(still) === JSON.stringify(after), 'a refused upload leaves the open score as it was');

    // Two scores make a book; the second piece starts after the first one's measures.
    const shown = Number(await page.$eval('body', (e) => e.dataset.engraved));
    await input.uploadFile(args.score, args.second);
    await engravings(page, shown + 1);
    const firstLength = (await page.evaluate(async (t) =>
        (await (await fetch(`/api/state?t=${t}`)).json()).pieces[0], token)).match(/to (\d+)$/)[1];
    const pieceTwo = Number(firstLength) + 1;
    const bookStart = await measureView(page, pieceTwo);
    check(bookStart && bookStart.number === '1' && bookStart.startsSystem,
          `in the book of two scores, measure ${pieceTwo} starts the second piece`, JSON.stringify(bookStart));
    await page.click('#download');
    const bookDownload = path.join(downloads, 'book-after.musicxml');
    for (let waited = 0; !fs.existsSync(bookDownload) && waited < waitLimit; waited += 100)
        await new Promise((r) => setTimeout(r, 100));
    const joined = path.join(args.work, 'book.musicxml');
    execFileSync(args.kxhost, ['join', args.score, args.second, '-o', joined, '--plugin', args.plugin],
                 { stdio: 'ignore' });
    check(fs.existsSync(bookDownload) && fs.readFileSync(bookDownload).equals(fs.readFileSync(joined)),
          'the book is what kxhost join writes, byte for byte');
} finally {
    await close();
    server.child.kill('SIGTERM');
}
const end = await server.ended;
check(end.status === 0 && /\nstopped\n$/.test(server.output()), 'SIGTERM stops the server', JSON.stringify(end));

console.log(failures === 0 ? 'all checks passed' : `${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
