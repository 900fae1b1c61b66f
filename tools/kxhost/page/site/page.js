// The local page: opens a score on the server, engraves whatever score the
// server holds with Verovio, and turns a click on a measure into a step the
// server runs with the plug-in. Every request carries the run's token, which
// the server put into this page.

const token = document.body.dataset.token;
const withToken = (path) => `${path}${path.includes('?') ? '&' : '?'}t=${token}`;
const $ = (id) => document.getElementById(id);

const [{ VerovioToolkit }, { default: createVerovioModule }, { engravePages }] = await Promise.all([
    import(withToken('./verovio.mjs')),
    import(withToken('./verovio-module.mjs')),
    import(withToken('./engraving.mjs')),
]);
const toolkit = new VerovioToolkit(await createVerovioModule());

let state = { open: false };
let engraved = 0;

function busy(on) {
    document.body.dataset.state = on ? 'busy' : 'ready';
    for (const button of document.querySelectorAll('button')) button.disabled = on || button.dataset.off === 'yes';
}

function say(text, kind = 'error') {
    const message = $('message');
    message.hidden = !text;
    message.textContent = text || '';
    message.className = kind;
}

async function ask(path, options = {}) {
    const response = await fetch(withToken(path), options);
    const body = await response.json().catch(() => ({ error: `the server answered ${response.status}` }));
    if (!response.ok) throw new Error(body.error || `the server answered ${response.status}`);
    return body;
}

// The drawn measures in order, each with the measure numbers (of the score's
// own counting, 1 up) it stands for: a multimeasure rest may be drawn as one.
function measuresOfEngraving() {
    const drawn = [...document.querySelectorAll('#pages g.measure')];
    const count = state.measures;
    if (drawn.length === count) return drawn.map((g, i) => ({ g, first: i + 1, last: i + 1 }));
    const runs = [];
    for (let m = 1; m <= count;) {
        const rest = state.rests.find(([first]) => first === m);
        const end = rest ? rest[1] : m + 1;
        runs.push({ first: m, last: end - 1 });
        m = end;
    }
    if (runs.length !== drawn.length) return null;
    return runs.map((run, i) => ({ ...run, g: drawn[i] }));
}

function shownNumber(g) {
    const number = g.querySelector('.mNum');
    return number ? number.textContent.trim() : '';
}

function select(measure) {
    const input = $('measure');
    if (measure !== undefined) input.value = measure;
    const chosen = Number(input.value);
    let shown = '';
    for (const { g, first, last } of measuresOfEngraving() || []) {
        const here = first <= chosen && chosen <= last;
        g.classList.toggle('selected', here);
        if (here && shownNumber(g)) shown = `numbered ${shownNumber(g)} in the engraving`;
    }
    $('measure-shown').textContent = shown;
}

function markEngraving() {
    const measures = measuresOfEngraving();
    if (!measures) {
        say('The engraving does not show every measure of the score; type the measure instead of clicking it.', 'note');
        return;
    }
    const changed = new Set(state.changed);
    for (const { g, first, last } of measures) {
        // Something to click and to colour over the whole measure, not only its ink.
        const box = g.getBBox();
        const hit = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
        hit.setAttribute('class', 'hit');
        for (const [k, v] of Object.entries({ x: box.x, y: box.y, width: box.width, height: box.height }))
            hit.setAttribute(k, v);
        g.insertBefore(hit, g.firstChild);
        g.dataset.measure = first;
        let isChanged = false;
        for (let m = first; m <= last; ++m) isChanged ||= changed.has(m);
        g.classList.toggle('changed', isChanged);
        g.addEventListener('click', () => select(first));
    }
    select();
}

async function engrave() {
    const text = await fetch(withToken('/api/score')).then((r) => {
        if (!r.ok) throw new Error('the server has no score');
        return r.text();
    });
    let pages;
    try {
        pages = engravePages(toolkit, text, 'page-');
    } catch (error) {
        throw new Error(`Verovio cannot engrave ${state.name}: ${error.message}`);
    }
    $('pages').innerHTML = pages.join('\n');
    markEngraving();
    engraved += 1;
    document.body.dataset.engraved = engraved;
}

function show(outcome) {
    const open = state.open;
    for (const id of ['steps', 'engraving']) $(id).hidden = !open;
    if (!open) return;
    $('score-name').hidden = false;
    $('score-name').textContent = `${state.name}: ${state.measures} measures` +
        (state.pieces.length ? `, ${state.pieces.length} pieces\n${state.pieces.join('\n')}` : '') +
        (state.warnings.length ? `\n${state.warnings.join('\n')}` : '');
    for (const input of [$('measure'), $('fix-to')]) input.max = state.measures;
    if (!$('fix-to').value) $('fix-to').value = state.measures;
    $('undo').dataset.off = state.canUndo ? 'no' : 'yes';
    $('redo').dataset.off = state.canRedo ? 'no' : 'yes';
    const download = $('download');
    download.href = withToken('/api/download');
    download.setAttribute('download', state.download);
    const history = $('history');
    history.replaceChildren(...state.steps.map((step, i) => {
        const item = document.createElement('li');
        item.textContent = step;
        if (i + 1 > state.position) item.className = 'undone';
        return item;
    }));
    // kxhost's own account of the run, every text of the score in it escaped.
    const words = outcome ? outcome.words : state.words;
    $('done').hidden = !words;
    $('done-words').innerHTML = words;
    $('report').textContent = outcome ? outcome.report : state.report;
}

// Runs one request, then shows and engraves what the server holds after it.
async function act(request) {
    busy(true);
    try {
        const answer = await request();
        state = answer;
        say('');
        show(answer.outcome);
        // A step the plug-in refused left the score as it was.
        if (answer.outcome?.result !== 0) await engrave();
    } catch (error) {
        say(error.message);
    } finally {
        busy(false);
    }
}

async function openFiles(files) {
    if (files.length === 0) return;
    $('measure').value = '';
    $('fix-to').value = '';
    if (files.length === 1) {
        const [file] = files;
        await act(() => ask(`/api/open?name=${encodeURIComponent(file.name)}`, { method: 'POST', body: file }));
        return;
    }
    // Several scores make a book, one piece each, in the order given.
    const form = new FormData();
    for (const file of files) form.append('score', file, file.name);
    await act(() => ask('/api/book', { method: 'POST', body: form }));
}

function post(path, body) {
    return ask(path, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(body || {}),
    });
}

function chosenMeasure() {
    const measure = Number($('measure').value);
    if (!Number.isInteger(measure) || measure < 1) throw new Error('Click a measure first (or type its number).');
    return measure;
}

function step(body) {
    return act(async () => post('/api/step', body()));
}

$('file').addEventListener('change', async (event) => {
    await openFiles([...event.target.files]);
    // Picking the same file again is a new request to open it.
    event.target.value = '';
});
$('measure').addEventListener('input', () => select());
$('new-piece').addEventListener('click', () => step(() => ({ action: 'new-piece', measure: chosenMeasure() })));
$('fix-indent').addEventListener('click', () => step(() => ({
    action: 'fix-indent', first: chosenMeasure(), last: Number($('fix-to').value) || state.measures,
})));
$('undo').addEventListener('click', () => act(() => post('/api/undo')));
$('redo').addEventListener('click', () => act(() => post('/api/redo')));
for (const [event, on] of [['dragenter', true], ['dragover', true], ['dragleave', false], ['drop', false]]) {
    document.addEventListener(event, (e) => {
        e.preventDefault();
        document.body.classList.toggle('dragging', on);
    });
}
document.addEventListener('drop', (e) => openFiles([...e.dataTransfer.files]));

state = await ask('/api/state');
$('limit').textContent = `${Math.round(state.limit / 1048576)} MiB`;
show();
if (state.open) await engrave();
busy(false);
