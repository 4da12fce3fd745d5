// The browser build's figures (a benchmark, never a test), in Debian's headless Chromium:
//   - what the page transfers: the page, script, wasm and preloaded data, as served and gzipped;
//   - start-up: from the navigation to the first frame drawn, median of fresh visits;
//   - the main thread's time spent starting sound and the first song at the first touch;
//   - the page's frame with drawing (WebGL through SwiftShader in headless Chromium);
//   - the game's own frame: bench_frame (Level2, moving balls, headless, no drawing) built for
//     the browser and run in a page, against the native build/bench/bench_frame.
// Run after scripts/web/build.sh and a native build:
//   node bench/web/bench_web.js [--runs N] [--balls N] [--frames N]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const { serve, launch } = require('../../tests/web/browser');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD = path.join(ROOT, 'build-web');
const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const RUNS = option('runs', 5);
const BALLS = option('balls', 100);
const FRAMES = option('frames', 3000);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

function sizes() {
  console.log('transferred size of the page:');
  let raw = 0, packed = 0;
  for (const name of ['index.html', 'pindrelle.js', 'pindrelle.wasm', 'pindrelle.data', 'pindrelle-songs.js',
    'pindrelle-songs.wasm']) {
    const bytes = fs.readFileSync(path.join(BUILD, 'page', name));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gzipped;
    console.log(`  ${name.padEnd(21)} ${kib(bytes.length).padStart(9)}   gzipped ${kib(gzipped).padStart(9)}`);
  }
  console.log(`  ${'all'.padEnd(21)} ${kib(raw).padStart(9)}   gzipped ${kib(packed).padStart(9)}`);
}

async function startUp(browser, url, server) {
  const firsts = [];
  let sent = 0;
  for (let run = 0; run < RUNS; run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const before = server.sent || 0;
    await page.goto(url);
    await page.waitForFunction(() => window.pindrelle && window.pindrelle.firstFrameAt !== null, { timeout: 60000 });
    firsts.push(await page.evaluate(() => window.pindrelle.firstFrameAt));
    sent = (server.sent || 0) - before;
    await context.close();
  }
  console.log(`start-up to the first frame: ${median(firsts).toFixed(0)} ms median of ${RUNS} fresh visits ` +
    `(all: ${firsts.map((t) => t.toFixed(0)).join(', ')}); ${kib(sent)} sent per visit`);
}

// The first touch starts sound and the song due then: how long that holds up the main thread
// (the songs are written in a Web Worker, ahead when the game prepares them).
async function firstSong(browser, url) {
  const pauses = [];
  for (let run = 0; run < RUNS; run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.pindrelle && window.pindrelle.firstFrameAt !== null, { timeout: 60000 });
    await page.evaluate(() => {
      const started = Module._pindrelle_sound_started;
      Module._pindrelle_sound_started = () => {
        const t = performance.now();
        started();
        window.songPause = performance.now() - t;
      };
      window.pindrelle.command('load Menu');
    });
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.mouse.click(5, 5);
    await page.waitForFunction(() => window.songPause !== undefined, { timeout: 30000 });
    pauses.push(await page.evaluate(() => window.songPause));
    await context.close();
  }
  console.log(`the first touch starting sound and the menu's song: ${median(pauses).toFixed(0)} ms of the main thread ` +
    `(all: ${pauses.map((t) => t.toFixed(0)).join(', ')})`);
}

// The page's own frames while Level1 is on screen, drawing included (WebGL; in headless
// Chromium that is SwiftShader, the CPU standing in for a graphics card).
async function drawnFrames(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${url}?seed=1`);
  await page.waitForFunction(() => window.pindrelle && window.pindrelle.firstFrameAt !== null, { timeout: 60000 });
  await page.evaluate(() => { window.pindrelle.command('load Level1'); });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.evaluate(() => { window.pindrelle.frameTimes.length = 0; });
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const times = await page.evaluate(() => window.pindrelle.frameTimes.slice());
  await context.close();
  console.log(`the page's frame in Level1 with drawing, 1280x720: ${median(times).toFixed(2)} ms median over ` +
    `${times.length} frames in 3 s (SwiftShader)`);
}

// The bench's report lines: "  X ms/frame ...".
function msPerFrame(text) {
  const m = /([0-9.]+) ms\/frame/.exec(text);
  return m ? Number(m[1]) : NaN;
}

async function frames(browser, url) {
  const page_ = [], native = [];
  for (let run = 0; run < RUNS; run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${url}bench/?balls=${BALLS}&frames=${FRAMES}`);
    for (let waited = 0; !lines.some((l) => l.includes('ms/frame')) && waited < 300000; waited += 100)
      await new Promise((resolve) => setTimeout(resolve, 100));
    page_.push(msPerFrame(lines.join('\n')));
    await context.close();
    const run_ = spawnSync(path.join(ROOT, 'build', 'bench', 'bench_frame'), ['--balls', String(BALLS), '--frames', String(FRAMES)],
      { encoding: 'utf8' });
    native.push(msPerFrame(run_.stdout));
  }
  const p = median(page_), n = median(native);
  console.log(`the game's frame, Level2 with ${BALLS} balls, ${FRAMES} frames, headless (median of ${RUNS}):`);
  console.log(`  page ${p.toFixed(3)} ms, native ${n.toFixed(3)} ms: ${(p / n).toFixed(2)}x native`);
  console.log(`  page runs: ${page_.join(', ')}; native runs: ${native.join(', ')}`);
}

(async () => {
  // The bench page needs bench_frame built for the browser (not part of the default build).
  const built = spawnSync('cmake', ['--build', BUILD, '--target', 'bench_frame'],
    { encoding: 'utf8', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
  if (built.status !== 0) throw new Error(`bench_frame for the browser did not build:\n${built.stdout}${built.stderr}`);
  sizes();
  const benchPage = '<!doctype html><meta charset="utf-8"><canvas id="canvas"></canvas>' +
    '<script src="bench_frame.js"></script>';
  const { server, url } = await serve(BUILD, { '/bench/': benchPage });
  const browser = await launch();
  // The page's own files from the page folder, under the root.
  await startUp(browser, `${url}page/`, server);
  await firstSong(browser, `${url}page/`);
  await drawnFrames(browser, `${url}page/`);
  await frames(browser, url);
  await browser.close();
  server.close();
})();
