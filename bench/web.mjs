#!/usr/bin/env node
// Times the playground page in Debian's Chromium beside the native program:
// a description of --fields fields (100,000 by default) opened as a file,
// from the change of the file input to the first screen of the class painted
// and to the whole class in place, against beangen reading the same file,
// run by run in turn (medians of --runs runs each). Prints both ratios and
// their targets: the first screen within 8x the native program, the whole
// class within 20x. Run after the README's build and the page's:
//   bench/web.mjs [--build build] [--page build-web/web/beangen.html]
//                 [--fields 100000] [--runs 9]
// Needs `npm ci` in web/ (playwright-core) and /usr/bin/chromium.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const options = { build: join(source, 'build'), page: join(source, 'build-web/web/beangen.html'),
                  fields: 100000, runs: 9 };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('usage: bench/web.mjs [--build DIR] [--page FILE] [--fields N] [--runs N]');
    process.exit(2);
  }
  options[name] = typeof options[name] === 'number' ? Number(process.argv[i + 1]) : process.argv[i + 1];
}
const { chromium } = await import(pathToFileURL(join(source, 'web/node_modules/playwright-core/index.mjs')).href);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const work = mkdtempSync(join(tmpdir(), 'beangen-web-bench-'));
const description = join(work, 'description.txt');
writeFileSync(description, execFileSync(join(options.build, 'bench/beangen_workload'), [String(options.fields)],
                                        { maxBuffer: 1 << 30 }));
const expected = execFileSync(join(options.build, 'beangen'), [], { input: readFileSync(description),
                                                                   maxBuffer: 1 << 30 });

// The native program, from the file, its output to /dev/null: milliseconds.
function nativeRun() {
  const [seconds] = execFileSync(join(options.build, 'bench/beangen_measure'),
                                 ['file', description, join(options.build, 'beangen')])
    .toString().trim().split(' ');
  return Number(seconds) * 1000;
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const page = await browser.newPage();
await page.goto(pathToFileURL(resolve(options.page)).href);
await page.waitForSelector('body[data-ready=true]');
const native = [];
const firstScreen = [];
const whole = [];
const bytes = readFileSync(description).toString('base64');
// The native program and the page in turn; one run more of each, the first,
// to warm them up.
for (let r = 0; r <= options.runs; r++) {
  const nativeTime = nativeRun();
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
  native.push(nativeTime);
  firstScreen.push(shown);
  whole.push(done);
}
const same = (await page.textContent('#class')) === expected.toString('utf8');
await browser.close();
rmSync(work, { recursive: true, force: true });

const first = median(firstScreen) / median(native);
const all = median(whole) / median(native);
const met = first <= 8 && all <= 20;
console.log(`playground page, ${options.fields} fields opened as a file, ${options.runs} runs in turn with ` +
            `native beangen (${median(native).toFixed(1)} ms): first screen ${median(firstScreen).toFixed(1)} ms, ` +
            `${first.toFixed(1)}x (target <= 8); whole class ${median(whole).toFixed(1)} ms, ` +
            `${all.toFixed(1)}x (target <= 20): ${met ? 'met' : 'MISSED'}; output ${same ? 'identical' : 'DIFFERS'}`);
process.exit(same ? 0 : 1);
