// The playground page in Debian's Chromium, driven by playwright-core: the
// class it makes is the native program's, byte for byte, for every case of
// tests/cases; its errors, header and constructor; a screenshot; a phone's
// width; the keyboard.
//   BEANGEN_PAGE=build-web/web/beangen.html BEANGEN=build/beangen \
//   BEANGEN_BUILD=build/beangen-build [BEANGEN_SCREENSHOT=web/screenshot.png] \
//   node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '../..');
const pagePath = resolve(process.env.BEANGEN_PAGE ?? join(source, 'build-web/web/beangen.html'));
const beangen = resolve(process.env.BEANGEN ?? join(source, 'build/beangen'));
const beangenBuild = resolve(process.env.BEANGEN_BUILD ?? join(source, 'build/beangen-build'));
const screenshot = resolve(process.env.BEANGEN_SCREENSHOT ?? join(source, 'build-web/screenshot.png'));
const cases = join(source, 'tests/cases');

let browser;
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

/** Types `text` as the description and returns the page's status. */
async function type(text) {
  await page.evaluate(() => { document.getElementById('class').dataset.complete = 'false'; });
  await page.fill('#description', text);
  await settled();
  return page.textContent('#status');
}

/** Opens `bytes` as a description file and returns the page's status. */
async function open(bytes, name = 'Description.txt') {
  await page.evaluate(() => { document.getElementById('class').dataset.complete = 'false'; });
  await page.setInputFiles('#file', { name, mimeType: 'text/plain', buffer: Buffer.from(bytes) });
  await settled();
  return page.textContent('#status');
}

/** Returns the bytes of the page's download. */
async function downloaded() {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return readFileSync(await download.path());
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'beangen-page-'));
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1200, height: 800 } });
  page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector('body[data-ready=true]');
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
      assert.deepEqual(await downloaded(), expected.out, name);
    } else {
      assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), name);
      assert.equal(await page.getAttribute('#download', 'aria-disabled'), 'true', name);
    }
  }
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
      assert.deepEqual(await downloaded(), expected.out, name);
    } else {
      assert.equal(await page.textContent('#class'), expected.out.toString('utf8'), name);
    }
    ++typed;
  }
  assert.ok(typed >= 15, `only ${typed} cases typed`);
});

test('a wrong description shows beangen\'s text and status, and no download', async () => {
  assert.equal(await type('Point\nint x\nBool done\n'), '1');
  assert.equal(await page.textContent('#class'), 'Invalid type: Bool\nError. Usage: ');
  assert.equal(await page.getAttribute('#download', 'aria-disabled'), 'true');
  assert.equal(await type('Point'), '1');
  assert.equal(await page.textContent('#class'), '');
});

test('the header and the item constructor are what beangen-build writes', async () => {
  const text = 'Address\nTextField street\nint number\nStringItem city\n';
  const settings = [
    ['org.example.app', 'javax.microedition.lcdui.*\njava.util.List', true],
    ['', 'javax.microedition.lcdui.*', false],
    ['org.example', '', true],
  ];
  for (const [pkg, imports, constructor] of settings) {
    await page.fill('#package', pkg);
    await page.fill('#imports', imports);
    await page.setChecked('#item-constructor', constructor);
    assert.equal(await type(text), '0');
    writeFileSync(join(work, 'Address.txt'), text);
    const args = ['-d', join(work, 'gen'), '--source-dir', work];
    if (pkg) args.push('--package', pkg);
    for (const name of imports.split(/\s+/).filter(Boolean)) args.push('--import', name);
    if (constructor) args.push('--item-constructor');
    rmSync(join(work, 'gen'), { recursive: true, force: true });
    execFileSync(beangenBuild, args);
    const file = join(work, 'gen', ...(pkg ? pkg.split('.') : []), 'Address.java');
    assert.deepEqual(await downloaded(), readFileSync(file), `${pkg} ${imports} ${constructor}`);
  }
  await page.fill('#package', '3x.app');
  assert.equal(await type(text), '2');
  assert.equal(await page.textContent('#class'),
               "beangen-build: error: package '3x.app' is not a Java name\n");
  await page.fill('#package', '');
  await page.fill('#imports', '');
  await page.setChecked('#item-constructor', false);
});

test('a screenshot of the page is a PNG of the window\'s size', async () => {
  await page.fill('#package', 'org.example.app');
  await page.fill('#imports', 'javax.microedition.lcdui.*');
  await page.setChecked('#item-constructor', true);
  await type('Person\nint age\nString name\nTextField nameField\nStringItem label\n');
  await page.screenshot({ path: screenshot });
  const png = readFileSync(screenshot);
  assert.deepEqual(png.subarray(0, 8), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  assert.equal(png.toString('ascii', 12, 16), 'IHDR');
  assert.equal(png.readUInt32BE(16), 1200);
  assert.equal(png.readUInt32BE(20), 800);
  await page.fill('#package', '');
  await page.fill('#imports', '');
  await page.setChecked('#item-constructor', false);
});

test('a phone-width window needs no sideways scrolling', async () => {
  await page.setViewportSize({ width: 360, height: 740 });
  await type('Person\nint age\nString name\n');
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `the page is ${width} pixels wide`);
  await page.setViewportSize({ width: 1200, height: 800 });
});

test('every control has a name, and Tab reaches them in reading order', async () => {
  const unnamed = await page.evaluate(() =>
    [...document.querySelectorAll('textarea, input, button, a, pre')]
      .filter((e) => !(e.labels?.length || e.textContent.trim() || e.getAttribute('aria-label')))
      .map((e) => e.id || e.outerHTML.slice(0, 40)));
  assert.deepEqual(unnamed, []);
  await page.focus('#description');
  const order = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  assert.deepEqual(order, ['file', 'int', 'String', 'TextField', 'StringItem', 'All four', 'package',
                           'imports', 'item-constructor', 'copy', 'download', 'class']);
});
