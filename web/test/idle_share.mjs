// The page's cost while nothing moves on screen: the share of the renderer's
// main thread that is busy (Chrome's TaskDuration over a span of real time),
// at the still title and in a town at rest, in Debian's chromium (headless).
// A figure, not a test: nothing is checked.
//
//   node web/test/idle_share.mjs [--web build/web] [--runs 5] [--seconds 5]
//        [--chromium /usr/bin/chromium]
//
// Prints each run and the median of each screen.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';
import {mainThreadShare} from './main_thread.mjs';
import {option, root} from './script_args.mjs';

const webDir = option('--web', path.join(root, 'build', 'web'));
const runs = Number(option('--runs', '5'));
const seconds = Number(option('--seconds', '5'));
const chromium = option('--chromium', '/usr/bin/chromium');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'polonga-idle-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: path.join(work, 'profile'),
  args: ['--no-sandbox', '--mute-audio', '--disable-gpu', '--force-device-scale-factor=1', '--lang=ja'],
});
const {server, url} = await serve(webDir);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Busy share of the main thread (%) and script share over `seconds`.
async function share(page) {
  const cdp = await page.createCDPSession();
  const game = () => page.evaluate(() => ({frames: Polonga.framesRun, at: performance.now()}));
  const ga = await game();
  const {busy, script} = await mainThreadShare(cdp, seconds * 1000);
  const gb = await game();
  await cdp.detach();
  return {busy, script, rate: (gb.frames - ga.frames) * 1000 / (gb.at - ga.at)};
}

const results = {title: [], town: []};
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();  // a fresh storage: no town yet
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', {get: () => ['ja-JP']});
    });
    await page.setViewport({width: 1280, height: 720});
    await page.goto(url);
    const frames = () => page.evaluate(() => Polonga.framesRun);
    const until = (n) => page.waitForFunction((n) => typeof Polonga !== 'undefined' && Polonga.framesRun >= n,
                                              {timeout: 120000, polling: 100}, n);
    await page.waitForFunction(() => typeof Polonga !== 'undefined' && (Polonga.card || Polonga.framesRun > 0),
                               {timeout: 120000, polling: 100});
    if (await page.$('#start')) await page.click('#start');
    await until(400);  // the logo animation is over
    await page.mouse.move(5, 5);
    await until((await frames()) + 120);
    const title = await share(page);
    results.title.push(title.busy);
    // A new town, its opening talk clicked through, then left alone.
    const click = async (x, y) => {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await until((await frames()) + 3);
      await page.mouse.up();
      await until((await frames()) + 30);
    };
    await click(256, 592);  // はじめから
    for (let i = 0; i < 25; ++i) await click(640, 360);
    await page.mouse.move(5, 5);
    await until((await frames()) + 200);
    const town = await share(page);
    results.town.push(town.busy);
    const line = (r) => `${r.busy.toFixed(2)} % (script ${r.script.toFixed(2)} %, ${r.rate.toFixed(1)} frames/s)`;
    console.log(`run ${run + 1}: still title ${line(title)}, town at rest ${line(town)}`);
    await context.close();
  }
  console.log(`median of ${runs}: still title ${median(results.title).toFixed(2)} %, ` +
              `town at rest ${median(results.town).toFixed(2)} % of the main thread (target at most 2 %)`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
