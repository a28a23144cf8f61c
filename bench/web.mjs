#!/usr/bin/env node
// Times the playground page in Debian's Chromium, beside the native program
// where there is one:
// - keystrokes in descriptions of 100 and 1,000 fields: from the key to the
//   frame that shows the class it made, by Chromium's own event timing (the
//   EventLatency of each key press in its trace, and the presentation of the
//   frame whose main-thread work took the class);
// - a description of --fields fields (100,000 by default) opened as a file:
//   to the first screen of the class painted and to the whole class in
//   place, against beangen reading the same file (medians of --runs runs in
//   turn);
// - select-all and Ctrl+Shift+Home in the text box holding those fields;
// - a file of one 200 MiB token: its class, and the engine's memory after it.
// Times are printed beside their targets and never set the exit status: a
// shared machine's times are not the page's. The status says what does not
// hang on the machine: the class of every run the bytes of the native
// program's, the text box selected whole (within a minute, where it takes
// under a second), and the engine's memory given back after the large run.
// Run after the README's build and the page's:
//   bench/web.mjs [--build build] [--page build-web/web/beangen.html]
//                 [--fields 100000] [--runs 9] [--keys 60] [--huge 200]
//                 [--parts typing,file,select,huge]
// Needs `npm ci` in web/ (playwright-core) and /usr/bin/chromium.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const options = {
  build: join(source, 'build'),
  page: join(source, 'build-web/web/beangen.html'),
  fields: 100000,
  runs: 9,
  keys: 60,
  huge: 200,
  parts: 'typing,file,select,huge',
};
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error(
      'usage: bench/web.mjs [--build DIR] [--page FILE] [--fields N] [--runs N] [--keys N] ' +
        '[--huge MIB] [--parts typing,file,select,huge]'
    );
    process.exit(2);
  }
  options[name] = typeof options[name] === 'number' ? Number(process.argv[i + 1]) : process.argv[i + 1];
}
const parts = new Set(options.parts.split(','));
// The page driven as its tests drive it, on the programs and page chosen here.
process.env.BEANGEN = join(options.build, 'beangen');
process.env.BEANGEN_BUILD = join(options.build, 'beangen-build');
process.env.BEANGEN_PAGE = resolve(options.page);
const { launch, openPage, settled, paste, downloadDigest, copiedDigest } = await import(
  pathToFileURL(join(source, 'web/page_driver.mjs')).href
);
const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values) => sorted(values)[Math.min(values.length - 1, Math.ceil(values.length * 0.95) - 1)];
const ms = (value) => (value === undefined ? '-' : `${value.toFixed(1)} ms`);
const faults = [];

const work = mkdtempSync(join(tmpdir(), 'beangen-web-bench-'));
const workload = (fields) =>
  execFileSync(join(options.build, 'bench/beangen_workload'), [String(fields)], { maxBuffer: 1 << 30 });
const native = (input) => execFileSync(join(options.build, 'beangen'), [], { input, maxBuffer: 1 << 30 });
// The native program, from a file, its output to /dev/null: milliseconds.
function nativeRun(file) {
  const [seconds] = execFileSync(join(options.build, 'bench/beangen_measure'), [
    'file',
    file,
    join(options.build, 'beangen'),
  ])
    .toString()
    .trim()
    .split(' ');
  return Number(seconds) * 1000;
}

const browser = await launch(['--js-flags=--expose-gc', '--enable-precise-memory-info']);
const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');

/** Returns the trace's events of the key presses, frames and marks. */
function traceEvents(buffer) {
  const events = JSON.parse(buffer.toString()).traceEvents;
  const latencies = [];
  const open = new Map();
  for (const e of events) {
    if (e.name !== 'EventLatency') continue;
    const key = `${e.pid}/${e.tid}/${e.id2?.local ?? e.id}`;
    if (e.ph === 'b') {
      open.set(key, { begin: e.ts, type: e.args?.event_latency?.event_type });
    } else if (e.ph === 'e' && open.has(key)) {
      latencies.push({ ...open.get(key), end: e.ts });
      open.delete(key);
    }
  }
  const marks = new Map(
    events.filter((e) => e.cat.includes('user_timing') && e.name.startsWith('bench-')).map((e) => [e.name, e.ts])
  );
  const frames = events
    .filter((e) => e.name === 'ProxyMain::BeginMainFrame' && e.ph === 'X')
    .map((e) => ({ begin: e.ts, end: e.ts + e.dur }))
    .sort((a, b) => a.begin - b.begin);
  const shown = events
    .filter((e) => e.name === 'Display::FrameDisplayed')
    .map((e) => e.ts)
    .sort((a, b) => a - b);
  return {
    latencies: latencies.filter((l) => l.type === 'KEY_PRESSED').sort((a, b) => a.begin - b.begin),
    marks,
    frames,
    shown,
  };
}

/** Returns the presentation time of the frame that paints what changed at `at`. */
function paintedAfter(trace, at) {
  const frame = trace.frames.find((f) => f.end >= at);
  if (!frame) return undefined;
  return trace.shown.find((t) => t >= frame.end);
}

/**
 * Types `keys` (each a key for page.keyboard.press) into the text box and
 * returns, for each, the milliseconds from the key to the frame that shows
 * the class it made, and the key press's own EventLatency.
 */
async function typeKeys(page, keys) {
  await page.evaluate(() => {
    const output = document.getElementById('class');
    window.benchKey = -1;
    window.benchChanged = new Set();
    document.getElementById('description').addEventListener(
      'keydown',
      () => {
        performance.mark(`bench-key-${++window.benchKey}`);
      },
      true
    );
    // What the class box shows: its text, or which box shows.
    new MutationObserver((records) => {
      if (window.benchKey < 0 || window.benchChanged.has(window.benchKey)) return;
      const shown = records.some((record) => {
        const node = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
        return node?.closest('pre') && (record.type !== 'attributes' || node.tagName === 'PRE');
      });
      if (!shown) return;
      window.benchChanged.add(window.benchKey);
      performance.mark(`bench-class-${window.benchKey}`);
    }).observe(output.parentElement, {
      childList: true,
      characterData: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['class'],
    });
  });
  await page.focus('#description');
  await page.keyboard.press('Control+End');
  // The marks start at the next key down.
  await page.evaluate(() => {
    window.benchKey = -1;
    window.benchChanged.clear();
  });
  await browser.startTracing(page, { categories: ['input', 'benchmark', 'cc', 'viz', 'blink.user_timing'] });
  let seed = 1;
  for (const key of keys) {
    // Two frames, so that the last key's frames are presented, then a part
    // of a frame, the same each run: keys come at any time of a frame, as
    // a person's do, not just after one.
    seed = (seed * 48271) % 2147483647;
    await page.evaluate(
      (wait) =>
        new Promise((done) =>
          requestAnimationFrame(() =>
            requestAnimationFrame(() => {
              document.getElementById('class').dataset.complete = 'false';
              setTimeout(done, wait);
            })
          )
        ),
      (seed % 1667) / 100
    );
    await page.keyboard.press(key);
    await settled(page);
  }
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const trace = traceEvents(await browser.stopTracing());
  const results = [];
  for (let i = 0; i < keys.length; ++i) {
    const down = trace.marks.get(`bench-key-${i}`);
    const next = trace.marks.get(`bench-key-${i + 1}`) ?? Infinity;
    // The key press whose handling the mark is in: the last to begin before it.
    const press = trace.latencies.filter((l) => l.begin <= down + 500).at(-1);
    if (down === undefined || !press) continue;
    const latency = (press.end - press.begin) / 1000;
    const changed = trace.marks.get(`bench-class-${i}`);
    let painted;
    if (changed !== undefined && changed < next) {
      const at = paintedAfter(trace, changed);
      if (at !== undefined) painted = (Math.max(at, press.end) - press.begin) / 1000;
    }
    results.push({ latency, painted });
  }
  return results;
}

// Keystrokes: letters added to the last field's name and taken back, and a
// field's type begun, which is an error until its name comes.
const round = [
  'x',
  'y',
  'z',
  'Space',
  'B',
  'o',
  'o',
  'l',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Space',
  'i',
  'n',
  't',
  'Space',
  'w',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
  'Backspace',
];
const keys = Array.from({ length: options.keys }, (_, i) => round[i % round.length]);
const typing = [];
for (const count of parts.has('typing') ? [100, 1000] : []) {
  const page = await openPage(browser);
  const text = workload(count).toString('utf8').replace(/\n$/, '');
  await paste(page, text);
  const results = await typeKeys(page, keys);
  const typed = Buffer.from(await page.inputValue('#description'), 'utf8');
  const same = (await downloadDigest(page)) === digest(native(typed)) || (await page.textContent('#status')) !== '0';
  if (!same) faults.push(`the class after typing at ${count} fields differs from the native program's`);
  const changed = results.filter((r) => r.painted !== undefined);
  const painted = changed.map((r) => r.painted);
  const own = changed.filter((r) => r.painted <= r.latency + 0.5).length;
  const latency = results.map((r) => r.latency);
  typing.push(
    `  ${count} fields, ${results.length} keys: key to painted class median ${ms(median(painted))}, ` +
      `p95 ${ms(p95(painted))} (target <= 16.7 ms), the class in the key's own frame for ${own} of ` +
      `the ${changed.length} keys that changed it; the key's own frame (EventLatency) median ` +
      `${ms(median(latency))}, p95 ${ms(p95(latency))}`
  );
  await page.context().close();
}

const report = ['playground page, in Chromium:', ...typing];

// A large description opened as a file: the native program and the page in
// turn, one run more of each, the first, to warm them up.
const description = join(work, 'description.txt');
const large = workload(options.fields);
writeFileSync(description, large);
if (parts.has('file')) {
  const page = await openPage(browser);
  const nativeTimes = [];
  const firstScreen = [];
  const whole = [];
  const bytes = large.toString('base64');
  for (let r = 0; r <= options.runs; r++) {
    const nativeTime = nativeRun(description);
    const [shown, done] = await page.evaluate(async (base64) => {
      const input = document.getElementById('file');
      const output = document.getElementById('class');
      performance.clearMarks();
      const files = new DataTransfer();
      files.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'Big.txt'));
      const started = performance.now();
      output.dataset.complete = 'false';
      input.files = files.files;
      input.dispatchEvent(new Event('change'));
      while (output.dataset.complete !== 'true') await new Promise((go) => setTimeout(go, 1));
      const finished = performance.now();
      const mark = performance.getEntriesByName('beangen-first-screen')[0];
      return [(mark ? mark.startTime : finished) - started, finished - started];
    }, bytes);
    if (r === 0) continue;
    nativeTimes.push(nativeTime);
    firstScreen.push(shown);
    whole.push(done);
  }
  if ((await downloadDigest(page)) !== digest(native(large))) {
    faults.push(`the class of ${options.fields} fields opened as a file differs from the native program's`);
  }
  const first = median(firstScreen) / median(nativeTimes);
  const all = median(whole) / median(nativeTimes);
  report.push(
    `  ${options.fields} fields opened as a file, ${options.runs} runs in turn with native beangen ` +
      `(${ms(median(nativeTimes))}): first screen ${ms(median(firstScreen))}, ${first.toFixed(1)}x ` +
      `(target <= 8x); whole class ${ms(median(whole))}, ${all.toFixed(1)}x (target <= 20x)`
  );
  await page.context().close();
}

// Select-all, Ctrl+End and Ctrl+Shift+Home in the text box holding those
// fields, from the key to the frame presented after it.
if (parts.has('select')) {
  const page = await openPage(browser);
  await paste(page, large.toString('utf8'));
  const selecting = [];
  for (const [key, check] of [
    ['Control+A', 'all'],
    ['Control+End', 'end'],
    ['Control+Shift+Home', 'all'],
  ]) {
    await page.focus('#description');
    await browser.startTracing(page, { categories: ['input', 'benchmark', 'cc', 'viz', 'blink.user_timing'] });
    await page.keyboard.press(key);
    let done = true;
    try {
      await page.waitForFunction(
        (check) => {
          const box = document.getElementById('description');
          return check === 'all'
            ? box.selectionStart === 0 && box.selectionEnd === box.value.length
            : box.selectionStart === box.value.length;
        },
        check,
        { polling: 10, timeout: 60000 }
      );
      await page.evaluate(() => new Promise((go) => requestAnimationFrame(() => requestAnimationFrame(go))));
    } catch {
      done = false;
    }
    if (!done) {
      faults.push(`${key} in the text box of ${options.fields} fields did not complete within a minute`);
      selecting.push(`${key}: no frame within a minute`);
      break;
    }
    const trace = traceEvents(await browser.stopTracing());
    const press = trace.latencies.at(-1);
    selecting.push(`${key} ${ms(press ? (press.end - press.begin) / 1000 : undefined)}`);
  }
  report.push(`  the text box holding them: ${selecting.join(', ')} (target < 1 s)`);
  await page.context().close();
}

// One token of --huge MiB, the class name: the class, and the memory of the
// engine after it, which the next run, of a description too large to be run
// on the page itself, should find given back.
if (parts.has('huge')) {
  const page = await openPage(browser);
  const hugeFile = join(work, 'huge.txt');
  const hugeBytes = Buffer.alloc(options.huge << 20, 'a');
  Buffer.from(' int x\n').copy(hugeBytes, hugeBytes.length - 7);
  writeFileSync(hugeFile, hugeBytes);
  const hugeNative = nativeRun(hugeFile);
  const hugeExpected = digest(native(hugeBytes));
  const next = workload(5000).toString('utf8');
  await paste(page, next);
  const before = Number(await page.getAttribute('#class', 'data-memory'));
  const hugeTime = await page.evaluate(async (mib) => {
    const bytes = new Uint8Array(mib << 20).fill(0x61);
    bytes.set(new TextEncoder().encode(' int x\n'), bytes.length - 7);
    const input = document.getElementById('file');
    const output = document.getElementById('class');
    const files = new DataTransfer();
    files.items.add(new File([bytes], 'Huge.txt'));
    const started = performance.now();
    output.dataset.complete = 'false';
    input.files = files.files;
    input.dispatchEvent(new Event('change'));
    while (output.dataset.complete !== 'true' && performance.now() - started < 120000) {
      await new Promise((go) => setTimeout(go, 10));
    }
    return output.dataset.complete === 'true' ? performance.now() - started : undefined;
  }, options.huge);
  let said;
  if (hugeTime === undefined) {
    faults.push(`the page gave no class for one token of ${options.huge} MiB within two minutes`);
    said = 'no class within two minutes';
  } else {
    const status = await page.textContent('#status');
    const same = status === '0' && (await copiedDigest(page)) === hugeExpected;
    if (!same) faults.push(`the class of one token of ${options.huge} MiB differs from the native program's`);
    said =
      `${same ? 'the native class' : `status ${status}, NOT the native class`} in ${ms(hugeTime)}, ` +
      `the engine's memory ${await page.getAttribute('#class', 'data-memory')} bytes`;
  }
  let after;
  try {
    await page.click('#close-file', { timeout: 10000 });
    await paste(page, `${next} `);
    after = Number(await page.getAttribute('#class', 'data-memory'));
  } catch {
    after = undefined;
  }
  if (after === undefined || !(after <= 4 * before)) {
    faults.push(
      `the engine's memory after one token of ${options.huge} MiB is ${after ?? 'unknown'}, ` +
        `${before} bytes before it: not given back`
    );
  }
  // Twice collected: what the first frees may hold more.
  const heap = await page
    .evaluate(async () => {
      for (let i = 0; i < 2 && window.gc; ++i) {
        window.gc();
        await new Promise((go) => setTimeout(go, 0));
      }
      return performance.memory?.usedJSHeapSize;
    })
    .catch(() => undefined);
  report.push(
    `  one token of ${options.huge} MiB (native beangen ${ms(hugeNative)}): ${said}; the engine's ` +
      `memory ${before} bytes before, ${after ?? '-'} after the next run; the page's JavaScript heap ` +
      `then ${heap ?? '-'} bytes`
  );
  await page.context().close();
}
await browser.close();
rmSync(work, { recursive: true, force: true });

console.log(report.join('\n'));
for (const fault of faults) console.log(`FAULT: ${fault}`);
process.exit(faults.length ? 1 : 0);
