// Drives the Lumiq page in the system's headless Chromium (never a browser of puppeteer's own),
// as a phone: 412 x 915 CSS pixels at a device pixel ratio of 2.625, touch input, a phone's user
// agent. Shared by the page test (tests/web/page_test.mjs) and the page benchmark (bench/web).

import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

export const PHONE = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                    'Chrome/124.0.0.0 Mobile Safari/537.36';

// Chromium from the setting LUMIQ_CHROMIUM, else the first on PATH.
export function findChromium() {
  if (process.env.LUMIQ_CHROMIUM) return process.env.LUMIQ_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no Chromium found: install Debian\'s chromium (tools/web.sh does) or set LUMIQ_CHROMIUM');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'lumiq-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                // The page's server is on the loopback address: never through a proxy.
                '--no-proxy-server',
                // The page's WebGL runs on the CPU here (there is no GPU).
                '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                // Sound starts without a real touch of a person.
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox cannot start for root; the project's users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const executablePath = findChromium();
  if (!existsSync(executablePath)) throw new Error(`no Chromium at ${executablePath}`);
  const browser = await puppeteer.launch({executablePath, headless: true, args, defaultViewport: null,
                                          protocolTimeout: 120000});
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// A new page in the phone's shape; the page's console goes to `log`.
export async function phonePage(browser, log = () => {}) {
  const page = await browser.newPage();
  await page.setUserAgent(PHONE_AGENT);
  await page.setViewport(PHONE);
  page.on('console', (m) => log(`console: ${m.text()}`));
  page.on('pageerror', (e) => log(`page error: ${e.message}`));
  return page;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `fn` (run in the page) returns something truthy; its value.
export async function waitFor(page, fn, what, timeoutMs = 30000, ...args) {
  const started = Date.now();
  for (;;) {
    const value = await page.evaluate(fn, ...args).catch(() => null);
    if (value) return value;
    if (Date.now() - started > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// The game's view of itself (web/Probe.cpp).
// lookAhead: the next tile from a line that clears the board (small boards), else rules of thumb.
export async function probe(page, lookAhead = true) {
  return page.evaluate((ahead) => {
    const m = window.lumiq && window.lumiq.module;
    return m && window.lumiq.started ? JSON.parse(m.UTF8ToString(m._lumiq_probe(ahead ? 1 : 0))) : null;
  }, lookAhead);
}

// A touch at a point of the canvas given in device pixels (the probe's units).
export async function touch(page, point) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('game').getBoundingClientRect();
    return {left: r.left, top: r.top};
  });
  await page.touchscreen.tap(box.left + point.x / PHONE.deviceScaleFactor, box.top + point.y / PHONE.deviceScaleFactor);
}

export async function touchButton(page, name) {
  const p = await probe(page);
  const b = p && p.buttons.find((x) => x.name === name);
  if (!b) throw new Error(`no button "${name}" on screen (${p ? p.scene : 'no game'})`);
  await touch(page, {x: b.x + b.w / 2, y: b.y + b.h / 2});
}

// Plays by touches what the probe suggests until `done(probe)` holds; the number of touches.
export async function playUntil(page, done, what, timeoutMs = 180000, lookAhead = true) {
  const started = Date.now();
  let touches = 0;
  for (;;) {
    const p = await probe(page, lookAhead);
    if (p && done(p)) return touches;
    if (Date.now() - started > timeoutMs) throw new Error(`timed out playing until ${what} (${JSON.stringify(p)})`);
    if (p && p.next) {
      await touch(page, p.next);
      touches++;
      // The tray settles 0.2 s after a take; a screen animates in about as long.
      await sleep(p.next.what.startsWith('tile') ? 350 : 800);
    } else {
      await sleep(150);
    }
  }
}
