// The numbering of system starts on small MEI texts, as Verovio writes them:
// node --test tools/engrave/ (tests/checks/engrave-scripts.sh runs it).

import assert from 'node:assert/strict';
import test from 'node:test';

import { numberSystemStarts } from './engraving.mjs';

const section = (body) => `<section><pb/>${body}</section>`;
const measure = (n, inside = '<staff n="1"/>') => `<measure xml:id="m${n}" n="${n}">${inside}</measure>`;
const numbered = (n, inside = '<staff n="1"/>') =>
    `<measure xml:id="m${n}" n="${n}"><mNum>${n}</mNum>${inside}</measure>`;

const cases = [
    {
        name: 'a system break numbers the measure after it, whatever its number',
        mei: section(measure(1) + measure(2) + '<sb xml:id="s"/>' + measure(3).replace('n="3"', 'n="1"')),
        want: section(measure(1) + measure(2) + '<sb xml:id="s"/>' +
                      numbered(3).replace('n="3"', 'n="1"').replace('<mNum>3', '<mNum>1')),
    },
    {
        name: 'the score\'s first measure stays unnumbered',
        mei: section(measure(1) + measure(2)),
        want: section(measure(1) + measure(2)),
    },
    {
        name: 'a page break starts a system too, a score definition between changes nothing',
        mei: section(measure(1) + '<pb/><scoreDef><keySig sig="1f"/></scoreDef>' + measure(2)),
        want: section(measure(1) + '<pb/><scoreDef><keySig sig="1f"/></scoreDef>' + numbered(2)),
    },
    {
        name: 'a measure that has its own number keeps it, once',
        mei: section(measure(1) + '<sb/>' + numbered(2)),
        want: section(measure(1) + '<sb/>' + numbered(2)),
    },
    {
        name: 'a measure without a number, or an empty one, is left alone',
        mei: section(measure(1) + '<sb/><measure xml:id="x"><staff/></measure><sb/><measure n="4"/>'),
        want: section(measure(1) + '<sb/><measure xml:id="x"><staff/></measure><sb/><measure n="4"/>'),
    },
    {
        name: 'only the measure right after the break',
        mei: section(measure(1) + '<sb/>' + measure(2) + measure(3)),
        want: section(measure(1) + '<sb/>' + numbered(2) + measure(3)),
    },
];

for (const c of cases) test(c.name, () => assert.equal(numberSystemStarts(c.mei), c.want));
