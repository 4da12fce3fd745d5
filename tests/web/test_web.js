// The browser build in Debian's headless Chromium: the automation protocol through the page's
// command function, Level1 played with real pointer events (the DevTools input), the drawn
// frame against the native headless screenshot, and stored progress across a reload.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { serve, launch, open, command, ok } = require('./browser');

const ROOT = path.resolve(__dirname, '..', '..');
const PLAN = JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'plans', 'Level1.json'), 'utf8'));
const START = `seed=${PLAN.seed}&clock=${PLAN.clock}`;
// The frame compared with the native one: the first shot's ball well on its way.
const COMPARED_AFTER = 90;
// Mean difference per channel (0..255) and share of pixels off by more than a quarter that
// the page's frame may show against the native headless screenshot. The two draw the same
// draw list from the same engine state; what differs is the text rasteriser (stb_truetype
// against FreeType), the native picture's 2× supersampling and rounding at shape edges.
const MAX_MEAN_DIFFERENCE = 4.0;
const MAX_SHARE_FAR_OFF = 0.01;

const tests = [];
function test(name, body) { tests.push({ name, body }); }

async function value(page, line) { return (await ok(page, line)).value; }

// A shot of the plan through the protocol, as the level-plan replay plays it.
async function protocolShot(page, shot) {
  if (shot.wait > 0) await ok(page, `step ${shot.wait}`);
  await ok(page, `pointer down ${shot.touch[0]} ${shot.touch[1]}`);
  await ok(page, 'step 1');
  await ok(page, `pointer move ${shot.to[0]} ${shot.to[1]}`);
  await ok(page, `step ${shot.hold - 1}`);
  await ok(page, 'pointer up');
  await ok(page, 'step 1');
}

// The same shot with the DevTools mouse: pressed, dragged and released over the canvas.
async function mouseShot(page, shot) {
  if (shot.wait > 0) await ok(page, `step ${shot.wait}`);
  const at = (p) => page.evaluate((x, y) => window.pindrelle.worldToScreen(x, y), p[0], p[1]);
  const touch = await at(shot.touch);
  await page.mouse.move(touch[0], touch[1]);
  await page.mouse.down();
  await ok(page, 'step 1');
  const to = await at(shot.to);
  await page.mouse.move(to[0], to[1]);
  await ok(page, `step ${shot.hold - 1}`);
  await page.mouse.up();
  await ok(page, 'step 1');
}

async function startLevel1(page) {
  await ok(page, 'load Level1');
  await ok(page, 'set object Tutorial active false');  // the plan proves the bare canvas
}

// The native game, headless, through the same commands; its screenshot's bytes.
function nativeScreenshot(commands) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pindrelle-web-'));
  const shot = path.join(folder, 'native.png');
  const script = commands.concat([`screenshot ${shot}`, 'quit']).join('\n') + '\n';
  const run = spawnSync(path.join(ROOT, 'build', 'pindrelle'),
    ['--headless', '--seed', String(PLAN.seed), '--clock', PLAN.clock, '--data', folder, '--size', '1280x720'],
    { input: script, encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  for (const line of run.stdout.trim().split('\n')) assert.ok(JSON.parse(line).ok, line);
  const bytes = fs.readFileSync(shot);
  fs.rmSync(folder, { recursive: true, force: true });
  return bytes;
}

// Mean channel difference and share of far-off pixels of two PNGs of one size, decoded by the page.
function compareInPage(page, a, b) {
  return page.evaluate(async (pa, pb) => {
    async function pixels(base64) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    }
    const [x, y] = [await pixels(pa), await pixels(pb)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let sum = 0, far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) far += 1;
    }
    const count = x.data.length / 4;
    return { mean: sum / (count * 3), far: far / count };
  }, a.toString('base64'), b.toString('base64'));
}

test('boots headless to the menu and answers the protocol as --headless does', async ({ browser, url }) => {
  const page = await open(browser, url, 'headless&seed=7');
  await ok(page, 'load Menu');
  assert.strictEqual((await value(page, 'get scene')).name, 'Menu');
  assert.ok((await ok(page, 'step 60')).frame >= 60);
  assert.strictEqual(await value(page, 'get static LevelScore.score'), 0);
  const bad = await command(page, 'no-such-command');
  assert.strictEqual(bad.ok, false);
  assert.match(bad.error, /unknown command 'no-such-command'/);
  const badNumber = await command(page, 'step many');
  assert.strictEqual(badNumber.ok, false);
  await ok(page, 'pref set int WebCheck 41');
  assert.strictEqual(await value(page, 'pref get WebCheck'), 41);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test("Level1's stored plan wins through the page's command function", async ({ browser, url }) => {
  const page = await open(browser, url, `headless&${START}`);
  await startLevel1(page);
  for (const shot of PLAN.shots) await protocolShot(page, shot);
  await ok(page, `step ${PLAN.settle}`);
  assert.strictEqual(await value(page, 'get field GameController PlayerStats.haveWon'), true);
  assert.strictEqual(await value(page, 'get static LevelScore.score'), PLAN.score);
  await page.close();
});

test('Level1 played with the mouse is drawn as natively, wins, and a reload or a new tab keeps the progress',
  async ({ browser, url }) => {
    const page = await open(browser, url, `hold&${START}`);
    await startLevel1(page);
    const [first, ...rest] = PLAN.shots;
    await mouseShot(page, first);
    await ok(page, `step ${COMPARED_AFTER}`);
    const score = await value(page, 'get static LevelScore.score');
    assert.ok(score > 0, 'the first shot painted nothing');
    const shown = (await value(page, 'get object HUD/TopBar/Score')).text;
    assert.match(shown, new RegExp(`^SCORE: ${score} / `));

    await ok(page, 'screenshot /data/page.png');
    const drawn = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/data/page.png'))));
    const native = nativeScreenshot(['load Level1', 'set object Tutorial active false',
      `step ${first.wait}`, `pointer down ${first.touch[0]} ${first.touch[1]}`, 'step 1',
      `pointer move ${first.to[0]} ${first.to[1]}`, `step ${first.hold - 1}`, 'pointer up', 'step 1',
      `step ${COMPARED_AFTER}`]);
    const difference = await compareInPage(page, drawn, native);
    const keep = process.env.PINDRELLE_WEB_SHOTS;  // a folder to look at both frames in
    if (keep) {
      fs.writeFileSync(path.join(keep, 'page.png'), drawn);
      fs.writeFileSync(path.join(keep, 'native.png'), native);
    }
    console.log(`     frame against native: mean difference ${difference.mean.toFixed(2)}, ` +
      `${(100 * difference.far).toFixed(2)}% of pixels far off`);
    assert.ok(difference.mean <= MAX_MEAN_DIFFERENCE && difference.far <= MAX_SHARE_FAR_OFF,
      JSON.stringify(difference));

    // The frames stepped for the comparison belong to the second shot's wait.
    rest[0] = { ...rest[0], wait: rest[0].wait - COMPARED_AFTER };
    assert.ok(rest[0].wait >= 0);
    for (const shot of rest) await mouseShot(page, shot);
    await ok(page, `step ${PLAN.settle}`);
    assert.strictEqual(await value(page, 'get field GameController PlayerStats.haveWon'), true);
    await ok(page, 'step 120');  // the won panel settles the level: money, high score, the next level
    const stored = await value(page, 'prefs');
    const stat = (key) => stored[key] && stored[key].value;
    assert.ok(stat('PlayerCurrentMoney') > 0, JSON.stringify(stored));
    assert.strictEqual(stat('Level1HS'), PLAN.score, JSON.stringify(stored));
    assert.strictEqual(stat('Level2Lock'), 1, JSON.stringify(stored));  // Level2 unlocked
    await page.evaluate(() => window.pindrelle.synced());

    await page.reload();
    await page.waitForFunction('window.pindrelle !== undefined');
    await page.evaluate(() => window.pindrelle.ready);
    assert.deepStrictEqual(await value(page, 'prefs'), stored);
    assert.deepStrictEqual(page.problems, []);
    // The tab closed and the page opened again in a new one.
    const context = page.browserContext();
    await page.close();
    const again = await context.newPage();
    await again.goto(`${url}?hold&${START}`);
    await again.waitForFunction('window.pindrelle !== undefined');
    await again.evaluate(() => window.pindrelle.ready);
    assert.deepStrictEqual(await value(again, 'prefs'), stored);
    await again.close();
  });

test('a browser that refuses to store data gets the "progress cannot be saved" message, and play goes on',
  async ({ browser, url }) => {
    const refuse = () => {
      indexedDB.open = () => { throw new DOMException('storage is off in this window', 'SecurityError'); };
    };
    const page = await open(browser, url, `headless&${START}`, refuse);
    await startLevel1(page);
    await ok(page, 'pref set int PlayerCurrentMoney 12');
    await ok(page, 'step 10');
    const notices = (await value(page, 'events')).filter((e) => e.kind === 'message');
    assert.strictEqual(notices.length, 1, JSON.stringify(notices));
    assert.match(notices[0].text, /^progress cannot be saved: the browser refuses to store data/);
    assert.strictEqual(await value(page, 'pref get PlayerCurrentMoney'), 12);  // kept for this visit
    await page.close();
  });

test('sound starts at the first touch, with the song that was due', async ({ browser, url }) => {
  const page = await open(browser, url, START);
  await ok(page, 'load Menu');  // the menu's song is due from here on
  await page.waitForFunction(() => window.pindrelle.frameTimes.length > 30);
  assert.strictEqual(await page.evaluate(() => window.pindrelle.soundingVoices()), 0);
  await page.mouse.click(5, 5);  // a touch in a corner of the menu, clear of every button
  await page.waitForFunction(() => window.pindrelle.soundingVoices() > 0, { timeout: 5000 });
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('a saved painting is offered as a download, stays in the gallery after a reload, and is deleted from it', async ({ browser, url }) => {
  const page = await open(browser, url, `headless&${START}`);
  await startLevel1(page);
  for (const shot of PLAN.shots) await protocolShot(page, shot);
  await ok(page, `step ${PLAN.settle}`);
  await ok(page, 'wait 4');  // the won panel is up
  await ok(page, 'click Panels/GameWon/Toolbar/PaintingButton');
  await ok(page, 'wait 0.5');
  await ok(page, 'click Panels/GameWon/Toolbar/SavePaintingButton');
  await ok(page, 'step 2');
  assert.strictEqual((await value(page, 'get object "Panels/GameWon/Toolbar/SaveNote"')).text, 'Saved in your gallery');
  const offered = await page.evaluate(async () => {
    const link = document.getElementById('pindrelle-download');
    if (!link) return null;
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    const size = new DataView(bytes.buffer);
    return { name: link.download, head: Array.from(bytes.slice(1, 4)), width: size.getUint32(16), height: size.getUint32(20) };
  });
  assert.ok(offered, 'no download offered');
  assert.match(offered.name, /^Level1_2026-06-01_12-00-\d\d\.png$/);
  assert.deepStrictEqual(offered.head, [0x50, 0x4e, 0x47]);  // "PNG"
  assert.deepStrictEqual([offered.width, offered.height], [1920, 1080]);
  await page.evaluate(() => window.pindrelle.synced());

  await page.reload();
  await page.waitForFunction('window.pindrelle !== undefined');
  await page.evaluate(() => window.pindrelle.ready);
  await ok(page, 'load Menu');
  await ok(page, 'wait 3');
  await ok(page, 'click CrossPromotion/Frame/Panel/Card/CloseButton');
  await ok(page, 'step 2');
  await ok(page, 'click Canvas/GalleryButton');
  await ok(page, 'step 2');
  const gallery = 'Canvas/GalleryPanel';
  const thumbnails = async () => (await value(page, 'find component GalleryThumbnail')).filter((p) => p.startsWith(gallery));
  const shown = await thumbnails();
  assert.strictEqual(shown.length, 1, JSON.stringify(shown));

  // Opened large and deleted after confirming: gone from the browser's storage too.
  await ok(page, `click "${shown[0]}"`);
  await ok(page, 'step 2');
  await ok(page, `click ${gallery}/Large/DeleteButton`);
  await ok(page, 'step 2');
  await ok(page, `click ${gallery}/Large/Confirm/DeleteButton`);
  await ok(page, 'step 2');
  assert.deepStrictEqual(await thumbnails(), []);
  await page.evaluate(() => window.pindrelle.synced());
  await page.reload();
  await page.waitForFunction('window.pindrelle !== undefined');
  await page.evaluate(() => window.pindrelle.ready);
  assert.deepStrictEqual(await page.evaluate(() => FS.readdir('/data/paintings').filter((f) => f.endsWith('.png'))), []);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('Escape and the browser\'s back are the back key; the canvas follows the page\'s size', async ({ browser, url }) => {
  const page = await open(browser, url, `hold&${START}`);
  await startLevel1(page);
  await ok(page, 'step 120');
  // The pause panel: the game frozen, the panel on its way in (it rests off screen at x 2000).
  const paused = async () => (await value(page, 'get scene')).timeScale === 0 &&
    (await value(page, 'get object Panels/GamePaused')).localPosition[0] < 2000;
  await page.keyboard.press('Escape');
  await ok(page, 'step 2');
  assert.ok(await paused(), 'Escape did not open the pause panel');
  await page.keyboard.press('Escape');
  await ok(page, 'step 30');
  assert.ok(!(await paused()), 'Escape did not close the pause panel');
  await page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('popstate', () => setTimeout(resolve, 0), { once: true });
    history.back();
  }));
  await ok(page, 'step 2');
  assert.ok(await paused(), "the browser's back did not open the pause panel");

  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await ok(page, 'step 1');
  assert.deepStrictEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [800, 600]);
  const shown = await page.evaluate(() => window.pindrelle.worldToScreen(0, 0));
  assert.ok(Math.abs(shown[0] - 400) < 1 && Math.abs(shown[1] - 300) < 60, JSON.stringify(shown));
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('a touch is the finger as the mouse is, and a second finger is ignored until the first lifts',
  async ({ browser, url }) => {
    const page = await open(browser, url, `hold&${START}`);
    await page.evaluate(() => {
      window.fingers = [];
      // The export itself: the first call of Emscripten's stub would put it back in place of ours.
      const pass = Module.asm.pindrelle_pointer;
      Module._pindrelle_pointer = (kind, x, y) => { window.fingers.push([kind, Math.round(x), Math.round(y)]); pass(kind, x, y); };
    });
    const touch = await page.createCDPSession();
    const send = (type, points) => touch.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const a = { x: 100, y: 100, id: 1 }, b = { x: 600, y: 400, id: 2 };
    await send('touchStart', [a]);
    await send('touchStart', [a, b]);  // a second finger comes down
    await send('touchMove', [{ ...a, x: 120 }, { ...b, x: 700 }]);
    await send('touchEnd', []);  // both lift
    await send('touchStart', [b]);  // now another finger is the finger
    await send('touchEnd', []);
    await page.waitForFunction(() => window.fingers.length >= 5, { timeout: 2000 }).catch(() => {});
    const seen = await page.evaluate(() => window.fingers);
    assert.deepStrictEqual(seen.map(([kind, x]) => [kind, kind === 2 ? 0 : x]),
      [[0, 100], [1, 120], [2, 0], [0, 600], [2, 0]], JSON.stringify(seen));
    await page.close();
  });

// Level1's anchored HUD as the native headless game lays it out on a screen of that size
// and safe inset: each element's bounds.
const LAID_OUT = ['HUD/TopBar', 'HUD/PauseButton', 'HUD/AdFree'];
function nativeLayout(size, inset) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pindrelle-web-'));
  const script = ['load Level1', 'wait 2'].concat(LAID_OUT.map((p) => `get object ${p}`), ['quit']).join('\n') + '\n';
  const run = spawnSync(path.join(ROOT, 'build', 'pindrelle'),
    ['--headless', '--data', folder, '--size', size, '--safe-inset', inset], { input: script, encoding: 'utf8' });
  fs.rmSync(folder, { recursive: true, force: true });
  assert.strictEqual(run.status, 0, run.stderr);
  return run.stdout.trim().split('\n').slice(-LAID_OUT.length).map((line) => JSON.parse(line).value.bounds);
}

async function pageLayout(page) {
  const bounds = [];
  for (const p of LAID_OUT) bounds.push((await value(page, `get object ${p}`)).bounds);
  return bounds;
}

function assertSameLayout(got, want, what) {
  const close = got.every((box, i) => box.every((v, j) => Math.abs(v - want[i][j]) < 0.5));
  assert.ok(close, `${what}: ${JSON.stringify(got)} is not ${JSON.stringify(want)}`);
}

test("the page's safe area, from its env(safe-area-inset-*) or the address, lays the HUD out as natively",
  async ({ browser, url }) => {
    const notched = nativeLayout('1280x720', '0,60,90,0');
    const plain = nativeLayout('1280x720', '0,0,0,0');
    assert.notDeepStrictEqual(notched, plain, 'the inset moves the HUD');
    // The address's `safe-inset` (CSS pixels, as --safe-inset takes them).
    let page = await open(browser, url, `hold&${START}&safe-inset=0,60,90,0`);
    await ok(page, 'load Level1');
    await ok(page, 'wait 2');
    assertSameLayout(await pageLayout(page), notched, 'safe-inset in the address');
    await page.close();
    // The page's own: Chromium headless has no notch, so the probe's padding stands in for one.
    page = await open(browser, url, `hold&${START}`);
    assert.deepStrictEqual(await page.evaluate(() => window.pindrelle.safeInset()), [0, 0, 0, 0]);
    await ok(page, 'load Level1');
    await ok(page, 'wait 2');
    assertSameLayout(await pageLayout(page), plain, 'no inset');
    await page.evaluate(() => {
      document.getElementById('pindrelle-safe-area').style.padding = '60px 90px 0px 0px';
      window.dispatchEvent(new Event('resize'));
    });
    assert.deepStrictEqual(await page.evaluate(() => window.pindrelle.safeInset()), [0, 60, 90, 0]);
    await ok(page, 'step 2');
    assertSameLayout(await pageLayout(page), notched, "the page's inset");
    // Twice the pixel density: the same CSS inset is twice the canvas pixels, the same layout.
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 2 });
    await ok(page, 'step 2');
    assert.deepStrictEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [2560, 1440]);
    assertSameLayout(await pageLayout(page), notched, "the page's inset at 2× density");
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  });

test("the menu's quit ends the game in the page, which says how to come back", async ({ browser, url }) => {
  const page = await open(browser, url, `hold&${START}`);
  await ok(page, 'load Menu');
  await ok(page, 'wait 3');  // the curtain lets input through
  await ok(page, 'click CrossPromotion/Frame/Panel/Card/CloseButton');  // every arrival shows it first
  await ok(page, 'step 2');
  for (let press = 0; press < 2; press++) {  // the second within 1.5 s quits
    await page.keyboard.press('Escape');
    await ok(page, 'step 2');
  }
  await page.waitForSelector('.pindrelle-error', { timeout: 5000 });
  const shown = await page.$eval('.pindrelle-error', (e) => e.textContent);
  assert.match(shown, /Reload the page to play again/);
  await page.close();
});

(async () => {
  const { server, url } = await serve();
  const browser = await launch();
  let failed = 0;
  for (const { name, body } of tests) {
    const started = Date.now();
    try {
      await body({ browser, url });
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (e) {
      failed += 1;
      console.log(`FAIL ${name}\n  ${e.stack || e}`);
    }
  }
  await browser.close();
  server.close();
  console.log(`web: ${tests.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
