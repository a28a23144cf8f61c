// What the playground page's tests (web/test/) share: where the page and
// the native programs are, the type table, Chromium, and the page driven as
// a person drives it. Beside the tests, not among them, so that node --test
// runs it as no test.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const source = resolve(here, '..');
export const pagePath = resolve(process.env.BEANGEN_PAGE ?? join(source, 'build-web/web/beangen.html'));
export const pageUrl = pathToFileURL(pagePath).href;
const beangen = resolve(process.env.BEANGEN ?? join(source, 'build/beangen'));
const beangenBuild = resolve(process.env.BEANGEN_BUILD ?? join(source, 'build/beangen-build'));
export const screenshots = resolve(process.env.BEANGEN_SCREENSHOTS ?? join(source, 'build-web'));

/**
 * The type tokens of the type table, src/field_types.h, in its order, as
 * the native build read them (cmake/field_types.cmake) beside the program.
 */
export const types = (() => {
  const found = readFileSync(join(dirname(beangen), 'field_types.txt'), 'utf8')
    .split('\n')
    .filter(Boolean);
  if (!found.length) throw new Error(`no type in ${join(dirname(beangen), 'field_types.txt')}`);
  return found;
})();

/** The type list as beangen-build's diagnostics give it. */
export const typeList = `(types: ${types.join(', ')})`;

/** Returns `count` fields, a type of the table each in turn, as a description's lines. */
export function fields(count, extra = '') {
  let text = 'Big\n';
  for (let i = 0; i < count; ++i) text += `${types[i % types.length]} field_${i}${extra}\n`;
  return text;
}

/** Returns what the native beangen writes for `input`, and its status. */
export function native(input) {
  const run = spawnSync(beangen, [], { input, maxBuffer: 1 << 30 });
  return { out: run.stdout, status: run.status };
}

/**
 * Returns what beangen-build says and writes for `bytes` with `settings`,
 * in `work`: its status, its diagnostics as the page explains them, its
 * class, and its standard error.
 */
export function built(work, bytes, { pkg, imports, constructor }) {
  const dir = join(work, 'built');
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(join(dir, 'src'), { recursive: true });
  writeFileSync(join(dir, 'src', 'D.txt'), bytes);
  const args = ['-d', join(dir, 'gen'), '--source-dir', join(dir, 'src')];
  if (pkg) args.push('--package', pkg);
  for (const name of imports ?? []) args.push('--import', name);
  if (constructor) args.push('--item-constructor');
  const run = spawnSync(beangenBuild, args);
  const stderr = run.stderr.toString('utf8');
  const said = [...stderr.matchAll(/:(\d+):(\d+): (error|warning|note): (.*)\n/g)];
  const folder = join(dir, 'gen', ...(pkg ? pkg.split('.') : []));
  let java = [];
  try {
    java = run.status === 0 ? readdirSync(folder).filter((name) => name.endsWith('.java')) : [];
  } catch {
    java = [];
  }
  const result = {
    status: run.status,
    explanation: said
      .map(
        ([, line, column, severity, words]) =>
          `line ${line}, column ${column}: ${severity === 'error' ? '' : `${severity}: `}${words}`
      )
      .join('\n'),
    out: java.length === 1 ? readFileSync(join(folder, java[0])) : null,
    stderr,
  };
  rmSync(dir, { recursive: true, force: true });
  return result;
}

/** Returns Debian's Chromium, launched, with `flags` beside the usual ones. */
export function launch(flags = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      ...flags,
    ],
  });
}

/** Returns a page of its own context, loaded and ready; `init` runs before its script. */
export async function openPage(browser, { viewport = { width: 1280, height: 800 }, init } = {}) {
  const context = await browser.newContext({ viewport });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=true]');
  return page;
}

/** Waits until `page` has shown the whole of its latest run. */
export async function settled(page) {
  await page.waitForFunction(() => document.getElementById('class').dataset.complete === 'true', null, {
    polling: 10,
    timeout: 120000,
  });
}

/** Marks the shown run as old, so that settled() waits for the next. */
export async function expectRun(page) {
  await page.evaluate(() => {
    document.getElementById('class').dataset.complete = 'false';
  });
}

/** Puts `text` into the text box as a paste does; returns the status. */
export async function paste(page, text) {
  await expectRun(page);
  await page.evaluate((text) => {
    const description = document.getElementById('description');
    description.value = text;
    description.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  }, text);
  await settled(page);
  return page.textContent('#status');
}

/** Opens `bytes` as a description file; returns the status. */
export async function open(page, bytes, name = 'Description.txt') {
  await expectRun(page);
  await page.setInputFiles('#file', { name, mimeType: 'text/plain', buffer: Buffer.from(bytes) });
  await settled(page);
  return page.textContent('#status');
}

/**
 * Opens a file of `size` bytes made on the page, `head` then `fill` bytes
 * then `tail`, without carrying its bytes over the wire; returns the status.
 */
export async function openMade(page, head, fill, size, tail) {
  await page.evaluate(
    async ({ head, fill, size, tail }) => {
      const encoder = new TextEncoder();
      const bytes = new Uint8Array(size).fill(fill);
      bytes.set(encoder.encode(head), 0);
      bytes.set(encoder.encode(tail), size - encoder.encode(tail).length);
      const output = document.getElementById('class');
      const input = document.getElementById('file');
      const files = new DataTransfer();
      files.items.add(new File([bytes], 'Made.txt'));
      output.dataset.complete = 'false';
      input.files = files.files;
      input.dispatchEvent(new Event('change'));
    },
    { head, fill, size, tail }
  );
  await settled(page);
  return page.textContent('#status');
}

/**
 * Returns the download the page asks for at a click on Download: its name
 * and bytes. The browser is not asked to save it: after many downloads
 * Chromium ignores some.
 */
export async function asked(page) {
  await page.evaluate(() => {
    window.asked = null;
    window.realClick = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      window.asked = { name: this.download, href: this.href };
    };
  });
  try {
    await page.click('#download');
    // As base64, which carries large files quickly.
    const got = await page.evaluate(async () => {
      const blob = await (await fetch(window.asked.href)).blob();
      const url = await new Promise((done) => {
        const reader = new FileReader();
        reader.onload = () => done(reader.result);
        reader.readAsDataURL(blob);
      });
      return { name: window.asked.name, base64: url.slice(url.indexOf(',') + 1) };
    });
    return { name: got.name, bytes: Buffer.from(got.base64, 'base64') };
  } finally {
    await page.evaluate(() => {
      HTMLAnchorElement.prototype.click = window.realClick;
    });
  }
}

/**
 * Returns the text of the class box once every piece of it has been
 * scrolled near, as a person scrolling through it sees it, screen by
 * screen; and puts it back at its top.
 */
export async function shownText(page) {
  return page.evaluate(async () => {
    const box = document.getElementById('class');
    const frames = () => new Promise((go) => requestAnimationFrame(() => requestAnimationFrame(go)));
    for (let top = 0; top < box.scrollHeight; top += 2 * box.clientHeight) {
      box.scrollTop = top;
      await frames();
    }
    box.scrollTop = 0;
    await frames();
    return box.textContent;
  });
}

/** Returns the bytes that `text` of the shared tables stands for. */
export function unescaped(text) {
  const bytes = [];
  const raw = Buffer.from(text, 'utf8');
  for (let i = 0; i < raw.length; ++i) {
    if (raw[i] === 0x5c && raw[i + 1] === 0x5c) {
      bytes.push(0x5c);
      ++i;
    } else if (raw[i] === 0x5c && raw[i + 1] === 0x78) {
      bytes.push(parseInt(raw.toString('latin1', i + 2, i + 4), 16));
      i += 3;
    } else {
      bytes.push(raw[i]);
    }
  }
  return Buffer.from(bytes);
}

/** Returns the SHA-256, in hex, of what the page's Download gives. */
export async function downloadDigest(page) {
  return page.evaluate(async () => {
    const click = HTMLAnchorElement.prototype.click;
    let href = null;
    HTMLAnchorElement.prototype.click = function () {
      href = this.href;
    };
    try {
      document.getElementById('download').click();
    } finally {
      HTMLAnchorElement.prototype.click = click;
    }
    if (!href) return null;
    const bytes = await (await fetch(href)).arrayBuffer();
    return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
      .map((b) => b.toString(16).padStart(2, '0'))
      .join('');
  });
}

/**
 * Returns the SHA-256, in hex, of the UTF-8 of what the page's Copy puts on
 * the clipboard, taken on the page.
 */
export async function copiedDigest(page) {
  await page.evaluate(() => {
    document.getElementById('said').textContent = '';
  });
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('said').textContent !== '');
  return page.evaluate(async () => {
    if (document.getElementById('said').textContent !== 'Copied.') return null;
    const bytes = new TextEncoder().encode(await navigator.clipboard.readText());
    return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
      .map((b) => b.toString(16).padStart(2, '0'))
      .join('');
  });
}
