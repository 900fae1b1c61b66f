// Debian's Chromium, headless, for the checks that look at a page in a real
// browser. puppeteer-core never downloads a browser: the one used is
// KX_CHROMIUM when set, else the first chromium (or chromium-browser) on PATH.
// Each launch gets a profile folder of its own, removed again on close, and
// nothing in the browser reaches out to the network by itself.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export function findChromium() {
    if (process.env.KX_CHROMIUM) return process.env.KX_CHROMIUM;
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(folder || '.', name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here; the next folder
            }
        }
    }
    throw new Error('no chromium on PATH (./kx deps installs it), and KX_CHROMIUM is not set');
}

// The flags every launch takes. The sandbox needs user namespaces that root
// does not get, so only a browser run as root goes without it.
export function chromiumFlags(profile) {
    const flags = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        `--user-data-dir=${profile}`,
    ];
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    return flags;
}

// A started browser; `close()` ends it and removes its profile.
export async function launchBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kx-chromium-'));
    let browser;
    try {
        browser = await puppeteer.launch({
            executablePath: findChromium(),
            headless: true,
            args: chromiumFlags(profile),
            ignoreDefaultArgs: ['--enable-automation'],
        });
    } catch (error) {
        fs.rmSync(profile, { recursive: true, force: true });
        throw error;
    }
    return {
        browser,
        async close() {
            try {
                await browser.close();
            } finally {
                fs.rmSync(profile, { recursive: true, force: true });
            }
        },
    };
}

// A new page whose console errors, uncaught exceptions and failed requests
// are collected in `problems`, so a check can insist there are none.
export async function watchedPage(browser) {
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    page.on('requestfailed', (request) =>
        problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
    return { page, problems };
}

// Whether a PNG screenshot is one colour only, read from the pixels the
// browser itself decodes on a page of its own, apart from the page shown.
export async function screenshotIsBlank(browser, png) {
    const scratch = await browser.newPage();
    try {
        return await scratch.evaluate(async (base64) => {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        for (let i = 4; i < pixels.length; i += 4)
            for (let c = 0; c < 4; ++c) if (pixels[i + c] !== pixels[c]) return false;
        return true;
        }, Buffer.from(png).toString('base64'));
    } finally {
        await scratch.close();
    }
}
