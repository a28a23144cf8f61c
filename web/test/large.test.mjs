// The playground page with large descriptions and classes, in Debian's
// Chromium: the text box selected whole beside a large class; an engine
// that fails, said in words and replaced; the memory of a large run given
// back; the shown and copied class the bytes of the native program's,
// whatever its size and characters; its long lines in reach.
//   BEANGEN_PAGE=build-web/web/beangen.html BEANGEN=build/beangen \
//   BEANGEN_BUILD=build/beangen-build node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import {
  asked,
  copiedDigest,
  fields,
  launch,
  native,
  open,
  openMade,
  openPage,
  paste,
  settled,
  shownText,
} from '../page_driver.mjs';

let browser;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

test(
  'select-all, Ctrl+End and Ctrl+Shift+Home in a text box of 100,000 fields complete',
  { timeout: 120000 },
  async () => {
    const page = await openPage(browser);
    assert.equal(await paste(page, fields(100000)), '0');
    // Beside pieces whose layout the browser skips (content-visibility), a
    // text box's selection takes time that grows with its text, for minutes;
    // beside none it takes a moment (bench/web.mjs times it).
    const skipped = await page.evaluate(
      () =>
        [...document.querySelectorAll('*')].filter((e) => getComputedStyle(e).contentVisibility !== 'visible').length
    );
    assert.equal(skipped, 0, 'elements whose layout the browser may skip');
    await page.focus('#description');
    for (const [key, all] of [
      ['Control+A', true],
      ['Control+End', false],
      ['Control+Shift+Home', true],
    ]) {
      await page.keyboard.press(key);
      await page.waitForFunction(
        (all) => {
          const box = document.getElementById('description');
          return all
            ? box.selectionStart === 0 && box.selectionEnd === box.value.length
            : box.selectionStart === box.value.length;
        },
        all,
        { polling: 10, timeout: 30000 }
      );
    }
    await page.context().close();
  }
);

/**
 * Returns a page whose worker fails on a description that starts with
 * FAILS, as a module that aborts fails: what its engine gives is an
 * exception.
 */
function failingPage() {
  return openPage(browser, {
    init: () => {
      const RealBlob = Blob;
      const failing = `
        const realMakeEngine = makeEngine;
        makeEngine = function (module) {
          const run = realMakeEngine(module);
          const failing = function (request, onFirst) {
            if (String.fromCharCode(...request.input.subarray(0, 5)) === 'FAILS') {
              throw new WebAssembly.RuntimeError('Aborted(Cannot enlarge memory)');
            }
            return run(request, onFirst);
          };
          return Object.assign(failing, run);
        };`;
      window.Blob = function (parts, options) {
        if (options?.type === 'text/javascript') parts = [...parts, failing];
        return new RealBlob(parts, options);
      };
    },
  });
}

test('an engine that fails says so in words, and the next edit runs on a new one', async () => {
  const page = await failingPage();
  const workers = () => page.evaluate(() => document.body.dataset.workers);
  assert.equal(await workers(), '1');
  const big = fields(5000);
  assert.equal(await paste(page, `FAILS${big}`), '-');
  assert.match(
    await page.textContent('#explanation'),
    /^The engine stopped on this description \(.*Aborted\(Cannot enlarge memory\).*\), so it has no class here\. The next edit runs on a new engine\.$/
  );
  assert.equal(await page.textContent('#class'), '');
  assert.equal(await page.isDisabled('#copy'), true);
  assert.equal(await page.isDisabled('#download'), true);
  await page.waitForFunction(() => /^Error: The engine stopped/.test(document.getElementById('announce').textContent));
  assert.equal(await paste(page, big), '0');
  assert.equal(await workers(), '2');
  assert.deepEqual((await asked(page)).bytes, native(Buffer.from(big)).out);
  await page.context().close();
});

test("a large run's memory is given back, and its class is the native one", { timeout: 120000 }, async () => {
  const page = await openPage(browser);
  const next = fields(5000);
  assert.equal(await paste(page, next), '0');
  const small = Number(await page.getAttribute('#class', 'data-memory'));
  const size = 100 << 20;
  assert.equal(await openMade(page, '', 0x61, size, ' int x\n'), '0');
  const large = Number(await page.getAttribute('#class', 'data-memory'));
  const bytes = Buffer.alloc(size, 'a');
  Buffer.from(' int x\n').copy(bytes, size - 7);
  // Its name is too long to name a file: copied, its text.
  assert.equal(await page.isDisabled('#download'), true);
  assert.equal(await copiedDigest(page), createHash('sha256').update(native(bytes).out).digest('hex'));
  await page.click('#close-file');
  assert.equal(await paste(page, `${next} `), '0');
  const after = Number(await page.getAttribute('#class', 'data-memory'));
  assert.ok(large > 2 * small, `the large run took ${large} bytes, a small one ${small}`);
  assert.ok(after <= 2 * small, `${after} bytes after the large run, ${small} before it`);
  assert.equal(await page.evaluate(() => document.body.dataset.workers), '2');
  await page.context().close();
});

test(
  'the shown and copied class is the native one for a line across 256 KiB, whatever its characters',
  { timeout: 120000 },
  async () => {
    const page = await openPage(browser);
    for (const letter of ['a', '\u00e9', '\u540d']) {
      const bytes = Buffer.from(`Big int ${letter.repeat(300000)}\n`, 'utf8');
      const expected = native(bytes).out.toString('utf8');
      assert.equal(await open(page, bytes, 'Long.txt'), '0', letter);
      assert.ok((await shownText(page)) === expected, `${letter}: the shown class differs from the native one`);
      await page.click('#copy');
      await page.waitForFunction(() => document.getElementById('said').textContent === 'Copied.');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.ok(copied === expected, `${letter}: the copied class differs from the native one`);
    }
    await page.context().close();
  }
);

test('every line of a class can be scrolled to its end, at every size', { timeout: 120000 }, async () => {
  const page = await openPage(browser);
  for (const count of [100, 3000, 30000]) {
    assert.equal(await paste(page, fields(count)), '0', `${count}`);
    // The last getter, at the end of the longest line: scrolled to, it is
    // inside the box.
    const reached = await page.evaluate(
      async (needle) => {
        const box = document.getElementById('class');
        const frames = () => new Promise((go) => requestAnimationFrame(() => requestAnimationFrame(go)));
        box.scrollTop = box.scrollHeight;
        await frames();
        // The needle may stand in more than one text node.
        const text = box.textContent;
        const at = text.lastIndexOf(needle);
        if (at < 0) return 'not found';
        const range = document.createRange();
        const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
        for (let node, seen = 0; (node = walker.nextNode()); seen += node.data.length) {
          if (at >= seen && at < seen + node.data.length) range.setStart(node, at - seen);
          const end = at + needle.length;
          if (end > seen && end <= seen + node.data.length) range.setEnd(node, end - seen);
        }
        let word = range.getBoundingClientRect();
        let edge = box.getBoundingClientRect();
        box.scrollLeft += word.right - edge.right + 40;
        box.scrollTop += word.top - edge.top - 40;
        await frames();
        word = range.getBoundingClientRect();
        edge = box.getBoundingClientRect();
        return word.left >= edge.left && word.right <= edge.right && word.top >= edge.top && word.bottom <= edge.bottom
          ? 'in view'
          : `out of view: ${JSON.stringify([word, edge])}`;
      },
      `getField_${count - 1} () { return this.field_${count - 1}`
    );
    assert.equal(reached, 'in view', `${count} fields`);
  }
  await page.context().close();
});
