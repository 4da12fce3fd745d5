#!/usr/bin/env node
// `pindrelle --headless` played by the browser build: the same arguments and the same
// command lines on standard input, each answered by the page's pindrelle.command in headless
// Chromium. The end-to-end tests run against it as against the native binary:
//   python3 tests/e2e/test_level1.py tests/web/pindrelle-web.js
// The page's content is the game's own (preloaded with it), so --content may only name that
// folder; --data is the page's own browser storage, fresh for each run.
'use strict';
const path = require('path');
const readline = require('readline');
const { serve, launch, open } = require('./browser');

const GAME_CONTENT = path.resolve(__dirname, '..', '..', 'content');

function query(args) {
  const parts = [];
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--data') { i++; continue; }
    if (arg === '--content') {
      if (path.resolve(args[i + 1] || '') !== GAME_CONTENT) {
        throw new Error(`the browser build holds only the game's own content, not ${args[i + 1]}`);
      }
      i++;
      continue;
    }
    if (!arg.startsWith('--')) throw new Error(`unexpected argument ${arg}`);
    const next = args[i + 1];
    const takes = next !== undefined && !next.startsWith('--');
    parts.push(encodeURIComponent(arg.slice(2)) + (takes ? '=' + encodeURIComponent(next) : ''));
    if (takes) i++;
  }
  return parts.join('&');
}

(async () => {
  let q;
  try {
    q = query(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`pindrelle-web: ${e.message}\n`);
    process.exit(2);
  }
  const { server, url } = await serve();
  const browser = await launch();
  const page = await open(browser, url, q);
  page.on('console', (m) => process.stderr.write(m.text() + '\n'));
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const reply = await page.evaluate((l) => window.pindrelle.command(l), line);
    if (line.trim() === 'quit') break;
    if (reply !== '') process.stdout.write(reply + '\n');
  }
  await browser.close();
  server.close();
  process.exit(0);
})();
