// The browser build's figures (make bench-web), each beside its target; a
// benchmark, so nothing here fails on a figure:
//   - bytes on the wire of a first visit (a cold cache) before the title's
//     first frame and by the end of the logo, and of a revisit;
//   - time from navigation to the title's first frame, on loopback and at an
//     emulated 20 Mbit/s link (Chrome DevTools Protocol, cold cache), the
//     median of several visits;
//   - frame times of the logo and of a new town, the longest pause between
//     two painted frames of the logo, and the share of the page's main thread
//     a still title costs.
//
// A player's browser is running already when the page is opened; a browser
// just launched spends its first seconds on pages of its own (here about a
// second of processor time in the first second). Each visit therefore waits
// SETTLE_MS after the launch; the time to the first frame in a browser just
// launched is shown too, for comparison.
//
//   node web/test/bench_web.mjs [--web build/web] [--chromium /usr/bin/chromium]
//        [--latency MS]   (round trip added to the 20 Mbit/s link, default 20)
//
// Sound may start without a gesture here, so that no start card holds the
// title: the figures are the page's own, not a player's reaction time. Music
// is fetched on the first gesture only, so a visit without clicks has none.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';
import {mainThreadShare} from './main_thread.mjs';
import {option, root} from './script_args.mjs';

const webDir = option('--web', path.join(root, 'build', 'web'));
const chromium = option('--chromium', '/usr/bin/chromium');
const latency = Number(option('--latency', '20'));
const LOGO_FRAMES = 400;  // the logo animation is over by then (6.4 s)
const SETTLE_MS = 3000;
const VISITS = 3;  // cold visits whose median time to the first frame is shown
const NEW_TOWN = [256, 592];  // はじめから on the title, in page pixels at 1280 x 720

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'polonga-bench-web-'));
const {server, url} = await serve(webDir);

async function launch(profile, settle = true) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(work, profile),
    args: ['--no-sandbox', '--mute-audio', '--disable-gpu', '--force-device-scale-factor=1', '--lang=ja',
           '--autoplay-policy=no-user-gesture-required'],
  });
  if (settle) await new Promise((r) => setTimeout(r, SETTLE_MS));
  return browser;
}

async function openPage(browser, link) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', {get: () => ['ja-JP']});
    // When each animation frame came, from the game's first frame on.
    window.polongaPaints = [];
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => ask((t) => {
      if (typeof Polonga !== 'undefined' && Polonga.framesRun > 0) polongaPaints.push(performance.now());
      f(t);
    });
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (link) await cdp.send('Network.emulateNetworkConditions', link);
  return {page, cdp};
}

// Bytes on the wire (headers and body) of the page and of every file it
// fetched, by the time `until` (ms after navigation; all when omitted).
const transferred = (page, until = Infinity) => page.evaluate((until) => {
  const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
  return entries.filter((e) => e.responseEnd <= until)
    .map((e) => ({name: e.name.replace(location.origin, ''), bytes: e.transferSize, at: e.responseEnd}));
}, until);
const sum = (list) => list.reduce((a, e) => a + e.bytes, 0);

const waitFrames = (page, n) =>
  page.waitForFunction((n) => typeof Polonga !== 'undefined' && Polonga.framesRun >= n, {timeout: 180000, polling: 50}, n);

const frameStats = (page, from) => page.evaluate((from) => {
  const t = Polonga.frameTimes.slice(from).sort((a, b) => a - b);
  return {median: t[Math.floor(t.length / 2)], p95: t[Math.floor(t.length * 0.95)], max: t[t.length - 1], n: t.length};
}, from);

// The longest time between two animation frames of the logo (ms).
const longestPause = (page) => page.evaluate(() => {
  let most = 0;
  for (let i = 1; i < polongaPaints.length; ++i) most = Math.max(most, polongaPaints[i] - polongaPaints[i - 1]);
  return most;
});
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const seconds = (list) => `${(median(list) / 1000).toFixed(2)} s (${list.map((t) => (t / 1000).toFixed(2)).join(', ')})`;

// One cold visit up to the title's first frame (ms after navigation).
async function firstFrame(name, link, settle) {
  const browser = await launch(name, settle);
  try {
    const {page} = await openPage(browser, link);
    await page.goto(url);
    await waitFrames(page, 1);
    return await page.evaluate(() => Polonga.firstFrameAt);
  } finally {
    await browser.close();
  }
}

// One cold visit: the title's first frame, what came before it, and what
// came by the end of the logo.
async function coldVisit(name, link) {
  const browser = await launch(name);
  try {
    const {page} = await openPage(browser, link);
    await page.goto(url);
    await waitFrames(page, 1);
    const firstFrameAt = await page.evaluate(() => Polonga.firstFrameAt);
    await waitFrames(page, LOGO_FRAMES);
    const logoEnd = await page.evaluate(() => performance.now());
    return {firstFrameAt, before: await transferred(page, firstFrameAt), byLogoEnd: await transferred(page, logoEnd)};
  } finally {
    await browser.close();
  }
}

const rows = [];
const kb = (n) => (n >= 1e6 ? `${(n / 1e6).toFixed(2)} MB` : `${(n / 1e3).toFixed(1)} KB`);
const row = (what, value, shown, target, limit) =>
  rows.push([what, shown, target, limit === undefined ? '' : value <= limit ? 'met' : 'NOT MET']);

let exitCode = 1;
try {
  // ---- Loopback, cold, then a revisit and the rest in the same browser ------
  const browser = await launch('loopback');
  let loop;
  try {
    const {page, cdp} = await openPage(browser, null);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(url);
    await waitFrames(page, 1);
    const firstFrameAt = await page.evaluate(() => Polonga.firstFrameAt);
    // The game's own start (its log): from main() to the first frame.
    const fromMain = Number((lines.map((l) => /first frame presented (\d+) ms after start/.exec(l)).find(Boolean) || [])[1]);
    await waitFrames(page, LOGO_FRAMES);
    const logoEnd = await page.evaluate(() => performance.now());
    loop = {firstFrameAt, before: await transferred(page, firstFrameAt), byLogoEnd: await transferred(page, logoEnd)};
    const logoFrames = await frameStats(page, 0);
    const logoPause = await longestPause(page);

    // The still title: the page's main thread over five seconds.
    await page.mouse.move(5, 5);
    const still = (await mainThreadShare(cdp, 5000)).busy;

    // A revisit: the same browser, a new tab once the first one is closed.
    await page.close();
    const again = await openPage(browser, null);
    await again.page.goto(url);
    await waitFrames(again.page, LOGO_FRAMES);
    const revisit = await transferred(again.page);
    const revisitFirst = await again.page.evaluate(() => Polonga.firstFrameAt);

    // A new town (the first click fetches the title's music too).
    const from = await again.page.evaluate(() => Polonga.frameTimes.length);
    await again.page.mouse.click(...NEW_TOWN);
    const at = await again.page.evaluate(() => Polonga.framesRun);
    await waitFrames(again.page, at + 300);
    const townFrames = await frameStats(again.page, from + 60);
    const music = (await transferred(again.page)).filter((e) => /stream\//.test(e.name));

    row('first visit: transferred before the title\'s first frame', sum(loop.before), kb(sum(loop.before)),
        '<= 1.5 MB', 1.5e6);
    row('first visit: transferred by the end of the logo', sum(loop.byLogoEnd), kb(sum(loop.byLogoEnd)),
        '<= 4 MB', 4e6);
    row('revisit: transferred by the end of the logo', sum(revisit), kb(sum(revisit)), '<= 50 KB', 50e3);
    const cold = [loop.firstFrameAt];
    for (let i = 1; i < VISITS; ++i) cold.push(await firstFrame(`loopback-${i}`, null, true));
    const launched = [];
    for (let i = 0; i < VISITS; ++i) launched.push(await firstFrame(`launched-${i}`, null, false));
    row(`title's first frame, loopback, cold cache (median of ${VISITS})`, median(cold), seconds(cold),
        '<= 1.0 s', 1000);
    row('  the same in a browser just launched', median(launched), seconds(launched), '', undefined);
    row('  of which the game\'s own start (main() to the first frame)', fromMain, `${(fromMain / 1000).toFixed(2)} s`,
        '', undefined);
    row('title\'s first frame, loopback, revisit', revisitFirst, `${(revisitFirst / 1000).toFixed(2)} s`, '', undefined);
    row('still title: the page\'s main thread busy', still, `${still.toFixed(1)} %`, '<= 2 %', 2);
    row('logo frames (median / 95th percentile / max)', 0,
        `${logoFrames.median.toFixed(2)} / ${logoFrames.p95.toFixed(2)} / ${logoFrames.max.toFixed(2)} ms`, '', undefined);
    row('logo: the longest pause between two painted frames', logoPause, `${logoPause.toFixed(0)} ms`, '', undefined);
    row('new town frames (median / 95th percentile / max)', 0,
        `${townFrames.median.toFixed(2)} / ${townFrames.p95.toFixed(2)} / ${townFrames.max.toFixed(2)} ms`, '', undefined);
    row('music fetched on the first click', sum(music), kb(sum(music)), '', undefined);
    loop.revisit = revisit;
  } finally {
    await browser.close();
  }

  // ---- 20 Mbit/s, cold --------------------------------------------------------
  const link = {offline: false, latency, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8};
  const slow = await coldVisit('20mbit', link);
  const slowCold = [slow.firstFrameAt];
  for (let i = 1; i < VISITS; ++i) slowCold.push(await firstFrame(`20mbit-${i}`, link, true));
  row(`title's first frame, 20 Mbit/s (${latency} ms round trip), cold cache (median)`, median(slowCold),
      seconds(slowCold), '<= 2.5 s', 2500);
  row('  the same: transferred before the title\'s first frame', sum(slow.before), kb(sum(slow.before)),
      '<= 1.5 MB', 1.5e6);
  row('  the same: transferred by the end of the logo', sum(slow.byLogoEnd), kb(sum(slow.byLogoEnd)),
      '<= 4 MB', 4e6);

  const width = Math.max(...rows.map((r) => r[0].length));
  console.log(`${'figure'.padEnd(width)}  ${'measured'.padEnd(26)}  ${'target'.padEnd(9)}`);
  for (const [what, shown, target, verdict] of rows) {
    console.log(`${what.padEnd(width)}  ${String(shown).padEnd(26)}  ${target.padEnd(9)}  ${verdict}`);
  }
  console.log('\nfiles of the first visit (loopback), bytes on the wire, ms after navigation:');
  for (const e of loop.byLogoEnd) {
    console.log(`  ${String(e.bytes).padStart(9)}  ${String(Math.round(e.at)).padStart(6)} ms  ${e.name}` +
                (e.at <= loop.firstFrameAt ? '  (before the title)' : ''));
  }
  console.log('files of the revisit:');
  for (const e of loop.revisit) console.log(`  ${String(e.bytes).padStart(9)}  ${e.name}`);
  exitCode = 0;
} catch (e) {
  console.log('bench-web: ' + (e && e.stack ? e.stack : e));
} finally {
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
process.exit(exitCode);
