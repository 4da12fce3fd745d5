// The browser build in Debian's headless Chromium: the automation protocol through the page.
'use strict';
const assert = require('assert');
const { serve, launch, open, command, ok } = require('./browser');

const tests = [];
function test(name, body) { tests.push({ name, body }); }

test('boots headless to the menu and answers the protocol', async ({ browser, url }) => {
  const page = await open(browser, url, 'headless&seed=7');
  await ok(page, 'load Menu');
  assert.strictEqual((await ok(page, 'get scene')).value.name, 'Menu');
  const stepped = await ok(page, 'step 60');
  assert.ok(stepped.frame >= 60, JSON.stringify(stepped));
  const score = (await ok(page, 'get static LevelScore.score')).value;
  assert.strictEqual(score, 0);
  const bad = await command(page, 'no-such-command');
  assert.strictEqual(bad.ok, false);
  assert.match(bad.error, /unknown command/);
  assert.deepStrictEqual(page.problems, []);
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
  console.log(`${tests.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
