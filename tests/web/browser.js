// The browser build served on 127.0.0.1 and opened in Debian's headless Chromium (WebGL
// through SwiftShader), for the web test and the web benchmark.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const PAGE = path.resolve(__dirname, '..', '..', 'build-web', 'page');
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Serves a folder of the build (the page by default) on 127.0.0.1; resolves with the server
// and its address. `pages` adds pages of its own by path. server.sent counts the bytes sent.
function serve(root = PAGE, pages = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (pages[name]) {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(pages[name]);
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    server.sent = (server.sent || 0) + body.length;
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// Spoken to through a pipe, not a port: the browser quits when its driver goes, even when the
// driver is killed (the end-to-end harness kills a game it is done with).
async function launch({ width = 1280, height = 720 } = {}) {
  return puppeteer.launch({
    pipe: true,
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`],
    defaultViewport: { width, height, deviceScaleFactor: 1 },
  });
}

// Opens the page with that query and waits until the game is up, in a context of its own (its
// own stored data); the page's errors are kept in page.problems.
// `before` runs in the page ahead of its own scripts.
async function open(browser, url, query = '', before = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  await page.goto(url + (query ? '?' + query : ''));
  await page.waitForFunction('window.pindrelle !== undefined', { timeout: 30000 });
  await page.evaluate(() => window.pindrelle.ready);
  return page;
}

// One protocol command through the page's function; the parsed reply.
async function command(page, line) {
  const text = await page.evaluate((l) => window.pindrelle.command(l), line);
  return text === '' ? null : JSON.parse(text);
}

// A command that must succeed; its reply.
async function ok(page, line) {
  const reply = await command(page, line);
  if (!reply || !reply.ok) throw new Error(`${line}: ${JSON.stringify(reply)}`);
  return reply;
}

module.exports = { serve, launch, open, command, ok, PAGE };
