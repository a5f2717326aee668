// The page's budgets, measured in headless Chromium as a phone (412 x 915 CSS pixels, pixel
// ratio 2.625) against the local static server (web/serve.mjs, brotli as a host would send it):
//
//   first visit   bytes the server sent, compressed, from opening the page in a fresh profile
//                 until the service worker has its copy and the network is quiet
//   first frame   page open (navigation start) to the first frame drawn, first visits in fresh
//                 profiles: median of RUNS
//   frame script  the game's script time per frame (World::Step, which draws) while a player
//                 takes tiles on the largest level: median and largest frame
//   idle          frames drawn in 10 s on the largest level with nothing touched, and the page's
//                 main-thread busy share over that time
//
//   node bench/web/page_bench.mjs SITE_DIR [--runs N] [--level N] [--json FILE]
//
// Prints one line per figure; --json writes them for tools/bench.sh.

import {writeFileSync} from 'node:fs';
import {resolve} from 'node:path';

import {startServer} from '../../web/serve.mjs';
import {launch, phonePage, playUntil, probe, sleep, waitFor} from '../../tests/web/driver.mjs';

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const runs = Number(option('--runs', 7));
const largest = Number(option('--level', 114));
const jsonOut = option('--json', '');
if (!site) {
  console.error('usage: node bench/web/page_bench.mjs SITE_DIR [--runs N] [--level N] [--json FILE]');
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

const started = (page) => waitFor(page, () => window.lumiq && window.lumiq.started && window.lumiq.firstFrameAt,
                                  'the first frame', 60000);
const mainMenu = (page) => waitFor(page, () => {
  const m = window.lumiq.module;
  const p = JSON.parse(m.UTF8ToString(m._lumiq_probe(0)));
  return p.scene === 'MainScene' && p.next;
}, 'the main menu', 60000);

const {server, stats, url} = await startServer(site, 0);
const {browser, close} = await launch();
const results = {};
try {
  // First visits, each in a fresh profile (no cache, no service worker, no saved data).
  const firstFrames = [], visitBytes = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    const before = stats.bytesSent;
    await page.goto(url);
    await started(page);
    firstFrames.push(await page.evaluate(() => window.lumiq.firstFrameAt));
    await waitFor(page, () => navigator.serviceWorker.controller, 'the service worker', 60000);
    let last = -1;
    while (last !== stats.bytesSent) {  // quiet for a second
      last = stats.bytesSent;
      await sleep(1000);
    }
    visitBytes.push(stats.bytesSent - before);
    await context.close();
  }
  results.firstVisitBytes = median(visitBytes);
  results.firstFrameMs = median(firstFrames);
  results.firstFrameSpreadMs = [Math.min(...firstFrames), Math.max(...firstFrames)];
  console.log(`first visit: ${(results.firstVisitBytes / 1e6).toFixed(2)} MB compressed (median of ${runs}; budget 3 MB)`);
  console.log(`first frame: ${results.firstFrameMs.toFixed(0)} ms median of ${runs} first visits ` +
              `(${firstFrames.map((x) => x.toFixed(0)).join(', ')}; budget 1500 ms)`);

  // The largest level: the saved level is set in the data folder, kept, and the page reloaded.
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(url);
  await started(page);
  await mainMenu(page);
  await page.evaluate(async (level) => {
    const m = window.lumiq.module;
    m.FS.writeFile('/data/prefs.json', JSON.stringify({SAVED_LEVEL: level - 1}) + '\n');
    await m.lumiqDataFolder.whenDurable();
  }, largest);
  await page.reload();
  await started(page);
  await mainMenu(page);
  await playUntil(page, (p) => p.scene === 'PlayScene' && p.next && p.next.what.startsWith('tile'), 'the board',
                  60000, false);
  const level = (await probe(page, false)).selectedLevel;

  // Idle: the board is in place and nothing is touched.
  await sleep(1500);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const framesBefore = await page.evaluate(() => window.lumiq.frames);
  const busyBefore = await metric('TaskDuration');
  await sleep(10000);
  results.idleFramesPer10s = (await page.evaluate(() => window.lumiq.frames)) - framesBefore;
  results.idleBusyPercent = ((await metric('TaskDuration')) - busyBefore) / 10 * 100;
  console.log(`idle: ${results.idleFramesPer10s} frames drawn in 10 s, main thread busy ` +
              `${results.idleBusyPercent.toFixed(1)} % (budget: no frames, or at most 1 %)`);

  // Playing: tiles taken one after another as a casual player would, for 60 s or to the end.
  const firstPlayed = await page.evaluate(() => window.lumiq.scriptMs.length);
  const playStart = Date.now();
  await playUntil(page, (p) => Date.now() - playStart > 60000 || p.clearShown || p.gameOver || p.dialog,
                  'the end of the measured play', 90000, false);
  const frames = await page.evaluate((from) => window.lumiq.scriptMs.slice(from), firstPlayed);
  results.level = level;
  results.playFrames = frames.length;
  results.frameScriptMedianMs = median(frames);
  results.frameScriptP99Ms = quantile(frames, 0.99);
  results.frameScriptMaxMs = Math.max(...frames);
  results.framesOver16_7ms = frames.filter((x) => x > 16.7).length;
  console.log(`frame script on level ${level}: median ${results.frameScriptMedianMs.toFixed(2)} ms, ` +
              `99th percentile ${results.frameScriptP99Ms.toFixed(2)} ms, largest ${results.frameScriptMaxMs.toFixed(2)} ms, ` +
              `${results.framesOver16_7ms} of ${frames.length} frames over 16.7 ms (budget: median 2 ms, none over 16.7)`);
  await context.close();
} finally {
  await close();
  server.close();
}
if (jsonOut) writeFileSync(resolve(jsonOut), JSON.stringify(results, null, 1) + '\n');
