// The playground page in Debian's Chromium, driven by playwright-core: the
// class it makes is the native program's, byte for byte, for every case of
// tests/cases; its errors, explained; beangen-build's header, constructor
// and refusals; an opened file's every byte; the download; axe-core's WCAG
// 2.1 AA rules and the contrast of every edge, in light and dark; a
// phone's width; the keyboard; screenshots.
//   BEANGEN_PAGE=build-web/web/beangen.html BEANGEN=build/beangen \
//   BEANGEN_BUILD=build/beangen-build [BEANGEN_SCREENSHOTS=web] \
//   node --test web/test/
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '../..');
const pagePath = resolve(process.env.BEANGEN_PAGE ?? join(source, 'build-web/web/beangen.html'));
const beangen = resolve(process.env.BEANGEN ?? join(source, 'build/beangen'));
const beangenBuild = resolve(process.env.BEANGEN_BUILD ?? join(source, 'build/beangen-build'));
const screenshots = resolve(process.env.BEANGEN_SCREENSHOTS ?? join(source, 'build-web'));
const cases = join(source, 'tests/cases');
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const pageUrl = pathToFileURL(pagePath).href;

let browser;
let context;
let page;
let work;

/** Returns what the native beangen writes for `input`, and its status. */
function native(input) {
  const run = spawnSync(beangen, [], { input });
  return { out: run.stdout, status: run.status };
}

/** Waits until the page has shown the whole of its latest run. */
async function settled() {
  await page.waitForFunction(() => document.getElementById('class').dataset.complete === 'true');
}

/** Marks the shown run as old, so that settled() waits for the next. */
async function expectRun() {
  await page.evaluate(() => { document.getElementById('class').dataset.complete = 'false'; });
}

/** Types `text` as the description and returns the page's status. */
async function type(text) {
  await expectRun();
  await page.fill('#description', text);
  await settled();
  return page.textContent('#status');
}

/** Opens `bytes` as a description file and returns the page's status. */
async function open(bytes, name = 'Description.txt') {
  await expectRun();
  await page.setInputFiles('#file', { name, mimeType: 'text/plain', buffer: Buffer.from(bytes) });
  await settled();
  return page.textContent('#status');
}

/** Returns the page's download, started by `start`: its name and bytes. */
async function downloaded(start = () => page.click('#download')) {
  const [download] = await Promise.all([page.waitForEvent('download'), start()]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

/** Sets the header settings. */
async function settings(pkg, imports, constructor) {
  await page.fill('#package', pkg);
  await page.fill('#imports', imports);
  await page.setChecked('#item-constructor', constructor);
}

/** Returns `count` pairs of fields, as a description's lines. */
function fields(count, extra = '') {
  let text = 'Big\n';
  for (let i = 0; i < count; ++i) text += `${['int', 'String', 'TextField', 'StringItem'][i % 4]} field_${i}${extra}\n`;
  return text;
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'beangen-page-'));
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1200, height: 800 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=true]');
});

// Each test starts from the page as a person finds it: no file open, no
// settings, a desktop's window in the light.
beforeEach(async () => {
  if (!page) return;
  await page.setViewportSize({ width: 1200, height: 800 });
  await page.emulateMedia({ colorScheme: 'light' });
  if (await page.isVisible('#close-file')) await page.click('#close-file');
  await settings('', '', false);
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

test('every case, opened as a file, gives the native output byte for byte', async () => {
  for (const name of readdirSync(cases).filter((n) => n.endsWith('.in')).sort()) {
    const input = readFileSync(join(cases, name));
    const expected = native(input);
    const status = await open(input, name);
    assert.equal(status, String(expected.status), name);
    if (expected.status === 0) {
      assert.deepEqual((await downloaded()).bytes, expected.out, name);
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
  for (const name of readdirSync(cases).filter((n) => n.endsWith('.in')).sort()) {
    let text;
    try {
      text = utf8.decode(readFileSync(join(cases, name)));
    } catch {
      continue;  // bytes that are no UTF-8 text cannot be typed
    }
    if (text.includes('\0')) continue;  // nor can NUL
    const status = await type(text);
    // A text box takes line ends as line feeds: the bytes it hands over.
    const bytes = Buffer.from(await page.inputValue('#description'), 'utf8');
    const expected = native(bytes);
    assert.equal(status, String(expected.status), name);
    if (expected.status === 0) {
      assert.deepEqual((await downloaded()).bytes, expected.out, name);
    } else {
      assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), name);
    }
    ++typed;
  }
  assert.ok(typed >= 15, `only ${typed} cases typed`);
});

test('an error shows beangen\'s text and status, explained with its line and column', async () => {
  const rows = [
    ['Point\nint x\nBool done\n', 'Invalid type: Bool\nError. Usage: ',
     "line 3, column 1: invalid type 'Bool' (types: int, String, TextField, StringItem)"],
    ['Order int', 'Error. Usage: ', "line 1, column 7: type 'int' has no field name after it"],
    ['Order', '', "line 1, column 1: class 'Order' has no fields"],
    ['  \n', 'Error. Usage: ', 'line 2, column 1: empty description: no class name'],
  ];
  for (const [text, exact, plain] of rows) {
    assert.equal(await type(text), '1', text);
    assert.equal(await page.textContent('#class'), exact, text);
    assert.equal(await page.textContent('#explanation'), plain, text);
    assert.equal(await page.isDisabled('#download'), true, text);
    assert.equal(await page.isDisabled('#copy'), true, text);
  }
  // Said to screen readers as it changes, politely.
  assert.equal(await page.getAttribute('#explanation', 'role'), 'status');
  assert.equal(await type('Point int x'), '0');
  assert.equal(await page.textContent('#explanation'), '');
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
    const { name, bytes } = await downloaded();
    assert.equal(name, 'Address.java');
    assert.deepEqual(bytes, readFileSync(file), `${pkg} ${imports} ${constructor}`);
  }
  // With the settings, beangen-build's refusals and their words.
  await settings('org.example', '', false);
  assert.equal(await type('class int x'), '1');
  assert.equal(await page.textContent('#explanation'),
               "line 1, column 1: class name 'class' is a Java keyword");
  assert.equal(await page.isDisabled('#download'), true);
  assert.equal(await type('Order int size int class'), '1');
  assert.equal(await page.textContent('#explanation'),
               "line 1, column 20: field name 'class' is a Java keyword");
  await settings('3x.app', '', false);
  assert.equal(await type(text), '2');
  assert.equal(await page.textContent('#class'),
               "beangen-build: error: package '3x.app' is not a Java name\n");
  await settings('', '', false);
});

test('an opened file keeps every byte, and editing starts from all of them', async () => {
  const big = fields(1200);
  assert.ok(big.length > 8 * 1024);
  assert.equal(await open(big, 'Big.txt'), '0');
  assert.deepEqual((await downloaded()).bytes, native(Buffer.from(big)).out);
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
  assert.deepEqual((await downloaded()).bytes, edited);
  assert.equal((edited.toString().match(/\tprivate /g) ?? []).length, 1201);

  // Bytes that are not UTF-8 stay as they are until the person edits.
  const latin1 = Buffer.from('Caf\xe9 int prix\n', 'latin1');
  assert.equal(await open(latin1, 'Cafe.txt'), '0');
  assert.match(await page.textContent('#file-said'), /It is not UTF-8 text/);
  assert.deepEqual((await downloaded()).bytes, native(latin1).out);
  await expectRun();
  await page.click('#close-file');
  await settled();
  assert.equal(await page.isVisible('#description'), true);
});

test('the download follows the exit status, its file named safely', async () => {
  const rows = [
    ['\ufeffPerson int age', 'Person.java'],
    ['Caf\u00a0e int a', 'Caf_e.java'],
    ['Wide\u3000Space int a', 'Wide_Space.java'],
    ['Line\u2028Sep int a', 'Line_Sep.java'],
    ['.. int a', 'Class.java'],
    ['a/b\\c int a', 'a_b_c.java'],
  ];
  for (const [text, name] of rows) {
    assert.equal(await type(text), '0', text);
    const got = await downloaded();
    assert.equal(got.name, name, text);
    assert.deepEqual(got.bytes, native(Buffer.from(await page.inputValue('#description'))).out, text);
  }
  // A real button: Space on it downloads.
  await type('Point int x');
  await page.focus('#download');
  const spaced = await downloaded(() => page.keyboard.press('Space'));
  assert.equal(spaced.name, 'Point.java');
  assert.equal(await page.evaluate(() => document.getElementById('download').tagName), 'BUTTON');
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
      found.push({ what: element.id || element.textContent.trim() || element.tagName,
                   edge: ratio(style.borderTopColor, background) });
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
      const result = await page.evaluate(() => window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      }));
      assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [],
                       `${scheme}, ${text}`);
      for (const found of await contrasts()) {
        if (found.edge !== undefined) assert.ok(found.edge >= 3, `${scheme}: ${found.what}'s edge ${found.edge.toFixed(2)}:1`);
        if (found.text !== undefined) assert.ok(found.text >= 4.5, `${scheme}: ${found.what} ${found.text.toFixed(2)}:1`);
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

test('on a phone the class is within one screen of the description, and nothing scrolls sideways', async () => {
  await page.setViewportSize({ width: 360, height: 740 });
  await type('Person\nint age\nString name\n');
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `the page is ${width} pixels wide`);
  const description = await page.locator('#description').boundingBox();
  const output = await page.locator('#class').boundingBox();
  assert.ok(output.y - description.y < 740, `the class starts ${output.y - description.y} pixels below`);
  await page.screenshot({ path: join(screenshots, 'screenshot-phone.png'), fullPage: false });
  await page.setViewportSize({ width: 1200, height: 800 });
});

test('every control has a name, and Tab reaches them in reading order', async () => {
  await type('Point int x');
  const unnamed = await page.evaluate(() =>
    [...document.querySelectorAll('textarea, input, button, pre')]
      .filter((e) => !(e.labels?.length || e.textContent.trim() || e.getAttribute('aria-label')))
      .map((e) => e.id || e.outerHTML.slice(0, 40)));
  assert.deepEqual(unnamed, []);
  await page.focus('#description');
  const order = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  assert.deepEqual(order, ['file', 'copy', 'download', 'class', 'int', 'String', 'TextField', 'StringItem',
                           'All four', 'package', 'imports', 'item-constructor']);
});

test('a favicon in the page, and a word where WebAssembly or JavaScript is missing', async () => {
  assert.match(await page.getAttribute('link[rel=icon]', 'href'), /^data:image\/svg\+xml,/);
  const noWasm = await context.newPage();
  await noWasm.addInitScript(() => { delete window.WebAssembly; });
  await noWasm.goto(pageUrl);
  await noWasm.waitForSelector('#no-module:not([hidden])');
  await noWasm.close();
  const noScript = await browser.newContext({ javaScriptEnabled: false });
  const plain = await noScript.newPage();
  await plain.goto(pageUrl);
  const notice = plain.locator('p.notice').first();
  assert.equal(await notice.isVisible(), true);
  assert.match((await notice.textContent()).replace(/\s+/g, ' '), /needs JavaScript/);
  await noScript.close();
});

test('a screenshot of the page at a desktop\'s width', async () => {
  await settings('org.example.app', 'javax.microedition.lcdui.*', true);
  await type('Person\nint age\nString name\nTextField nameField\nStringItem label\n');
  await page.screenshot({ path: join(screenshots, 'screenshot.png') });
  const png = readFileSync(join(screenshots, 'screenshot.png'));
  assert.equal(png.toString('ascii', 12, 16), 'IHDR');
  assert.equal(png.readUInt32BE(16), 1200);
  await settings('', '', false);
});
