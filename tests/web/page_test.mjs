// The page in headless Chromium as a phone (412 x 915 CSS pixels, pixel ratio 2.625, touches):
// it starts and draws, plays level 1 by touches, keeps the progress over a reload, hides and comes
// back, switches to the dark theme by touches, and plays level 2 again with the network off (from
// the service worker's copy). Exits 1 when a check fails.
//
//   node tests/web/page_test.mjs SITE_DIR [--screenshots DIR]
//
// With --screenshots, the menu and a level in both themes are written there as PNG.

import {mkdirSync} from 'node:fs';
import {join, resolve} from 'node:path';

import {startServer} from '../../web/serve.mjs';
import {launch, phonePage, playUntil, probe, sleep, touchButton, waitFor} from './driver.mjs';

const args = process.argv.slice(2);
const site = args[0];
const shotsAt = args.indexOf('--screenshots');
const shots = shotsAt >= 0 ? resolve(args[shotsAt + 1]) : '';
if (!site) {
  console.error('usage: node tests/web/page_test.mjs SITE_DIR [--screenshots DIR]');
  process.exit(2);
}
if (shots) mkdirSync(shots, {recursive: true});

const lines = [];
const log = (line) => lines.push(line);
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
}

async function shot(page, name) {
  if (!shots) return;
  await sleep(700);  // the screen's own animation settles
  // The menu's title tile comes and goes: it is shown at its full size.
  await waitFor(page, () => {
    const m = window.lumiq.module;
    const p = JSON.parse(m.UTF8ToString(m._lumiq_probe(0)));
    return p.scene !== 'MainScene' || p.titleTileShown;
  }, 'the title tile', 10000);
  await page.screenshot({path: join(shots, name)});
  console.log(`     screenshot ${name}`);
}

async function started(page) {
  await waitFor(page, () => window.lumiq && (window.lumiq.error || (window.lumiq.started && window.lumiq.firstFrameAt)),
                'the first frame', 30000);
  return page.evaluate(() => window.lumiq.error);
}

const {server, url} = await startServer(site, 0);
const {browser, close} = await launch();
let page;
try {
  page = await phonePage(browser, log);
  await page.goto(url);
  const error = await started(page);
  check(!error, 'the page starts and draws a frame', error);
  await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller, 'the service worker', 30000);
  check(true, 'the service worker keeps a copy of the game');

  await waitFor(page, () => {
    const m = window.lumiq.module;
    const p = JSON.parse(m.UTF8ToString(m._lumiq_probe(0)));
    return p.scene === 'MainScene' && p.next;
  }, 'the main menu', 30000);
  await shot(page, 'web-menu-light.png');

  // Level 1, by touches: Start, then the tiles a player would take.
  await playUntil(page, (p) => p.scene === 'PlayScene' && p.next && p.next.what.startsWith('tile'), 'the board');
  await shot(page, 'web-level-light.png');
  const touches = await playUntil(page, (p) => p.clearShown, 'level 1 cleared');
  let p = await probe(page);
  check(p.savedLevel === 1, 'level 1 is cleared by touches', `${touches} touches, saved level ${p.savedLevel}`);

  // Progress is kept in the browser's storage: a reload finds it.
  await page.evaluate(() => window.lumiq.module.lumiqDataFolder.whenDurable());
  await page.reload();
  await started(page);
  p = await waitFor(page, () => {
    const m = window.lumiq.module;
    const q = JSON.parse(m.UTF8ToString(m._lumiq_probe(0)));
    return q.scene === 'MainScene' && q.next ? q : null;
  }, 'the main menu after the reload', 30000);
  check(p.savedLevel === 1 && p.selectedLevel === 2, 'the progress is kept over a reload',
        `saved ${p.savedLevel}, selected ${p.selectedLevel}`);

  // The browser's storage holds what the folder holds: no temporaries, no snapshot of the level
  // that was cleared (deleted with it). A change it cannot take is logged and taken on a retry.
  const kept = await page.evaluate(async () => {
    const m = window.lumiq.module;
    const folder = m.FS.readdir('/data').filter((n) => n !== '.' && n !== '..').sort();
    const stored = () => new Promise((done, fail) => {
      const open = indexedDB.open('lumiq');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const r = open.result.transaction('files').objectStore('files').getAllKeys();
        r.onsuccess = () => { open.result.close(); done(r.result.sort()); };
      };
    });
    const before = await stored();
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
    m.FS.writeFile('/data/probe.txt', 'kept');
    m.lumiqDataFolder.sync();
    IDBObjectStore.prototype.put = put;
    const refused = !(await stored()).includes('probe.txt');
    await new Promise((r) => setTimeout(r, 2300));
    await m.lumiqDataFolder.whenDurable();
    const retried = (await stored()).includes('probe.txt');
    m.FS.unlink('/data/probe.txt');
    await m.lumiqDataFolder.whenDurable();
    const deleted = !(await stored()).includes('probe.txt');
    const logged = window.lumiq.log.some((l) => l.includes("'probe.txt' could not be kept in the browser's storage"));
    return {folder, before, refused, retried, deleted, logged};
  });
  check(JSON.stringify(kept.before) === JSON.stringify(kept.folder) && !kept.folder.includes('saveinfo.json') &&
        !kept.folder.some((n) => n.includes('.tmp-')),
        'the browser keeps the data folder as it is', `folder ${kept.folder.join(' ')}; kept ${kept.before.join(' ')}`);
  check(kept.refused && kept.logged && kept.retried && kept.deleted,
        'a change the browser refuses is logged, kept on a retry, and a deletion reaches it',
        JSON.stringify({refused: kept.refused, logged: kept.logged, retried: kept.retried, deleted: kept.deleted}));

  // A hidden page draws nothing, and goes on where it was when it shows again.
  const hidden = await page.evaluate(async () => {
    const set = (value) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => value});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (value ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    };
    const wait = (ms) => new Promise((r) => setTimeout(r, ms));
    set(true);
    await wait(100);
    const before = window.lumiq.frames;
    await wait(1000);
    const whileHidden = window.lumiq.frames - before;
    set(false);
    await wait(500);
    return {whileHidden, after: window.lumiq.frames - before - whileHidden};
  });
  check(hidden.whileHidden === 0 && hidden.after > 0, 'a hidden page draws no frames and comes back',
        `${hidden.whileHidden} frames hidden, ${hidden.after} after`);

  // The dark theme, by touches in the options.
  await touchButton(page, 'Options');
  await waitFor(page, () => {
    const m = window.lumiq.module;
    return JSON.parse(m.UTF8ToString(m._lumiq_probe(0))).optionsOpen;
  }, 'the options', 10000);
  await sleep(600);
  await touchButton(page, 'Dark');
  await sleep(400);
  await touchButton(page, 'Close');
  await waitFor(page, () => {
    const m = window.lumiq.module;
    return !JSON.parse(m.UTF8ToString(m._lumiq_probe(0))).optionsOpen;
  }, 'the options to close', 10000);
  await shot(page, 'web-menu-dark.png');

  // Offline: the service worker's copy starts the game, which plays level 2.
  await page.evaluate(() => window.lumiq.module.lumiqDataFolder.whenDurable());
  await page.setOfflineMode(true);
  await page.reload();
  const offlineError = await started(page);
  check(!offlineError, 'the page starts offline', offlineError);
  await playUntil(page, (q) => q.scene === 'PlayScene' && q.next && q.next.what.startsWith('tile'), 'the board offline');
  await shot(page, 'web-level-dark.png');
  await playUntil(page, (q) => q.clearShown, 'level 2 cleared offline');
  p = await probe(page);
  check(p.savedLevel === 2, 'level 2 is played and cleared offline', `saved level ${p.savedLevel}`);

  // Every sound decodes in the browser, and the music holds a whole turn after its run-in.
  const sounds = await page.evaluate(async () => {
    const m = window.lumiq.module;
    const manifest = JSON.parse(new TextDecoder().decode(m.FS.readFile('/game/Sounds/sounds.json')));
    const ctx = new OfflineAudioContext(1, 1, 44100);
    const bad = [];
    for (const [name, entry] of Object.entries(manifest)) {
      try {
        const bytes = m.FS.readFile('/game/Sounds/' + entry.file);
        const buffer = await ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
        const have = buffer.length * entry.rate / buffer.sampleRate;
        if (have < entry.lead + entry.samples) bad.push(`${name}: ${have} samples`);
      } catch (e) {
        bad.push(`${name}: ${e}`);
      }
    }
    return {count: Object.keys(manifest).length, bad};
  });
  check(sounds.count > 0 && sounds.bad.length === 0, 'every sound decodes whole', `${sounds.count} sounds; ${sounds.bad.join(', ')}`);

  const crashes = lines.filter((l) => /page error|Aborted|exception|RuntimeError|cannot decode|Graphics: cannot/i.test(l));
  check(crashes.length === 0, 'no script errors', crashes.slice(0, 3).join(' | '));
} catch (e) {
  check(false, 'the page test ran to its end', e.message);
  console.log(lines.slice(-40).join('\n'));
} finally {
  await close();
  server.close();
}
console.log(`web page: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
