// Engraves one plain MusicXML score with Verovio, one file per page:
//
//   node engrave.mjs SCORE --out DIR --name STEM [--format svg|png] [--id-prefix P]
//
// writes DIR/STEM-1.svg (or .png), DIR/STEM-2.svg, ... and prints each file's
// path on a line of its own. PNG pages are the SVG pages drawn by
// rsvg-convert. Exit status 1 with the reason on standard error when the
// score cannot be engraved, 2 for a bad command line.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import createVerovioModule from 'verovio/wasm';
import { VerovioToolkit } from 'verovio/esm';

import { engravePages } from './engraving.mjs';

function usage(problem) {
    process.stderr.write(
        `engrave: ${problem}\n` +
            'use: node engrave.mjs SCORE --out DIR --name STEM [--format svg|png] [--id-prefix P]\n');
    process.exit(2);
}

function parseArguments(args) {
    const options = { format: 'svg', idPrefix: '' };
    const valued = { '--out': 'out', '--name': 'name', '--format': 'format', '--id-prefix': 'idPrefix' };
    for (let i = 0; i < args.length; ++i) {
        if (valued[args[i]]) {
            if (i + 1 >= args.length) usage(`${args[i]} needs a value`);
            options[valued[args[i]]] = args[++i];
        } else if (args[i].startsWith('--')) {
            usage(`unknown option ${args[i]}`);
        } else if (options.score === undefined) {
            options.score = args[i];
        } else {
            usage(`one score at a time, not also ${args[i]}`);
        }
    }
    if (options.score === undefined) usage('no score named');
    if (!options.out || !options.name) usage('--out and --name are needed');
    if (options.format !== 'svg' && options.format !== 'png') usage(`no format ${options.format}`);
    if (options.name.includes('/')) usage(`--name ${options.name} is a file name, not a path`);
    return options;
}

function fail(problem) {
    process.stderr.write(`engrave: ${problem}\n`);
    process.exit(1);
}

const options = parseArguments(process.argv.slice(2));
let score;
try {
    score = fs.readFileSync(options.score, 'utf8');
} catch (error) {
    fail(`${options.score}: ${error.message}`);
}

const toolkit = new VerovioToolkit(await createVerovioModule());
let pages;
try {
    pages = engravePages(toolkit, score, options.idPrefix);
} catch (error) {
    fail(`${options.score}: ${error.message}`);
}
if (pages.length === 0) fail(`${options.score}: Verovio made no page of it`);

fs.mkdirSync(options.out, { recursive: true });
pages.forEach((svg, index) => {
    const file = path.join(options.out, `${options.name}-${index + 1}.${options.format}`);
    if (options.format === 'svg') {
        fs.writeFileSync(file, svg);
    } else {
        try {
            execFileSync('rsvg-convert', ['--format', 'png', '--background-color', 'white', '-o', file],
                         { input: svg, stdio: ['pipe', 'ignore', 'pipe'] });
        } catch (error) {
            fail(`rsvg-convert could not draw page ${index + 1}: ${error.stderr || error.message}`);
        }
    }
    process.stdout.write(`${file}\n`);
});
