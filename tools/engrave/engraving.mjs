// How the project engraves a MusicXML score with Verovio: the options, the
// measure numbers at system starts, and the pages as SVG. Plain string work
// over a toolkit the caller made, so Node.js and a browser page share it.

// The file's own system and page breaks, one SVG per page that scales with
// the box it is put in, and ids that stay the same from run to run.
export const engravingOptions = Object.freeze({
    breaks: 'encoded',
    footer: 'none',
    mnumInterval: 0,
    svgHtml5: true,
    svgViewBox: true,
    xmlIdSeed: 1,
});

// Verovio numbers system starts by itself but leaves out every measure
// numbered "1", and a new piece inside a score starts at exactly such a
// measure. So every system start but the score's first measure gets its
// number written into the MEI, where Verovio draws it as given. A measure is
// a system start when a system or page break stands between it and the
// measure before it.
export function numberSystemStarts(mei) {
    const tags = /<(sb|pb)\b[^>]*>|<measure\b([^>]*?)(\/?)>/g;
    let out = '';
    let copied = 0;
    let breakSeen = false;
    let first = true;
    for (let tag; (tag = tags.exec(mei));) {
        if (tag[1]) {
            breakSeen = true;
            continue;
        }
        const startsSystem = breakSeen && !first;
        breakSeen = false;
        first = false;
        const number = /\sn="([^"]*)"/.exec(tag[2]);
        if (!startsSystem || tag[3] || !number) continue;
        const end = mei.indexOf('</measure>', tags.lastIndex);
        if (end >= 0 && mei.slice(tags.lastIndex, end).includes('<mNum')) continue;
        out += mei.slice(copied, tags.lastIndex) + `<mNum>${number[1]}</mNum>`;
        copied = tags.lastIndex;
    }
    return out + mei.slice(copied);
}

// Every page of the score as SVG. Verovio gives each page of one toolkit the
// same root id, which its glyphs are named after; with several pages in one
// document that would be one id many times, so each page's root id becomes
// `${idPrefix}page-N`. Throws when Verovio cannot read the score.
export function engravePages(toolkit, musicxml, idPrefix = '') {
    toolkit.setOptions(engravingOptions);
    if (!toolkit.loadData(musicxml)) throw new Error('Verovio could not read the score');
    const mei = numberSystemStarts(toolkit.getMEI());
    if (!toolkit.loadData(mei)) throw new Error('Verovio could not read the numbered score');
    const pages = [];
    for (let page = 1; page <= toolkit.getPageCount(); ++page) {
        const svg = toolkit.renderToSVG(page);
        const root = /<svg\b[^>]*\sid="([^"]+)"/.exec(svg);
        pages.push(root ? svg.split(root[1]).join(`${idPrefix}page-${page}`) : svg);
    }
    return pages;
}
