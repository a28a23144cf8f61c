// The playground page in Debian's Chromium, driven by playwright-core: the
// class it makes is the native program's, byte for byte, for every case of
// tests/cases and for random descriptions; its errors, explained as
// beangen-build explains them; beangen-build's header, constructor and
// refusals; an opened file's every byte, and what editing it changes; the
// download and its file's name; memory over 2,000 runs; typing while a
// large class is made; what screen readers hear; axe-core's WCAG 2.1 AA
// rules and the contrast of every edge, in light and dark; a phone's width;
// the keyboard; screenshots.
//   BEANGEN_PAGE=build-web/web/beangen.html BEANGEN=build/beangen \
//   BEANGEN_BUILD=build/beangen-build [BEANGEN_SCREENSHOTS=web] \
//   node --test web/test/
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as shared from '../page_driver.mjs';
import { fields, launch, native, pageUrl, screenshots, source, typeList, types, unescaped } from '../page_driver.mjs';

const cases = join(source, 'tests/cases');
const beangenBuild = process.env.BEANGEN_BUILD ?? join(source, 'build/beangen-build');
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
let context;
let page;
let work;

/** Waits until the page has shown the whole of its latest run. */
const settled = () => shared.settled(page);

/** Marks the shown run as old, so that settled() waits for the next. */
const expectRun = () => shared.expectRun(page);

/** Types `text` as the description and returns the page's status. */
async function type(text) {
  await expectRun();
  await page.fill('#description', text);
  await settled();
  return page.textContent('#status');
}

/** Opens `bytes` as a description file and returns the page's status. */
const open = (bytes, name) => shared.open(page, bytes, name);

/** Returns the download the page asks for at a click on Download. */
const asked = () => shared.asked(page);

/** Returns what beangen-build says and writes for `bytes` with `settings`. */
const built = (bytes, settings) => shared.built(work, bytes, settings);

/**
 * Returns a page loaded in a context of its own, its timers and frames on a
 * stopped clock that the test moves; `init` runs before the page's script.
 * A clock is its context's, so the other tests' page keeps real time.
 */
async function stoppedPage(init) {
  const apart = await browser.newContext();
  const stopped = await apart.newPage();
  if (init) await stopped.addInitScript(init);
  await stopped.clock.install();
  await stopped.clock.pauseAt(Date.now() + 1000);
  await stopped.goto(pageUrl);
  await stopped.waitForSelector('body[data-ready=true]');
  return stopped;
}

/** Sets the header settings. */
async function settings(pkg, imports, constructor) {
  await page.fill('#package', pkg);
  await page.fill('#imports', imports);
  await page.setChecked('#item-constructor', constructor);
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'beangen-page-'));
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=true]');
});

// Each test starts from the page as a person finds it: no file open, no
// settings, a desktop's window in the light.
beforeEach(async () => {
  if (!page) return;
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.emulateMedia({ colorScheme: 'light' });
  if (await page.isVisible('#close-file')) await page.click('#close-file');
  await settings('', '', false);
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

/**
 * Checks the class the page shows for `bytes`, which native beangen makes
 * as `expected`: downloaded byte for byte where beangen-build would write
 * its file, else shown, and its download refused in beangen-build's words.
 */
async function checkClass(what, bytes, expected) {
  if (!(await page.isDisabled('#download'))) {
    assert.deepEqual((await asked()).bytes, expected.out, what);
    return;
  }
  // Refused by the rule of the class's file name (the table of
  // download-names.txt holds it), as beangen-build refuses to write it.
  assert.match(await page.textContent('#said'), /^Download: class name '.*' is /, what);
  assert.equal(built(bytes, {}).status, 1, what);
  assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), what);
}

test('every case, opened as a file, gives the native output byte for byte', async () => {
  for (const name of readdirSync(cases)
    .filter((n) => n.endsWith('.in'))
    .sort()) {
    const input = readFileSync(join(cases, name));
    const expected = native(input);
    const status = await open(input, name);
    assert.equal(status, String(expected.status), name);
    if (expected.status === 0) {
      await checkClass(name, input, expected);
    } else {
      assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), name);
      assert.equal(await page.isDisabled('#download'), true, name);
    }
  }
  await page.click('#close-file');
});

test('every case that is text, typed, gives the native output for its bytes', async () => {
  const utf8 = new TextDecoder('utf-8', { fatal: true });
  let typed = 0;
  for (const name of readdirSync(cases)
    .filter((n) => n.endsWith('.in'))
    .sort()) {
    let text;
    try {
      text = utf8.decode(readFileSync(join(cases, name)));
    } catch {
      continue; // bytes that are no UTF-8 text cannot be typed
    }
    if (text.includes('\0')) continue; // nor can NUL
    const status = await type(text);
    // A text box takes line ends as line feeds: the bytes it hands over.
    const bytes = Buffer.from(await page.inputValue('#description'), 'utf8');
    const expected = native(bytes);
    assert.equal(status, String(expected.status), name);
    if (expected.status === 0) {
      await checkClass(name, bytes, expected);
    } else {
      assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), name);
    }
    ++typed;
  }
  assert.ok(typed >= 15, `only ${typed} cases typed`);
});

test("an error shows beangen's text and status, explained with its line and column", async () => {
  const rows = [
    [
      'Point\nint x\nBool done\n',
      'Invalid type: Bool\nError. Usage: ',
      `line 3, column 1: invalid type 'Bool' ${typeList}`,
    ],
    ['Order int', 'Error. Usage: ', "line 1, column 7: type 'int' has no field name after it"],
    ['Order', '', "line 1, column 1: class 'Order' has no fields"],
    ['  \n', 'Error. Usage: ', 'line 2, column 1: empty description: no class name'],
    // Columns count characters; what cannot be seen is shown escaped, as
    // beangen-build's diagnostics show it; and every fault is said, as
    // beangen-build says them.
    [
      'Caf\u00e9 Bool x',
      null,
      "line 1, column 1: class name 'Caf\u00e9' is not an ASCII Java name (a class name names a file)\n" +
        `line 1, column 6: invalid type 'Bool' ${typeList}`,
    ],
    [
      'Point \u202eabc int x',
      null,
      `line 1, column 7: invalid type '\\xe2\\x80\\xaeabc' ${typeList}\n` +
        "line 1, column 12: field name 'int' is a Java keyword\n" +
        `line 1, column 16: invalid type 'x' ${typeList}`,
    ],
  ];
  for (const [text, exact, plain] of rows) {
    assert.equal(await type(text), '1', text);
    if (exact !== null) assert.equal(await page.textContent('#class'), exact, text);
    assert.equal(await page.textContent('#explanation'), plain, text);
    assert.equal(await page.isDisabled('#download'), true, text);
    assert.equal(await page.isDisabled('#copy'), true, text);
  }
  await settings('org.example', '', false);
  assert.equal(await type('Point int a\u200bb'), '1');
  assert.equal(
    await page.textContent('#explanation'),
    "line 1, column 11: field name 'a\\xe2\\x80\\x8bb' is not a Java name"
  );
  await settings('', '', false);
  assert.equal(await type('Point int x'), '0');
  assert.equal(await page.textContent('#explanation'), '');
  // The words for screen readers come from one place, not from the text
  // that changes at every key.
  assert.equal(await page.getAttribute('#explanation', 'role'), null);
  assert.equal(await page.getAttribute('#status', 'role'), null);
});

/** Returns a generator of numbers in [0, 1), the same for the same seed. */
function random(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Returns a description made of names and types that are right and wrong. */
function randomDescription(next) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const classes = [
    'Point',
    'Order',
    'class',
    'CON',
    'Caf\u00e9',
    'a\u200bb',
    '\u202eabc',
    '3x',
    '_',
    'Big_1',
    'B\u00a0c',
  ];
  const tokens = [...types, ...types, 'Bool', 'INT'];
  const names = ['x', 'age', 'class', 'a\u200bb', 'caf\u00e9', '_', '3d', '\u202eabc', 'name$', 'x'];
  const spaces = [' ', ' ', '\n', '\n', '\t', '\r\n', '  ', '\r', '\f'];
  let text = next() < 0.1 ? '\ufeff' : '';
  if (next() < 0.1) text += pick(spaces);
  text += pick(classes);
  const pairs = Math.floor(next() * 6);
  for (let i = 0; i < pairs; ++i) text += pick(spaces) + pick(tokens) + pick(spaces) + pick(names);
  if (next() < 0.1) text += pick(spaces) + pick(tokens);
  if (next() < 0.5) text += '\n';
  return Buffer.from(text, 'utf8');
}

test('random descriptions give what beangen and beangen-build give', async () => {
  const next = random(20261215);
  for (let i = 0; i < 300; ++i) {
    const bytes = randomDescription(next);
    const expected = native(bytes);
    const what = JSON.stringify(bytes.toString('utf8'));
    assert.equal(await open(bytes), String(expected.status), what);
    assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), what);
    if (expected.status !== 0) {
      const said = built(bytes, { pkg: '', imports: [], constructor: false });
      assert.equal(await page.textContent('#explanation'), said.explanation, what);
    }
  }
  for (let i = 0; i < 150; ++i) {
    const bytes = randomDescription(next);
    const chosen = {
      pkg: ['org.example', 'app'][i % 2],
      imports: [[], ['javax.microedition.lcdui.*'], ['java.util.List', 'java.io.*']][i % 3],
      constructor: next() < 0.5,
    };
    await settings(chosen.pkg, chosen.imports.join('\n'), chosen.constructor);
    const expected = built(bytes, chosen);
    const what = `${JSON.stringify(bytes.toString('utf8'))} ${JSON.stringify(chosen)}`;
    assert.equal(await open(bytes), String(expected.status), what);
    assert.equal(await page.textContent('#explanation'), expected.explanation, what);
    if (expected.status === 0) {
      assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), what);
    }
  }
  await page.click('#close-file');
  await settings('', '', false);
});

test('the header and the item constructor are what beangen-build writes', async () => {
  const text = 'Address\nTextField street\nint number\nStringItem city\n';
  const rows = [
    ['org.example.app', 'javax.microedition.lcdui.*\njava.util.List', true],
    ['', 'javax.microedition.lcdui.*', false],
    ['org.example', '', true],
  ];
  for (const [pkg, imports, constructor] of rows) {
    await settings(pkg, imports, constructor);
    assert.equal(await type(text), '0');
    writeFileSync(join(work, 'Address.txt'), text);
    const args = ['-d', join(work, 'gen'), '--source-dir', work];
    if (pkg) args.push('--package', pkg);
    for (const name of imports.split(/\s+/).filter(Boolean)) args.push('--import', name);
    if (constructor) args.push('--item-constructor');
    rmSync(join(work, 'gen'), { recursive: true, force: true });
    execFileSync(beangenBuild, args);
    const file = join(work, 'gen', ...(pkg ? pkg.split('.') : []), 'Address.java');
    const { name, bytes } = await asked();
    assert.equal(name, 'Address.java');
    assert.deepEqual(bytes, readFileSync(file), `${pkg} ${imports} ${constructor}`);
  }
  // With the settings, beangen-build's refusals and their words.
  await settings('org.example', '', false);
  assert.equal(await type('class int x'), '1');
  assert.equal(await page.textContent('#explanation'), "line 1, column 1: class name 'class' is a Java keyword");
  assert.equal(await page.isDisabled('#download'), true);
  assert.equal(await type('Order int size int class'), '1');
  assert.equal(await page.textContent('#explanation'), "line 1, column 20: field name 'class' is a Java keyword");
  await settings('3x.app', '', false);
  assert.equal(await type(text), '2');
  assert.equal(await page.textContent('#class'), "beangen-build: error: package '3x.app' is not a Java name\n");
  await settings('', '', false);
});

test('an opened file keeps every byte, and editing starts from all of them', async () => {
  const big = fields(1200);
  assert.ok(big.length > 8 * 1024);
  assert.equal(await open(big, 'Big.txt'), '0');
  assert.deepEqual((await asked()).bytes, native(Buffer.from(big)).out);
  assert.match(await page.textContent('#file-said'), /^Big\.txt is open: \d+ bytes, taken as they are\./);
  await expectRun();
  await page.click('#edit-file');
  await settled();
  assert.equal(await page.inputValue('#description'), big);
  await expectRun();
  await page.focus('#description');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('int extra\n');
  await settled();
  const edited = native(Buffer.from(big + 'int extra\n')).out;
  assert.deepEqual((await asked()).bytes, edited);
  assert.equal((edited.toString().match(/\tprivate /g) ?? []).length, 1201);

  // Bytes that are not UTF-8 stay as they are until the person edits.
  const latin1 = Buffer.from('Cafe int prix\xe9\n', 'latin1');
  assert.equal(await open(latin1, 'Cafe.txt'), '0');
  assert.match(await page.textContent('#file-said'), /It is not UTF-8 text/);
  assert.deepEqual((await asked()).bytes, native(latin1).out);
  await expectRun();
  await page.click('#close-file');
  await settled();
  assert.equal(await page.isVisible('#description'), true);
});

test('the panel says what editing an opened file changes, before one edits', async () => {
  const rows = [
    ['Point\nint x\n', 'Editing starts from its whole text.'],
    [
      '\ufeffPoint\r\nint x\r\nint y\rBool z\r',
      'Editing starts from its text, which a text box holds otherwise: its byte-order mark goes; ' +
        'its 2 CR LF and 2 CR line ends become LF.',
    ],
    [
      'Point\rint x\r',
      'Editing starts from its text, which a text box holds otherwise: ' + 'its 2 CR line ends become LF.',
    ],
  ];
  for (const [text, editing] of rows) {
    const bytes = Buffer.from(text, 'utf8');
    await open(bytes, 'D.txt');
    assert.equal(
      await page.textContent('#file-said'),
      `D.txt is open: ${bytes.length} bytes, taken as they are. ${editing}`
    );
  }
  // Until one edits, the bytes as they are; after, the text box's.
  const crs = Buffer.from('\ufeffPoint\r\nint x\r\nint y\rBool z\r', 'utf8');
  await open(crs, 'D.txt');
  // Its byte-order mark said, and a CR a line end as after editing.
  const before =
    'line 1, column 1: the description starts with a UTF-8 byte-order mark, which ' +
    'beangen would read as part of the class name: save it without one\n' +
    `line 4, column 1: invalid type 'Bool' ${typeList}`;
  assert.equal(built(crs, { pkg: '', imports: [] }).explanation, before);
  assert.equal(await page.textContent('#explanation'), before);
  await expectRun();
  await page.click('#edit-file');
  await settled();
  assert.equal(await page.inputValue('#description'), 'Point\nint x\nint y\nBool z\n');
  assert.equal(await page.textContent('#explanation'), `line 4, column 1: invalid type 'Bool' ${typeList}`);
});

test('2,000 runs in one page, 20 of them of 100,000 fields, keep its memory flat', async (t) => {
  const large = fields(100000);
  const memory = await page.evaluate(async (large) => {
    const file = document.getElementById('file');
    // The class box, whichever of the page's two boxes shows.
    const output = {
      get dataset() {
        return document.getElementById('class').dataset;
      },
      get textContent() {
        return document.getElementById('class').textContent;
      },
    };
    // Opens `text` as a file, as a person does, and waits for its class.
    const run = (text) =>
      new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (output.dataset.complete !== 'true') return;
          observer.disconnect();
          resolve();
        });
        output.dataset.complete = 'false';
        observer.observe(document.getElementById('output-section'), {
          attributes: true,
          subtree: true,
          attributeFilter: ['data-complete', 'id'],
        });
        const files = new DataTransfer();
        files.items.add(new File([text], 'D.txt'));
        file.files = files.files;
        file.dispatchEvent(new Event('change'));
      });
    let first = 0;
    for (let i = 0; i < 2000; ++i) {
      const big = i % 100 === 50;
      await run(big ? large : `Point${i} int x${i}\n`);
      const status = document.getElementById('status').textContent;
      if (status !== '0') return { failed: `run ${i}: status ${status}: ${output.textContent.slice(0, 80)}` };
      if (big && !first) first = Number(output.dataset.memory);
    }
    return { first, last: Number(output.dataset.memory) };
  }, large);
  assert.equal(memory.failed, undefined);
  t.diagnostic(`memory: ${memory.first} bytes after the first large run, ${memory.last} after 2,000 runs`);
  assert.ok(
    memory.last <= 1.5 * memory.first,
    `${memory.last} bytes at the end, ${memory.first} after the first large run`
  );
  await page.click('#close-file');
});

test('typing at the end of 100,000 fields: the engine apart, out-of-date work dropped', async () => {
  assert.equal(await page.evaluate(() => document.body.dataset.engine), 'worker');
  const big = fields(100000);
  // Pasted: the text box takes it at once.
  await expectRun();
  await page.evaluate((text) => {
    const description = document.getElementById('description');
    description.value = text;
    description.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  }, big);
  await settled();
  await page.evaluate(() => {
    window.shownRuns = [];
    new MutationObserver(() => {
      const output = document.getElementById('class');
      if (output.dataset.complete === 'true') window.shownRuns.push(Number(output.dataset.run));
    }).observe(document.getElementById('output-section'), {
      attributes: true,
      subtree: true,
      attributeFilter: ['data-complete'],
    });
  });
  await expectRun();
  await page.focus('#description');
  await page.keyboard.press('Control+End');
  await page.keyboard.type('int last_field', { delay: 0 });
  await settled();
  const expected = native(Buffer.from(`${big}int last_field`));
  assert.equal(await page.textContent('#status'), String(expected.status));
  assert.deepEqual((await asked()).bytes, expected.out);
  // What is shown is only ever newer than what was shown before.
  const shown = await page.evaluate(() => window.shownRuns);
  assert.deepEqual(
    shown,
    [...shown].sort((a, b) => a - b)
  );
  assert.equal(new Set(shown).size, shown.length);
});

test("the download follows the exit status, its file named by beangen-build's rules", async () => {
  const table = readFileSync(join(source, 'tests/protocol/download-names.txt'), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'));
  let checked = 0;
  for (const line of table) {
    const [name, file] = line.split('\t');
    // A name of more than one token cannot be a description's class name:
    // beangen-build's own tests hold the rule to those.
    if (/[ \t\n\v\f\r]/.test(unescaped(name).toString('latin1'))) continue;
    ++checked;
    // After a line end, so that a byte-order mark is a class name's.
    const bytes = Buffer.concat([Buffer.from('\n'), unescaped(name), Buffer.from(' int a\n')]);
    assert.equal(await open(bytes), '0', name);
    if (file.startsWith('refused: ')) {
      assert.equal(await page.isDisabled('#download'), true, name);
      assert.equal(await page.textContent('#said'), `Download: ${file.slice('refused: '.length)}`, name);
      continue;
    }
    const got = await asked();
    assert.equal(got.name, unescaped(file).toString('utf8'), name);
    assert.ok(Buffer.byteLength(got.name) <= 255, name);
    assert.deepEqual(got.bytes, native(bytes).out, name);
  }
  assert.ok(checked >= 40, `${checked} names checked`);
  await page.click('#close-file');
  // A real button, and a real download: Space on it saves the file.
  const fresh = await browser.newContext({ acceptDownloads: true });
  const own = await fresh.newPage();
  await own.goto(pageUrl);
  await own.waitForSelector('body[data-ready=true]');
  await own.fill('#description', 'Point int x');
  // The run of the first description may still show: its status is 0 too.
  await own.waitForFunction(() => document.getElementById('class').dataset.complete === 'true');
  assert.equal(await own.textContent('#status'), '0');
  await own.focus('#download');
  const [download] = await Promise.all([own.waitForEvent('download'), own.keyboard.press('Space')]);
  assert.equal(download.suggestedFilename(), 'Point.java');
  assert.deepEqual(readFileSync(await download.path()), native(Buffer.from('Point int x')).out);
  assert.equal(await own.evaluate(() => document.getElementById('download').tagName), 'BUTTON');
  await fresh.close();
});

test('screen readers hear each new state once, in words, and the file notice at once', async () => {
  // On a stopped clock, so that what is said once typing pauses does not
  // hang on how fast the machine types.
  const quiet = await stoppedPage();
  await quiet.evaluate(() => {
    const announcer = document.getElementById('announce');
    window.said = [];
    new MutationObserver(() => window.said.push(announcer.textContent)).observe(announcer, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
  // Waits for the run of the latest input, a frame after it.
  const ran = async () => {
    await quiet.clock.runFor(20);
    await quiet.evaluate(
      () =>
        new Promise((resolve) => {
          // The class box, whichever of the page's two boxes shows.
          const done = () => document.getElementById('class').dataset.complete === 'true';
          if (done()) return resolve();
          const observer = new MutationObserver(() => {
            if (done()) {
              observer.disconnect();
              resolve();
            }
          });
          observer.observe(document.getElementById('output-section'), {
            attributes: true,
            subtree: true,
            attributeFilter: ['data-complete', 'id'],
          });
        })
    );
  };
  const typeKeys = async (text) => {
    for (const key of text) {
      await quiet.keyboard.type(key);
      await ran();
    }
  };
  const said = () => quiet.evaluate(() => window.said);
  await ran();
  await quiet.clock.runFor(600);
  assert.deepEqual(await said(), ['Class ready.']);
  await quiet.fill('#description', '');
  await ran();
  await quiet.focus('#description');
  await typeKeys('Point Bool x');
  assert.deepEqual(await said(), ['Class ready.'], 'said while typing');
  await quiet.clock.runFor(600);
  const bool = `Error on line 1, column 7: invalid type 'Bool' ${typeList}`;
  assert.deepEqual(await said(), ['Class ready.', bool]);
  // More typed, the same fault: nothing new to say.
  await typeKeys('\nint y');
  await quiet.clock.runFor(600);
  await typeKeys('\nint z');
  await quiet.clock.runFor(1200);
  assert.deepEqual(await said(), ['Class ready.', bool]);
  const bool3 = `Error on line 3, column 1: invalid type 'Bool' ${typeList}`;
  await quiet.fill('#description', 'Point\nint x\nBool y');
  await ran();
  await quiet.clock.runFor(600);
  assert.deepEqual((await said()).slice(2), [bool3]);
  // A fault more: the first, and how many more.
  await quiet.fill('#description', 'Point\nint x\nBool y\nBool z');
  await ran();
  await quiet.clock.runFor(600);
  assert.deepEqual((await said()).slice(3), [`${bool3} (and 1 more)`]);
  await quiet.fill('#package', '3x');
  await ran();
  await quiet.clock.runFor(600);
  assert.deepEqual((await said()).slice(4), ["Error in the settings: package '3x' is not a Java name"]);
  await quiet.fill('#package', '');
  // An opened file's notice, as it shows, then the state of its class.
  await quiet.evaluate(() => {
    document.getElementById('class').dataset.complete = 'false';
  });
  await quiet.setInputFiles('#file', {
    name: 'Point.txt',
    mimeType: 'text/plain',
    buffer: Buffer.from('Point int x\n'),
  });
  await ran();
  const notice = await quiet.textContent('#file-said');
  assert.match(notice, /^Point\.txt is open: 12 bytes/);
  assert.deepEqual((await said()).slice(5), [notice]);
  await quiet.clock.runFor(600);
  assert.deepEqual((await said()).slice(5), [notice, 'Class ready.']);
  await quiet.context().close();
});

test('a run that ends while newer input waits for its frame is not the latest', async () => {
  // The page's frames on a stopped clock, and its requests to the worker
  // held until the test lets them go: the result of one description, too
  // large to be run on the page itself, comes back after the next is typed
  // and before its frame asks for it.
  const late = await stoppedPage(() => {
    const post = Worker.prototype.postMessage;
    window.held = [];
    window.holding = false;
    Worker.prototype.postMessage = function (...message) {
      if (!window.holding) return post.apply(this, message);
      window.held.push(() => post.apply(this, message));
    };
  });
  assert.equal(await late.evaluate(() => document.body.dataset.engine), 'worker');
  const state = () =>
    late.evaluate(() => {
      const output = document.getElementById('class');
      return {
        run: output.dataset.run,
        complete: output.dataset.complete,
        status: document.getElementById('status').textContent,
      };
    });
  const shown = (run) =>
    late.waitForFunction((run) => document.getElementById('class').dataset.run === run, run, { polling: 10 });
  await late.waitForFunction(() => document.getElementById('class').dataset.complete === 'true', null, { polling: 10 });
  const big = fields(5000);
  // Pasted, as the test's clock holds the frames that fill() waits for.
  const paste = (text) =>
    late.evaluate((text) => {
      const description = document.getElementById('description');
      description.value = text;
      description.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
    }, text);
  await late.evaluate(() => {
    window.holding = true;
  });
  await paste(`${big}int x`);
  await late.clock.runFor(20);
  await late.waitForFunction(() => window.held.length === 1, null, { polling: 10 });
  const held = String(Number((await state()).run) + 1);
  const next = String(Number(held) + 1);
  await paste(`${big}Bool x`);
  await late.evaluate(() => {
    window.holding = false;
    window.held.pop()();
  });
  await shown(held);
  assert.deepEqual(await state(), { run: held, complete: 'false', status: '0' });
  await late.clock.runFor(20);
  await shown(next);
  assert.deepEqual(await state(), { run: next, complete: 'true', status: '1' });
  await late.context().close();
});

test('Copy copies the class, and its word goes when the class changes', async () => {
  assert.equal(await type('Point int x'), '0');
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('said').textContent === 'Copied.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.textContent('#class'));
  await type('Point int y');
  assert.equal(await page.textContent('#said'), '');
  await type('Point');
  assert.equal(await page.isDisabled('#copy'), true);
});

/** Returns the contrast ratio of two CSS colors of the page. */
async function contrasts() {
  return page.evaluate(() => {
    const parts = (color) => color.match(/[\d.]+/g).map(Number);
    const page = parts(getComputedStyle(document.body).backgroundColor);
    // A color over the page: one seen through lets the page through.
    const rgb = (color) => {
      const [r, g, b, a = 1] = parts(color);
      return [r, g, b].map((c, i) => c * a + page[i] * (1 - a));
    };
    const luminance = (color) => {
      const [r, g, b] = rgb(color).map((c) => {
        const s = c / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    const background = getComputedStyle(document.body).backgroundColor;
    const found = [];
    for (const element of document.querySelectorAll('textarea, input[type=text], pre, button, fieldset, #file-panel')) {
      const style = getComputedStyle(element);
      if (style.display === 'none' || element.closest('[hidden]')) continue;
      found.push({
        what: element.id || element.textContent.trim() || element.tagName,
        edge: ratio(style.borderTopColor, background),
      });
    }
    const placeholder = getComputedStyle(document.getElementById('package'), '::placeholder').color;
    found.push({ what: 'placeholder', text: ratio(placeholder, background) });
    return found;
  });
}

for (const scheme of ['light', 'dark']) {
  test(`axe-core finds no WCAG 2.1 AA violation, and every edge has 3:1, in ${scheme}`, async () => {
    await page.emulateMedia({ colorScheme: scheme });
    for (const text of ['Person int age TextField name', 'Order int']) {
      await type(text);
      await page.addScriptTag({ content: axeSource });
      const result = await page.evaluate(() =>
        window.axe.run(document, {
          runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
        })
      );
      assert.deepEqual(
        result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`),
        [],
        `${scheme}, ${text}`
      );
      assert.deepEqual(
        result.incomplete.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`),
        [],
        `${scheme}, ${text}: for review`
      );
      for (const found of await contrasts()) {
        if (found.edge !== undefined)
          assert.ok(found.edge >= 3, `${scheme}: ${found.what}'s edge ${found.edge.toFixed(2)}:1`);
        if (found.text !== undefined)
          assert.ok(found.text >= 4.5, `${scheme}: ${found.what} ${found.text.toFixed(2)}:1`);
      }
    }
  });
}

test('the checkbox stands beside its label', async () => {
  const box = await page.locator('#item-constructor').boundingBox();
  const label = await page.locator('label[for=item-constructor]').boundingBox();
  assert.ok(Math.abs(label.y - box.y) < 12, `the label is ${label.y - box.y} pixels below`);
  assert.ok(label.x - (box.x + box.width) < 16, `the label is ${label.x - box.x - box.width} pixels away`);
});

/**
 * Returns what the page shows at its size: the boxes of its headings, text,
 * controls and notices, the pairs of them that overlap, and how wide the
 * page is.
 */
async function layout() {
  return page.evaluate(() => {
    const shown = [
      ...document.querySelectorAll('h1, h2, p, label, textarea, input, button, pre, legend, .row > span'),
    ].filter((e) => {
      const box = e.getBoundingClientRect();
      return (
        box.width > 0 &&
        box.height > 0 &&
        !e.closest('[hidden]') &&
        !e.classList.contains('announcer') &&
        getComputedStyle(e).visibility === 'visible'
      );
    });
    const name = (e) => e.id || `${e.tagName.toLowerCase()} "${e.textContent.trim().slice(0, 30)}"`;
    const overlaps = [];
    for (let i = 0; i < shown.length; ++i) {
      for (let j = i + 1; j < shown.length; ++j) {
        const [a, b] = [shown[i], shown[j]];
        if (a.contains(b) || b.contains(a)) continue;
        const [p, q] = [a.getBoundingClientRect(), b.getBoundingClientRect()];
        if (p.left < q.right - 0.5 && q.left < p.right - 0.5 && p.top < q.bottom - 0.5 && q.top < p.bottom - 0.5) {
          overlaps.push(`${name(a)} and ${name(b)}`);
        }
      }
    }
    const box = (id) => {
      const rect = document.getElementById(id).getBoundingClientRect();
      return { top: rect.top + scrollY, bottom: rect.bottom + scrollY };
    };
    return {
      overlaps,
      width: document.documentElement.scrollWidth,
      description: box('description'),
      output: box('class'),
      settings: box('settings-section').bottom,
    };
  });
}

/** Saves a screenshot of the page's first screen as `name`; returns its size. */
async function screenshot(name) {
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: join(screenshots, name) });
  const png = readFileSync(join(screenshots, name));
  assert.equal(png.toString('ascii', 12, 16), 'IHDR');
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

test('on a phone the class shows above the on-screen keyboard while one types, and nothing overlaps', async () => {
  await page.setViewportSize({ width: 390, height: 844 });
  assert.equal(await type(`Person\n${types.map((t, i) => `${t} field${i}`).join('\n')}\n`), '0');
  const shown = await layout();
  assert.deepEqual(shown.overlaps, []);
  assert.ok(shown.width <= 390, `the page is ${shown.width} pixels wide`);
  // An on-screen keyboard takes about two fifths of a phone's screen: the
  // text box, as the page opens, and the class's first lines under it fit
  // in the rest.
  const above = 844 * 0.6;
  const lines = shown.output.top + 3 * 14 * 1.4 + 8;
  assert.ok(lines <= above, `the class's first lines end ${lines} pixels down, under a keyboard from ${above}`);
  assert.ok(shown.description.bottom - shown.description.top >= 100, 'the text box is too short to type in');
  assert.deepEqual(await screenshot('screenshot-phone.png'), [390, 844]);
});

test("at a desktop's size the settings show on the first screen, and nothing overlaps", async () => {
  await settings('org.example.app', 'javax.microedition.lcdui.*', true);
  assert.equal(await type(`Person\n${types.map((t, i) => `${t} field${i}`).join('\n')}\n`), '0');
  const shown = await layout();
  assert.deepEqual(shown.overlaps, []);
  assert.ok(shown.width <= 1280, `the page is ${shown.width} pixels wide`);
  assert.ok(shown.settings <= 800, `the settings end ${shown.settings} pixels down, below the first screen`);
  assert.deepEqual(await screenshot('screenshot.png'), [1280, 800]);
  await settings('', '', false);
});

test('every control has a name, and Tab reaches them in reading order', async () => {
  await type('Point int x');
  const unnamed = await page.evaluate(() =>
    [...document.querySelectorAll('textarea, input, button, pre')]
      .filter((e) => !(e.labels?.length || e.textContent.trim() || e.getAttribute('aria-label')))
      .map((e) => e.id || e.outerHTML.slice(0, 40))
  );
  assert.deepEqual(unnamed, []);
  await page.focus('#description');
  const order = [];
  for (let i = 0; i < 8 + types.length; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  assert.deepEqual(order, [
    'copy',
    'download',
    'class',
    'file',
    ...types,
    'Every type',
    'package',
    'imports',
    'item-constructor',
  ]);
});

test('a favicon in the page, and a word where WebAssembly or JavaScript is missing', async () => {
  assert.match(await page.getAttribute('link[rel=icon]', 'href'), /^data:image\/svg\+xml,/);
  const noWasm = await context.newPage();
  await noWasm.addInitScript(() => {
    delete window.WebAssembly;
  });
  await noWasm.goto(pageUrl);
  await noWasm.waitForSelector('#no-module:not([hidden])');
  await noWasm.close();
  const noScript = await browser.newContext({ javaScriptEnabled: false });
  const plain = await noScript.newPage();
  await plain.goto(pageUrl);
  const notice = plain.locator('p.notice').first();
  assert.equal(await notice.isVisible(), true);
  assert.match((await notice.textContent()).replace(/\s+/g, ' '), /needs JavaScript/);
  const enabled = await plain.evaluate(() =>
    [...document.querySelectorAll('input, textarea, button')]
      .filter((e) => !e.disabled)
      .map((e) => e.id || e.textContent)
  );
  assert.deepEqual(enabled, []);
  await noScript.close();
});

test('the package is taken as beangen-build takes it, spaces and all', async () => {
  for (const pkg of [' org.example ', 'org.example ', ' ']) {
    await settings(pkg, '', false);
    const expected = built(Buffer.from('Point int x\n'), { pkg, imports: [] });
    assert.equal(expected.status, 2, JSON.stringify(pkg));
    assert.equal(await type('Point int x\n'), '2', JSON.stringify(pkg));
    assert.equal(await page.textContent('#class'), expected.stderr, JSON.stringify(pkg));
  }
  await settings('', '', false);
});

test('an error marks its field invalid, described by the explanation, and no other', async () => {
  const state = () =>
    page.evaluate(() =>
      Object.fromEntries(
        ['description', 'package', 'imports'].map((id) => {
          const field = document.getElementById(id);
          const describedBy = (field.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean);
          return [
            id,
            {
              invalid: field.getAttribute('aria-invalid'),
              description: describedBy.map((ref) => document.getElementById(ref).textContent.trim()),
            },
          ];
        })
      )
    );
  const hint = (id) => page.evaluate((id) => document.getElementById(id).textContent.trim(), id);
  const [descriptionHint, packageHint, importsHint] = await Promise.all(
    ['description-hint', 'package-hint', 'imports-hint'].map(hint)
  );
  const error = `line 3, column 1: invalid type 'Bool' ${typeList}`;
  assert.equal(await type('Point\nint x\nBool y\n'), '1');
  assert.deepEqual(await state(), {
    description: { invalid: 'true', description: [descriptionHint, error] },
    package: { invalid: null, description: [packageHint] },
    imports: { invalid: null, description: [importsHint] },
  });
  await settings('3x', '', false);
  assert.deepEqual(await state(), {
    description: { invalid: null, description: [descriptionHint] },
    package: { invalid: 'true', description: [packageHint, "package '3x' is not a Java name"] },
    imports: { invalid: null, description: [importsHint] },
  });
  await settings('', 'java.util.List 9x', false);
  assert.equal((await state()).imports.invalid, 'true');
  await settings('', '', false);
  assert.equal(await type('Point int x\n'), '0');
  assert.deepEqual(
    Object.values(await state()).map((field) => field.invalid),
    [null, null, null]
  );
});

test("what cannot be seen or turns the text's direction is marked, and copied and saved as it is", async () => {
  const text = 'Point\nint a\u202eb\nString c\u200bd\n';
  const expected = native(Buffer.from(text));
  assert.equal(await type(text), '0');
  const marks = await page.evaluate(() =>
    [...document.querySelectorAll('#class .mark')].map((mark) => ({
      code: mark.dataset.code,
      text: mark.textContent,
      isolated: getComputedStyle(mark).unicodeBidi,
      shown: getComputedStyle(mark, '::before').content !== 'none',
    }))
  );
  // Each, where it stands in the class: in a name, its field's and its
  // accessors'.
  const chars = [...expected.out.toString('utf8')].filter((c) => c === '\u202e' || c === '\u200b');
  assert.equal(chars.length, 10);
  assert.deepEqual(
    marks,
    chars.map((c) => ({ code: c === '\u202e' ? 'U+202E' : 'U+200B', text: c, isolated: 'isolate', shown: true }))
  );
  assert.equal(await page.isVisible('#class-notice'), true);
  assert.match(
    await page.textContent('#class-notice'),
    /^This text holds 10 characters that cannot be seen or that turn the text's direction/
  );
  assert.equal(
    await page.textContent('#description-notice'),
    'The description holds 2 characters that cannot be seen or that turn its direction: ' +
      'U+202E at line 2, column 6; U+200B at line 3, column 9.'
  );
  assert.match(await page.getAttribute('#description', 'aria-describedby'), /description-notice/);
  assert.equal(await page.textContent('#class'), expected.out.toString('utf8'));
  assert.deepEqual((await asked()).bytes, expected.out);
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('said').textContent === 'Copied.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected.out.toString('utf8'));
  // An explanation shows them escaped, as beangen-build's diagnostics do.
  await settings('org.example', '', false);
  assert.equal(await type(text), '1');
  assert.equal(
    (await page.textContent('#explanation')).split('\n')[0],
    "line 2, column 5: field name 'a\\xe2\\x80\\xaeb' is not a Java name"
  );
  await settings('', '', false);
  assert.equal(await type('Point int x\n'), '0');
  assert.equal(await page.isVisible('#class-notice'), false);
  assert.equal(await page.isVisible('#description-notice'), false);
});

test('the intro, the examples and the item constructor name the types of the type table', async () => {
  const intro = (await page.textContent('header p')).replace(/\s+/g, ' ');
  assert.ok(intro.includes(`(${types.slice(0, -1).join(', ')} and ${types.at(-1)})`), intro);
  const examples = await page.evaluate(() =>
    [...document.querySelectorAll('[data-example]')].map((button) => [button.textContent, button.dataset.example])
  );
  assert.deepEqual(
    examples.map(([label]) => label),
    [...types, 'Every type']
  );
  for (const [label, example] of examples.slice(0, -1)) {
    assert.equal(example.split('\n')[1].split(' ')[0], label);
  }
  assert.deepEqual(
    examples
      .at(-1)[1]
      .split('\n')
      .slice(1)
      .map((line) => line.split(' ')[0]),
    types
  );
  // The item types, as beangen-build's item constructor takes them.
  const items = types.filter((t) =>
    built(Buffer.from(`Form ${t} a\n`), { constructor: true })
      .out.toString()
      .includes(`public Form (${t} `)
  );
  const label = (await page.textContent('label[for=item-constructor]')).replace(/\s+/g, ' ');
  assert.ok(items.length && label.includes(`takes the ${items.join(' and ')} fields`), label);
});

test('a key in a description of 1,000 fields shows its class in its own task, changing a few pieces', async () => {
  assert.equal(await type(fields(1000).trimEnd()), '0');
  await page.focus('#description');
  await page.keyboard.press('Control+End');
  await page.evaluate(() => {
    window.keys = [];
    // After the page's own listener on the text box: the class is there.
    document.addEventListener('input', () => {
      const output = document.getElementById('class');
      window.keys.push({ complete: output.dataset.complete, text: output.textContent, added: 0 });
    });
    new MutationObserver((records) => {
      for (const record of records) window.keys.at(-1).added += record.addedNodes.length;
    }).observe(document.getElementById('output-section'), { childList: true, subtree: true, characterData: true });
  });
  // Letters of the last field's name, then a field begun: errors, until
  // its name comes.
  const keys = 'abc int y';
  await page.keyboard.type(keys);
  await settled();
  const seen = await page.evaluate(() => window.keys);
  const typed = await page.inputValue('#description');
  assert.equal(seen.length, keys.length);
  seen.forEach((key, i) => {
    const expected = native(Buffer.from(typed.slice(0, typed.length - keys.length + i + 1))).out.toString('utf8');
    assert.equal(key.complete, 'true', `key ${i}`);
    assert.ok(key.text === expected, `key ${i}: the class shown in its task is not its own`);
    // A class changed into a class changes a few of its pieces.
    if (i < 3) assert.ok(key.added <= 40, `key ${i} put ${key.added} nodes in the class`);
  });
});
