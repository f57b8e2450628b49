// The browser build in a real browser (Debian's chromium, headless, driven by
// puppeteer-core): the page loads and shows the title exactly as the headless
// back end draws it; a click starts a new town and the opening talk advances;
// the administration window's confirmation saves the town into the browser's
// storage; after a reload the title offers to continue (again exactly as the
// headless back end draws it with that save), and continuing shows the same
// year and figures.
//
//   node web/test/browser_test.mjs [--web build/web] [--game build/game]
//        [--replay build/replay] [--chromium /usr/bin/chromium] [--figures]
//        [--shots DIR]
//
// --figures also prints the page-load and frame-time figures (no limits are
// checked on them); --shots keeps screenshots of the page's messages in DIR.
// Exit code 0 when every check holds.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';
import {mainThreadShare} from './main_thread.mjs';
import {args, option, root} from './script_args.mjs';

const webDir = option('--web', path.join(root, 'build', 'web'));
const gameDir = option('--game', path.join(root, 'build', 'game'));
const replay = option('--replay', path.join(root, 'build', 'replay'));
const chromium = option('--chromium', '/usr/bin/chromium');
const figures = args.includes('--figures');
const shots = option('--shots', '');
if (shots) fs.mkdirSync(shots, {recursive: true});
// Past the card asking for a tap (shown while the browser holds sound back),
// until the game has run `n` frames.
const startGame = async (tab, n) => {
  await tab.waitForFunction(() => typeof Polonga !== 'undefined' && (Polonga.card || Polonga.framesRun >= 1),
                            {timeout: 120000, polling: 50});
  if (await tab.$('#start')) await tab.click('#start');
  await tab.waitForFunction((n) => Polonga.framesRun >= n, {timeout: 120000, polling: 50}, n);
};
// A screenshot of the page as the player sees it, kept when --shots is given.
const shot = async (page, name) => {
  if (shots) await page.screenshot({path: path.join(shots, `${name}.png`)});
};

const SAVE_PATH = '/persist/data/polonga/savedata/town data';
const SAVE_SIZE = 133648;
const TAX_OFFSET = 133620;
const TITLE_FRAME = 400;  // the logo animation is over by then
// The seed of the first town, and the clicks that start it and advance its
// opening talk (frame, x, y, buttons), as for the replay tool; then the frame
// compared with the replay's.
const SEED = 1700000000;
const SCRIPT = [[460, 256, 592, 1], [463, 256, 592, 0], [620, 640, 360, 1], [623, 640, 360, 0]];
const TALK_FRAME = 700;
// Where the save keeps the years passed (then the year and the money).
const YEARS_PASSED_OFFSET = 133600;
// The last year of a town continued from the title: a park built, the
// ending, its score page, its chart and the records page clicked through,
// back on the title; R.
const ENDING_SCRIPT = [
  [310, 640, 592, 1], [312, 640, 592, 0], [400, 185, 280, 1], [401, 185, 280, 0], [410, 640, 200, 1],
  [411, 640, 200, 0], [420, 384, 616, 1], [421, 384, 616, 0], [428, 640, 400, 1], [429, 640, 400, 0],
  [432, 540, 250, 1], [433, 540, 250, 0], [450, 300, 600, 0], [460, 300, 600, 1], [461, 300, 600, 0],
  [470, 540, 250, 1], [471, 540, 250, 0], [490, 640, 400, 1], [491, 640, 400, 0], [900, 640, 400, 1],
  [901, 640, 400, 0], [1100, 640, 400, 1], [1101, 640, 400, 0], [1150, 905, 676, 1], [1151, 905, 676, 0],
  [1200, 640, 400, 1], [1201, 640, 400, 0], [1300, 640, 400, 1], [1301, 640, 400, 0], [1450, 'key', 'r', 1],
  [1451, 'key', 'r', 0]];

let failures = 0;
let consoleTail = [];  // the first page's console, told when the test stops
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) ++failures;
  return ok;
}

// Sound held back in `tab` until a gesture, as browsers do for a site not
// played with yet (headless chromium does not always hold it back itself).
function holdSound(tab) {
  return tab.evaluateOnNewDocument(() => {
    let gesture = false;
    for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
      window.addEventListener(type, (e) => { if (e.isTrusted) gesture = true; }, true);
    }
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.held = true;
        super.suspend();
      }
      get state() { return this.held ? 'suspended' : super.state; }
      resume() {
        if (!gesture) return Promise.reject(new DOMException('no gesture', 'NotAllowedError'));
        const wasHeld = this.held;
        this.held = false;
        return super.resume().then(() => { if (wasHeld && this.onstatechange) this.onstatechange(); });
      }
    };
  });
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'polonga-web-test-'));

// A copy of the game folder for the headless back end, with `save` (or no
// save), and its capture of frame `frame` as PNG bytes.
function headlessCapture(name, save, frame) {
  const dir = path.join(work, name);
  fs.cpSync(gameDir, dir, {
    recursive: true,
    filter: (src) => !src.includes(`${path.sep}savedata${path.sep}`) && !src.endsWith('log.txt'),
  });
  fs.mkdirSync(path.join(dir, 'data', 'savedata'), {recursive: true});
  if (save) fs.writeFileSync(path.join(dir, 'data', 'savedata', 'town data'), save);
  const png = path.join(work, `${name}.png`);
  const later = path.join(work, `${name}-later.png`);
  execFileSync(replay, ['--game-dir', dir, '--frames', String(frame + 60), '--capture', `${frame}=${png}`,
                        '--capture', `${frame + 60}=${later}`]);
  return {png: fs.readFileSync(png), later: fs.readFileSync(later)};
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: path.join(work, 'profile'),
  // The Japanese edition, as the headless replay it is compared with plays;
  // sound held back until a gesture, as browsers do for a site not yet played with.
  args: ['--no-sandbox', '--mute-audio', '--disable-gpu', '--force-device-scale-factor=1', '--lang=ja',
         '--autoplay-policy=document-user-activation-required'],
});
// The game picks its edition from navigator.languages: every page is pinned
// to the Japanese one, which the headless replay plays.
async function japanesePage() {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', {get: () => ['ja-JP']});
  });
  return page;
}
const {server, url} = await serve(webDir);
let exitCode = 1;
try {
  const page = await japanesePage();
  await page.setViewport({width: 1280, height: 720});
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  consoleTail = consoleLines;
  page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));

  const frames = () => page.evaluate(() => (typeof Polonga === 'undefined' ? 0 : Polonga.framesRun));
  const waitFrames = async (n) => {
    const target = (await frames()) + n;
    await page.waitForFunction((t) => Polonga.framesRun >= t, {timeout: 60000, polling: 'raf'}, target);
  };
  const waitUntilFrame = (n) =>
    page.waitForFunction((t) => typeof Polonga !== 'undefined' && Polonga.framesRun >= t,
                         {timeout: 120000, polling: 100}, n);
  // A press held for a few frames, as a player's click is.
  const click = async (x, y) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await waitFrames(3);
    await page.mouse.up();
    await waitFrames(3);
  };
  // The canvas's RGB bytes inside a rectangle.
  const canvasPixels = (x, y, w, h) => page.evaluate((x, y, w, h) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
    const rgb = [];
    for (let i = 0; i < data.length; i += 4) rgb.push(data[i], data[i + 1], data[i + 2]);
    return rgb;
  }, x, y, w, h);
  // The pixels of the whole canvas that differ from a PNG (decoded by the
  // browser; the captures are opaque, so no colour is changed on the way).
  const differingPixels = (png) => page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const c = document.createElement('canvas');
    c.width = 1280;
    c.height = 720;
    const cx = c.getContext('2d');
    cx.drawImage(bitmap, 0, 0);
    const want = cx.getImageData(0, 0, 1280, 720).data;
    const got = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 1280, 720).data;
    let count = 0, first = '';
    for (let i = 0; i < want.length; i += 4) {
      // The title's two notes in its lower corners (the help key, the
      // records button) are text, which the browser rasterises itself.
      const x = (i / 4) % 1280, y = Math.floor(i / 4 / 1280);
      if (y >= 670 && (x < 160 || x >= 1080)) continue;
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (!count) first = `first at (${(i / 4) % 1280}, ${Math.floor(i / 4 / 1280)})`;
        ++count;
      }
    }
    return {count, first};
  }, png.toString('base64'));
  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
  const readSave = () => page.evaluate((p) => {
    try {
      return Array.from(FS.readFile(p));
    } catch (e) {
      return null;
    }
  }, SAVE_PATH);
  // The save as the browser keeps it in IndexedDB (not the page's memory).
  const storedSave = () => page.evaluate((p) => new Promise((resolve) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(p);
      get.onsuccess = () => {
        // The bytes, whatever typed array holds them.
        const c = get.result && get.result.contents;
        resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) : null);
      };
      get.onerror = () => resolve(null);
    };
  }), SAVE_PATH);
  // A file as the browser keeps it in IndexedDB.
  const storedFile = (tab, p) => tab.evaluate((p) => new Promise((resolve) => {
    const open = indexedDB.open('/persist');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(p);
      get.onsuccess = () => {
        const c = get.result && get.result.contents;
        resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) : null);
      };
      get.onerror = () => resolve(null);
    };
    open.onerror = () => resolve(null);
  }), p);
  // The status strip (figures) and the year, as drawn.
  const figuresPixels = async () => [...await canvasPixels(0, 600, 1280, 120), ...await canvasPixels(944, 500, 320, 80)];

  // ---- A fresh browser: the title -------------------------------------------
  const fresh = headlessCapture('title', null, TITLE_FRAME);
  const talkDir = path.join(work, 'talk');
  fs.cpSync(path.join(work, 'title'), talkDir, {recursive: true});
  fs.rmSync(path.join(talkDir, 'data', 'savedata'), {recursive: true, force: true});
  fs.mkdirSync(path.join(talkDir, 'data', 'savedata'));
  const scriptFile = path.join(work, 'talk.txt');
  fs.writeFileSync(scriptFile, SCRIPT.map((l) => l.join(' ')).join('\n') + '\n');
  const talkPng = path.join(work, 'talk.png');
  execFileSync(replay, ['--game-dir', talkDir, '--seed', String(SEED), '--script', scriptFile,
                        '--frames', String(TALK_FRAME), '--capture', `${TALK_FRAME}=${talkPng}`]);
  check(fresh.png.equals(fresh.later), 'the headless title is still from frame ' + TITLE_FRAME);
  // The game seeds its town from the clock: the page's clock reads a fixed
  // time until the first frame, so that the town is the headless replay's
  // with the same seed. The start and the first line of the opening talk are
  // then clicked frame by frame, as the replay script does.
  await page.evaluateOnNewDocument((seed, script, shot) => {
    if (sessionStorage.getItem('polonga-test-seeded')) return;  // a reload: the player's own clicks
    const realNow = Date.now;
    let fixed = true;
    Date.now = () => (fixed ? seed * 1000 : realNow());
    window.polongaTestHook = setInterval(() => {
      if (typeof Polonga === 'undefined' || Polonga.onFrame) return;
      Polonga.onFrame = (frame) => {
        fixed = false;
        sessionStorage.setItem('polonga-test-seeded', '1');
        for (const [f, x, y, b] of script) {
          if (f === frame) {
            Polonga.mouseX = x;
            Polonga.mouseY = y;
            Polonga.buttons = b;
          }
        }
        if (frame === shot + 1) {
          Polonga.testShot = Polonga.context.getImageData(0, 0, 1280, 720).data;
          Polonga.onFrame = () => {};
        }
      };
      clearInterval(window.polongaTestHook);
    }, 1);
  }, SEED, SCRIPT, TALK_FRAME);
  await holdSound(page);
  // Every sound started, by name, with the frame it started in.
  await page.evaluateOnNewDocument(() => {
    window.polongaSoundsStarted = [];
    const hook = setInterval(() => {
      if (typeof Polonga === 'undefined') return;
      const start = Polonga.startSource;
      Polonga.startSource = (s) => {
        window.polongaSoundsStarted.push([s.name, Polonga.framesRun]);
        return start(s);
      };
      clearInterval(hook);
    }, 1);
  });
  const t0 = Date.now();
  await page.goto(url);
  // Sound is locked until a gesture: a card asks for it, and the game waits.
  const cardUp = await page.waitForFunction(() => document.getElementById('start'), {timeout: 120000, polling: 100})
    .then(() => true, async () => {
      console.log('page state: ' + await page.evaluate(() => JSON.stringify({
        card: document.querySelector('.card')?.id, status: document.getElementById('status')?.textContent,
        polonga: typeof Polonga !== 'undefined' && {frames: Polonga.framesRun, audio: Polonga.audio?.state,
                                                    owns: Polonga.ownsStorage}})) + ' | ' + consoleLines.join(' | '));
      return false;
    });
  await new Promise((r) => setTimeout(r, 500));
  check(await page.evaluate(() => Polonga.framesRun <= 1 && Polonga.audio.state !== 'running' &&
                                  /タップ・クリックではじめる/.test(Polonga.card.textContent)),
        'with sound locked, a card asks for a tap or click before the title');
  await shot(page, 'start-card');
  await page.mouse.click(640, 360);
  await waitUntilFrame(1);
  check(await page.evaluate(() => Polonga.audio.state === 'running' && !document.querySelector('.card')),
        'the tap starts sound and the game');
  const loadMs = Date.now() - t0;
  const firstFrameAt = await page.evaluate(() => Polonga.firstFrameAt);
  await waitUntilFrame(TITLE_FRAME);
  let diff = await differingPixels(fresh.png);
  check(diff.count === 0, 'the title matches the headless capture pixel for pixel',
        `${diff.count} pixels differ ${diff.first}`);

  // ---- A new town, its opening talk, the administration window --------------
  // The title's music is asked for before any click; browsers may hold all
  // sound until the first gesture, and it runs from then on.
  await shot(page, 'title');
  // The title's music plays, and so does the effect of the first click in
  // the game, on はじめから (the script's, at frame 460).
  await waitUntilFrame(TALK_FRAME + 2);
  const started = await page.evaluate(() => window.polongaSoundsStarted);
  check(started.some(([name]) => /BGM/.test(name)) &&
        started.some(([name, f]) => !/BGM/.test(name) && f >= 459 && f < 470),
        'the title\'s music and the first click\'s effect play', JSON.stringify(started.slice(0, 6)));
  // The new town and its first line as drawn by the headless back end: the
  // same pixels but for the texts, which the browser draws with its canvas.
  const talk = await page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = document.createElement('canvas');
    c.width = 1280;
    c.height = 720;
    const cx = c.getContext('2d');
    cx.drawImage(bitmap, 0, 0);
    const want = cx.getImageData(0, 0, 1280, 720).data;
    const got = Polonga.testShot;
    if (!got) return null;
    let above = 0, below = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (i / 4 / 1280 < 380) ++above; else ++below;
      }
    }
    return {above, below};
  }, fs.readFileSync(talkPng).toString('base64'));
  check(talk && talk.above === 0 && talk.below < 0.1 * 1280 * 340,
        'the new town matches the headless capture, but for the talk window\'s text',
        talk ? `${talk.above} pixels differ above the talk window, ${talk.below} in it` : 'no frame');
  const talkBefore = await canvasPixels(0, 380, 1280, 340);
  await click(640, 360);
  await waitFrames(30);
  check(!same(talkBefore, await canvasPixels(0, 380, 1280, 340)), 'a click advances the opening talk');
  for (let i = 0; i < 20; ++i) {
    await click(640, 360);
    await waitFrames(30);
  }
  // By now the first year has started with its era's music, fetched from the
  // server, decoded, and looped between the file's loop points.
  const looped = await page.waitForFunction(() => {
    const s = Polonga.sounds[Polonga.music];
    return s && s.url && s.source && s.source.loop && s.loop_points &&
           s.source.loopEnd > s.source.loopStart && s.source.loopEnd <= s.buffer.duration;
  }, {timeout: 30000, polling: 200}).then(() => true, () => false);
  check(looped, 'the era\'s music is streamed and loops between its loop points');
  const before = await readSave();
  await click(185, 459);  // the administration window
  await waitFrames(40);
  await click(240, 200);  // tax up
  await waitFrames(20);
  await click(384, 616);  // confirm
  await waitFrames(40);
  await click(640, 360);  // the question's text
  await waitFrames(40);
  // The browser's storage is full for a moment: the game goes on, keeps the
  // save in the page, and stores it once there is room again.
  await page.evaluate(() => {
    window.polongaTestPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function() { throw new DOMException('the disk is full', 'QuotaExceededError'); };
  });
  const framesAtYes = await frames();
  await click(540, 250);  // yes
  await waitFrames(90);
  check(await page.evaluate(() => Polonga.storageErrors) > 0 && (await frames()) >= framesAtYes + 90,
        'a full storage is reported and play goes on');
  check(await page.evaluate(() => /セーブを受け付けません/.test(document.getElementById('notice')?.textContent)),
        'a full storage shows a notice on the page');
  await shot(page, 'storage-full');
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.polongaTestPut; });
  const saved = await readSave();
  check(saved !== null && saved.length === SAVE_SIZE, 'the confirmation writes the save',
        saved ? `${saved.length} bytes` : 'no save');
  const tax = (b) => (b ? b[TAX_OFFSET] | (b[TAX_OFFSET + 1] << 8) : -1);
  check(saved && tax(saved) === tax(before) + 1 || (!before && tax(saved) > 0),
        'the save holds the new tax rate', `${tax(before)} -> ${tax(saved)}`);
  let stored = null;
  for (let i = 0; i < 150 && !(stored && saved && same(stored, saved)); ++i) {
    await new Promise((r) => setTimeout(r, 100));
    stored = await storedSave();
  }
  const storedOk = stored && saved && same(stored, saved);
  check(storedOk, 'once there is room, the browser\'s storage holds the same save',
        storedOk ? '' : stored ? `${stored.length} bytes stored, first difference at ` +
                                 `${stored.findIndex((v, i) => v !== saved[i])}` : 'nothing stored');
  check(await page.evaluate(() => !document.getElementById('notice')), 'the notice goes once the save is stored');
  await page.mouse.move(5, 5);
  await waitFrames(10);
  const figuresBefore = await figuresPixels();

  // ---- A reload: continue ---------------------------------------------------
  const withSave = headlessCapture('continue', Buffer.from(saved || []), TITLE_FRAME);
  await page.reload();
  await startGame(page, TITLE_FRAME);
  const reloaded = await readSave();
  check(reloaded && saved && same(reloaded, saved), 'the save survives the reload');
  diff = await differingPixels(withSave.png);
  check(diff.count === 0, 'the title offers to continue, as the headless capture with that save shows',
        `${diff.count} pixels differ ${diff.first}`);
  await click(640, 592);  // continue
  await waitFrames(150);
  await page.mouse.move(5, 5);
  await waitFrames(10);
  check(same(figuresBefore, await figuresPixels()), 'continuing shows the same year and figures');

  // ---- Figures ----------------------------------------------------------------
  if (figures) {
    // The town's own frames: the last 100, after the scene was built.
    const frameTimes = () => page.evaluate(() => {
      const t = Polonga.frameTimes.slice(-100).sort((a, b) => a - b);
      return `median ${t[Math.floor(t.length / 2)].toFixed(2)} ms, 95th percentile ` +
             `${t[Math.floor(t.length * 0.95)].toFixed(2)} ms, max ${t[t.length - 1].toFixed(2)} ms`;
    });
    const resources = await page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => ({name: e.name, size: e.transferSize || e.encodedBodySize, at: e.startTime})));
    console.log(`figure: page load to the title's first frame ${Math.round(firstFrameAt)} ms ` +
                `(navigation to first frame seen by the test ${loadMs} ms)`);
    for (const r of resources) {
      console.log(`figure: fetched ${r.name} ${r.size} bytes, ${Math.round(r.at)} ms after the start`);
    }
    console.log(`figure: a new town's frames ${await frameTimes()}`);
    // The renderer's main thread while nothing moves on screen (the pointer
    // away, no input): its busy time over five seconds.
    const cdp = await page.createCDPSession();
    const share = (await mainThreadShare(cdp, 5000)).busy;
    console.log(`figure: the town at rest: the page's main thread busy ${share.toFixed(1)} % of the time ` +
                `(target at most 2 %)`);
    // The busiest town: a building on every tile (the first building of the
    // save copied over the other 99 tiles, each keeping its place).
    if (saved) {
      const TILE = 1336;
      const full = saved.slice();
      let source = -1;
      for (let i = 0; i < 100 && source < 0; ++i) {
        const kind = saved[i * TILE + 292] | (saved[i * TILE + 293] << 8);
        if (kind > 0) source = i;
      }
      if (source >= 0) {
        for (let i = 0; i < 100; ++i) {
          for (let b = 0; b < 12; ++b) full[i * TILE + b] = saved[source * TILE + b];
          for (let b = 28; b < 312; ++b) full[i * TILE + b] = saved[source * TILE + b];
        }
        await page.evaluate((p, bytes) => FS.writeFile(p, new Uint8Array(bytes)), SAVE_PATH, full);
        for (let i = 0; i < 50; ++i) {
          await new Promise((r) => setTimeout(r, 100));
          const s = await storedSave();
          if (s && same(s, full)) break;
        }
        await page.reload();
        await startGame(page, TITLE_FRAME);
        await click(640, 592);  // continue
        await waitFrames(250);
        console.log(`figure: a town with a building on every tile: frames ${await frameTimes()}`);
      }
    }
  }

  // ---- The movie: over the canvas, the game's frames held, cut short by a click
  const framesAtMovie = await page.evaluate(() => {
    Polonga.playMovie('stream/qatu/endingmovie-eng.data');
    return Polonga.framesRun;
  });
  await new Promise((r) => setTimeout(r, 2000));
  const movie = await page.evaluate(() => Polonga.movie && {time: Polonga.movie.currentTime, frames: Polonga.framesRun});
  check(movie && movie.time > 0 && movie.frames <= framesAtMovie + 1, 'the movie plays over the canvas, the game waits',
        movie ? `${movie.time.toFixed(2)} s played, ${movie.frames - framesAtMovie} frames run` : 'no movie');
  await page.mouse.move(640, 360);
  await page.mouse.down();
  await new Promise((r) => setTimeout(r, 100));
  await page.mouse.up();
  await waitFrames(10);
  check(await page.evaluate(() => Polonga.movie === null && !document.querySelector('video')),
        'a click cuts the movie short and the game goes on');

  // ---- The records of past towns: their postcards kept and offered ---------
  // The headless back end finishes a town (the save made its last year) and
  // writes its record and postcard. The page gets both as the game would
  // write them: the new postcard is downloaded and kept with the player's
  // files. After a reload the records page (R on the title) shows its
  // thumbnail as the headless back end draws it, frames it under the
  // pointer, and a click on it downloads the postcard again.
  if (saved) {
    const dir = path.join(work, 'ending');
    fs.cpSync(path.join(work, 'title'), dir, {recursive: true});
    const lastYear = Buffer.from(saved);
    lastYear.writeInt32LE(50, YEARS_PASSED_OFFSET);
    lastYear.writeInt32LE(2015, YEARS_PASSED_OFFSET + 4);
    lastYear.writeInt32LE(40000, YEARS_PASSED_OFFSET + 8);
    fs.writeFileSync(path.join(dir, 'data', 'savedata', 'town data'), lastYear);
    const script = path.join(work, 'ending.txt');
    fs.writeFileSync(script, ENDING_SCRIPT.map((l) => l.join(' ')).join('\n') + '\n');
    const recordsPng = path.join(work, 'records.png');
    execFileSync(replay, ['--game-dir', dir, '--seed', '5', '--script', script, '--frames', '1460',
                          '--capture', `1460=${recordsPng}`]);
    const records = fs.readFileSync(path.join(dir, 'data', 'savedata', 'town records'));
    const postcardName = fs.readdirSync(path.join(dir, 'screenshots')).find((n) => /^postcard-/.test(n));
    const postcard = fs.readFileSync(path.join(dir, 'screenshots', postcardName));
    const downloads = path.join(work, 'postcards');
    fs.mkdirSync(downloads);
    const session = await page.createCDPSession();
    await session.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const FOLDER = '/persist/pictures/polonga';
    await page.evaluate((records, folder, name, png) => {
      FS.writeFile('/persist/data/polonga/savedata/town records', new Uint8Array(records));
      FS.mkdirTree(folder);
      FS.writeFile(`${folder}/${name}.tmp`, new Uint8Array(png));
      FS.rename(`${folder}/${name}.tmp`, `${folder}/${name}`);
    }, [...records], FOLDER, postcardName, [...postcard]);
    const downloaded = async () => {
      for (let i = 0; i < 100; ++i) {
        const file = path.join(downloads, postcardName);
        if (fs.existsSync(file) && fs.statSync(file).size === postcard.length) return fs.readFileSync(file);
        await new Promise((r) => setTimeout(r, 100));
      }
      return Buffer.alloc(0);
    };
    check((await downloaded()).equals(postcard), 'a new postcard is downloaded');
    let kept = null;
    for (let i = 0; i < 100 && !kept; ++i) {
      await new Promise((r) => setTimeout(r, 100));
      kept = await storedFile(page, `${FOLDER}/${postcardName}`);
    }
    check(kept && Buffer.from(kept).equals(postcard), 'and kept in the browser\'s storage',
          `${postcard.length} bytes`);
    fs.rmSync(path.join(downloads, postcardName));
    await page.reload();
    await startGame(page, TITLE_FRAME);
    await page.keyboard.press('KeyR');
    await waitFrames(10);
    const want = await page.evaluate(async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob(),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const c = document.createElement('canvas');
      c.width = 1280;
      c.height = 720;
      c.getContext('2d').drawImage(bitmap, 0, 0);
      return Array.from(c.getContext('2d').getImageData(0, 0, 1280, 720).data);
    }, fs.readFileSync(recordsPng).toString('base64'));
    const rgb = (x, y, w, h) => {
      const out = [];
      for (let j = y; j < y + h; ++j) {
        for (let i = x; i < x + w; ++i) out.push(...want.slice((j * 1280 + i) * 4, (j * 1280 + i) * 4 + 3));
      }
      return out;
    };
    // The two thumbnails: the best town and the latest town (the same one).
    const thumbs = [[60, 134], [60, 424]];
    let thumbsSame = true;
    for (const [x, y] of thumbs) thumbsSame = thumbsSame && same(await canvasPixels(x, y, 256, 182), rgb(x, y, 256, 182));
    check(thumbsSame, 'the records page shows the kept postcard as the headless back end draws it');
    await page.mouse.move(100, 500);
    await waitFrames(3);
    const frame = await canvasPixels(57, 421, 1, 1);
    check(same(frame, [255, 213, 91]), 'a postcard under the pointer is framed', frame.join(', '));
    await click(100, 500);
    check((await downloaded()).equals(postcard), 'a click on it downloads the postcard');
    check(same(await canvasPixels(20, 20, 1, 1), [0x26, 0x42, 0x62]), 'and the records page stays open');
    await shot(page, 'records');
    await page.keyboard.press('Escape');
    await waitFrames(10);
  }

  // ---- The tab closed, a new one opened: the save is still there ------------
  const last = await readSave();
  for (let i = 0; i < 150; ++i) {
    const s = await storedSave();
    if (s && last && same(s, last)) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  await page.close();
  const again = await japanesePage();
  await again.goto(url);
  await startGame(again, 5);
  const kept = await again.evaluate((p) => Array.from(FS.readFile(p)), SAVE_PATH).catch(() => null);
  check(kept && last && kept.length === SAVE_SIZE && same(kept, last), 'the save survives a closed tab');
  check(await again.evaluate(() => Polonga.persisted !== undefined),
        'the page asks the browser to keep its storage');

  // ---- Two tabs: one writer ---------------------------------------------------
  // A second tab waits with a card while the first holds the game; taking
  // over stops the first, which then writes nothing, even when its files
  // change (M mutes, and the settings would be written); the second writes
  // only what it changed.
  const pageFile = (tab, p) => tab.evaluate((p) => {
    try { return Array.from(FS.readFile(p)); } catch (e) { return null; }
  }, p);
  const second = await japanesePage();
  await second.setViewport({width: 1280, height: 720});
  await second.goto(url);
  await second.waitForSelector('.card button', {timeout: 60000});
  await new Promise((r) => setTimeout(r, 1000));
  check(await second.evaluate(() => Polonga.framesRun === 0 &&
                                    /別のタブで開かれています/.test(document.querySelector('.card').textContent)),
        'a second tab says the game is open elsewhere and waits');
  await shot(second, 'second-tab');
  await second.evaluate(() => {
    window.polongaPuts = [];
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function(value, key) {
      window.polongaPuts.push(key);
      return put.call(this, value, key);
    };
  });
  await second.click('.card button');
  await startGame(second, 5);
  await again.waitForSelector('.card button', {timeout: 10000}).catch(() => null);
  const firstAt = await again.evaluate(() => Polonga.framesRun);
  await new Promise((r) => setTimeout(r, 1000));
  check(await again.evaluate((n) => Polonga.framesRun === n && Polonga.movedAway &&
                                    /別のタブで続いています/.test(document.querySelector('.card')?.textContent), firstAt),
        'taken over, the first tab stops and says where the game went');
  await shot(again, 'first-tab-taken-over');
  const PROBE = '/persist/data/polonga/savedata/probe';
  await second.evaluate((p) => FS.writeFile(p, new Uint8Array([1, 2, 3])), PROBE);
  await again.evaluate((p) => {
    FS.writeFile(p, new Uint8Array([9]));
    FS.unlink('/persist/data/polonga/savedata/town data');
    Polonga.syncStorage();
  }, PROBE + '-first');
  await again.keyboard.press('KeyM');
  let probe = null;
  for (let i = 0; i < 100 && !probe; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    probe = await storedFile(second, PROBE);
  }
  const puts = await second.evaluate(() => window.polongaPuts);
  check(probe && same(probe, [1, 2, 3]) && !puts.includes(SAVE_PATH) && puts.includes(PROBE),
        'the tab holding the game writes only what it changed', puts.join(', '));
  await new Promise((r) => setTimeout(r, 500));
  const keptSave = await storedFile(second, SAVE_PATH);
  check(keptSave && last && same(keptSave, last) && !(await storedFile(second, PROBE + '-first')),
        'the stopped tab writes nothing: the save is still stored');
  await second.evaluate((p) => FS.unlink(p), PROBE);
  for (let i = 0; i < 50 && await storedFile(second, PROBE); ++i) await new Promise((r) => setTimeout(r, 100));
  await again.close();
  await second.close();

  // ---- The game's speed, whatever the display's rate --------------------------
  // The page's animation frames come at `hz` of a clock of the test's own,
  // and the timer that runs its frames while the screen is still fires at
  // its time on that clock.
  const fakeDisplay = (tab, hz) => tab.evaluateOnNewDocument((hz) => {
    let now = 0;
    let queue = [];
    let timers = [];
    performance.now = () => now;
    // Animation frames and timer wakes asked for, frames run in one of them
    // at most, and the frames run so far with the time of the call that ran
    // the last of them. A stall holds every call back until it is over.
    window.polongaDisplay = {ticks: 0, stall: 0, most: 0, asked: 0, timers: 0, frames: 0, at: 0};
    const display = window.polongaDisplay;
    window.requestAnimationFrame = (f) => {
      ++display.asked;
      queue.push(f);
    };
    const hook = setInterval(() => {
      if (typeof Polonga === 'undefined') return;
      Polonga.setTimer = (f, ms) => {
        ++display.timers;
        timers.push({at: now + ms, f});
      };
      clearInterval(hook);
    }, 1);
    const frames = () => (typeof Polonga === 'undefined' ? 0 : Polonga.framesRun);
    const call = (f) => {
      const before = frames();
      f(now);
      if (frames() !== before) {
        display.frames = frames();
        display.at = now;
        display.most = Math.max(display.most, frames() - before);
      }
    };
    setInterval(() => {
      now += display.stall;
      display.stall = 0;
      const end = now + 1000 / hz;
      for (let t; (t = timers.filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0]);) {
        timers.splice(timers.indexOf(t), 1);
        now = Math.max(now, t.at);
        call(t.f);
      }
      now = end;
      const due = queue;
      queue = [];
      ++display.ticks;
      for (const f of due) call(f);
    }, 1);
  }, hz);
  const displayOf = (tab) => {
    // The frames run, at the time the last of them ran.
    const at = () => tab.evaluate(() => ({...polongaDisplay, now: polongaDisplay.at}));
    const waitTicks = async (n) => {
      const t = (await at()).ticks + n;
      await tab.waitForFunction((t) => polongaDisplay.ticks >= t, {timeout: 120000, polling: 50}, t);
    };
    return {at, waitTicks};
  };
  // The page's animation frames come at `hz` of a clock of the test's own
  // (the page reads no other time), so the count is exact: 62.5 game frames a
  // second at 30 and at 120 Hz, and after a stall of two seconds at most a few
  // frames in one animation frame, then the same pace again.
  for (const hz of [30, 120]) {
    const tab = await japanesePage();
    await tab.setViewport({width: 1280, height: 720});
    await fakeDisplay(tab, hz);
    await tab.goto(url);
    await startGame(tab, 10);
    const {at, waitTicks} = displayOf(tab);
    const a = await at();
    await waitTicks(hz * 4);
    const b = await at();
    const rate = (b.frames - a.frames) * 1000 / (b.now - a.now);
    await tab.evaluate(() => { polongaDisplay.most = 0; polongaDisplay.stall = 2000; });
    await waitTicks(2);
    const stalled = await at();
    await waitTicks(hz * 2);
    const c = await at();
    const after = (c.frames - stalled.frames) * 1000 / (c.now - stalled.now);
    check(Math.abs(rate - 62.5) < 0.5 && stalled.most <= 4 && Math.abs(after - 62.5) < 1,
          `at ${hz} Hz the game runs 62.5 frames a second and catches up at most a few`,
          `${rate.toFixed(2)} frames/s, ${stalled.most} at most after a stall, then ${after.toFixed(2)} frames/s`);
    await tab.close();
  }

  // ---- A still screen: no animation frames, the game's pace kept ------------
  // At the still title the page asks for no animation frames: a timer runs
  // the game's frames a few at a time, 62.5 a second still. The pointer
  // brings the animation frames back at once; once the screen is still
  // again they stop again.
  {
    const tab = await japanesePage();
    await tab.setViewport({width: 1280, height: 720});
    await fakeDisplay(tab, 60);
    await tab.goto(url);
    await startGame(tab, TITLE_FRAME + 60);
    const {at, waitTicks} = displayOf(tab);
    const a = await at();
    await waitTicks(120);
    const b = await at();
    const rate = (b.frames - a.frames) * 1000 / (b.now - a.now);
    check(b.asked === a.asked && b.timers - a.timers <= (b.frames - a.frames) / 4 + 1 && Math.abs(rate - 62.5) < 1,
          'a still screen asks for no animation frames and the game keeps its pace',
          `${b.asked - a.asked} animation frames and ${b.timers - a.timers} timer wakes for ` +
          `${b.frames - a.frames} frames, ${rate.toFixed(2)} frames/s`);
    await tab.mouse.move(256, 592);  // onto はじめから
    const c = await at();
    await waitTicks(10);
    const d = await at();
    check(c.asked > b.asked && d.asked - c.asked >= 8, 'the pointer brings the animation frames back at once',
          `${c.asked - b.asked} at the move, ${d.asked - c.asked} in the next 10`);
    await tab.mouse.move(5, 5);
    await waitTicks(120);
    const e = await at();
    await waitTicks(60);
    const f = await at();
    check(f.asked === e.asked && f.frames - e.frames >= 60, 'still again, the page asks for no animation frames again',
          `${f.asked - e.asked} animation frames for ${f.frames - e.frames} frames`);
    await tab.close();
  }

  // ---- A phone: touch only, a small landscape screen, then upright ---------
  // A new town started and its talk advanced with taps; a tap leaves no
  // pointer behind; a full-screen button from the start card through the
  // title; upright, a hint to turn the phone.
  {
    const phone = await japanesePage();
    await phone.setViewport({width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
    await holdSound(phone);
    await phone.goto(url);
    await phone.waitForFunction(() => document.getElementById('start'), {timeout: 60000, polling: 100});
    check(await phone.evaluate(() => !!document.getElementById('fullscreen')), 'the start card offers full screen');
    await shot(phone, 'phone-start');
    await phone.touchscreen.tap(422, 300);
    await phone.waitForFunction((t) => Polonga.framesRun >= t, {timeout: 120000, polling: 100}, TITLE_FRAME);
    check(await phone.evaluate(() => !!document.getElementById('fullscreen')), 'the title offers full screen');
    await shot(phone, 'phone-title');
    // Logical (x, y) on the page: the screen is 16:9, as large as fits, centred.
    const box = await phone.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    const tap = async (x, y) => {
      await phone.touchscreen.tap(box.left + (x + 0.5) * box.width / 1280, box.top + (y + 0.5) * box.height / 720);
      const f = await phone.evaluate(() => Polonga.framesRun);
      await phone.waitForFunction((t) => Polonga.framesRun >= t, {timeout: 60000, polling: 50}, f + 30);
    };
    const title = await phone.evaluate(() => Array.from(Polonga.context.getImageData(0, 380, 1280, 340).data));
    await tap(256, 592);  // はじめから
    // The pages before left a saved town: the secretary asks before it is
    // replaced, and はい answers (with no question, the tap moves the talk on).
    await tap(540, 250);
    await phone.waitForFunction(() => Polonga.framesRun > 0, {timeout: 1000});
    await new Promise((r) => setTimeout(r, 3000));
    const pointer = await phone.evaluate(() => [Polonga.mouseX, Polonga.mouseY]);
    const talk = await phone.evaluate(() => Array.from(Polonga.context.getImageData(0, 380, 1280, 340).data));
    check(!same(title, talk), 'a tap on はじめから starts a new town');
    check(pointer[0] === -100000 && await phone.evaluate(() => !document.getElementById('fullscreen')),
          'a tap leaves no pointer behind, and the full-screen button goes after the title', pointer.join(', '));
    for (let i = 0; i < 3; ++i) await tap(640, 360);
    const later = await phone.evaluate(() => Array.from(Polonga.context.getImageData(0, 380, 1280, 340).data));
    check(!same(talk, later), 'taps advance the opening talk');
    await shot(phone, 'phone-town');
    await phone.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
    await new Promise((r) => setTimeout(r, 300));
    check(await phone.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none' &&
                                     /横向き/.test(document.getElementById('turn').textContent)),
          'upright, the page hints to turn the phone');
    await shot(phone, 'phone-portrait');
    await phone.close();
  }

  // ---- A browser that refuses its storage: the game still plays -------------
  const refused = await japanesePage();
  await refused.setViewport({width: 1280, height: 720});
  const refusedLines = [];
  refused.on('console', (m) => refusedLines.push(m.text()));
  refused.on('pageerror', (e) => refusedLines.push('page error: ' + e.message));
  await refused.evaluateOnNewDocument(() => {
    indexedDB.open = () => { throw new DOMException('storage is off', 'SecurityError'); };
  });
  await refused.goto(url);
  await startGame(refused, 100);
  check(await refused.evaluate(() => /保存場所が使えません/.test(document.getElementById('notice')?.textContent)),
        'without storage the page says so');
  await shot(refused, 'storage-unreadable');

  // ---- F12 and おわる: a picture downloaded, a thanks card, play again --------
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await refused.createCDPSession();
  await cdp.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await refused.waitForFunction((t) => Polonga.framesRun >= t, {timeout: 120000, polling: 100}, TITLE_FRAME);
  await refused.keyboard.press('F12');
  let pictures = [];
  for (let i = 0; i < 100 && !pictures.length; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    pictures = fs.readdirSync(downloads).filter((n) => /^screenshot-.*\.png$/.test(n));
  }
  const picture = pictures.length ? fs.readFileSync(path.join(downloads, pictures[0])) : Buffer.alloc(0);
  check(picture.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])),
        'F12 downloads the screen as a PNG file', pictures.join(', ') || 'nothing downloaded');
  check(await refused.evaluate(() => FS.readdir('/persist/pictures/polonga').every((n) => !/^screenshot-/.test(n))),
        'and keeps no copy of it');
  await refused.mouse.click(1024, 586);  // おわる
  await refused.waitForSelector('.card button', {timeout: 30000}).catch(() => null);
  check(await refused.evaluate(() => /ありがとう/.test(document.querySelector('.card')?.textContent)),
        'おわる ends on a thanks card');
  await shot(refused, 'thanks');
  await Promise.all([refused.waitForNavigation(), refused.click('.card button')]);
  await startGame(refused, 10);
  check(true, 'play again starts the game anew');
  await refused.close();

  // ---- Pictures still on their way: the game waits, then goes on ------------
  // The title's pack comes first; the rest is held back here, so a new town
  // (whose pictures are in the rest) waits behind a loading card, its frames
  // held, and goes on once the rest arrives.
  {
    const tab = await japanesePage();
    await tab.setViewport({width: 1280, height: 720});
    const tabLines = [];
    tab.on('pageerror', (e) => tabLines.push('page error: ' + e.message));
    let held = null;
    await tab.setRequestInterception(true);
    tab.on('request', (r) => {
      if (/\/polonga-rest\.[0-9a-f]+\.data$/.test(r.url())) held = r; else r.continue();
    });
    await tab.goto(url);
    await startGame(tab, TITLE_FRAME);
    await tab.mouse.click(256, 592);  // はじめから (or the question before a saved town is replaced)
    const waited = await tab.waitForFunction(() => Polonga.waitingForPacks, {timeout: 30000, polling: 50})
      .then(() => true, () => false);
    const at = await tab.evaluate(() => Polonga.framesRun);
    await new Promise((r) => setTimeout(r, 500));
    check(waited && held && await tab.evaluate((n) => Polonga.framesRun === n &&
                                                 /読み込み中/.test(document.getElementById('waiting')?.textContent), at),
          'a screen whose pictures are still on their way waits behind a loading card');
    await shot(tab, 'waiting-for-pictures');
    if (held) held.continue();
    const went = await tab.waitForFunction((n) => !Polonga.waitingForPacks && Polonga.framesRun >= n + 30,
                                           {timeout: 60000, polling: 50}, at).then(() => true, () => false);
    check(went && !tabLines.length, 'once they arrive the game goes on', tabLines.join(' | '));
    await tab.close();
  }

  // ---- Failures before the game runs: said on the page, in Japanese --------
  const failing = [
    ['a missing data file', (tab) => tab.setRequestInterception(true).then(() => tab.on('request', (r) => {
      if (/\/polonga-title\.[0-9a-f]+\.data$/.test(r.url())) r.respond({status: 404, body: 'not found'}); else r.continue();
    })), /ゲームのファイルを読み込めませんでした/, 'missing-file'],
    ['missing code', (tab) => tab.setRequestInterception(true).then(() => tab.on('request', (r) => {
      if (/\/polonga\.[0-9a-f]+\.wasm$/.test(r.url())) r.respond({status: 404, body: 'not found'}); else r.continue();
    })), /ゲームのファイルを読み込めませんでした/, 'missing-code'],
    ['no WebAssembly', (tab) => tab.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
     /WebAssembly が使えません/, 'no-webassembly'],
  ];
  for (const [what, prepare, message, name] of failing) {
    const tab = await japanesePage();
    await tab.setViewport({width: 1280, height: 720});
    await prepare(tab);
    await tab.goto(url);
    const said = await tab.waitForFunction((m) => new RegExp(m).test(document.getElementById('failure')?.textContent),
                                           {timeout: 60000, polling: 100}, message.source).then(() => true, () => false);
    check(said, `${what} is said on the page`);
    await shot(tab, name);
    await tab.close();
  }
  check(refusedLines.some((l) => /storage cannot be read/.test(l)) &&
        !refusedLines.some((l) => /page error|Aborted/.test(l)),
        'without storage the game starts and says so on the console');

  const refusals = consoleLines.filter((l) => /refused to store/.test(l));
  check(refusals.length === 1, 'the full storage is reported once', `${refusals.length} times`);
  const problems = consoleLines.filter((l) => /page error|Aborted|cannot/.test(l));
  check(problems.length === 0, 'no errors on the console', problems.join(' | '));
  exitCode = failures ? 1 : 0;
} catch (e) {
  console.log('FAIL ' + (e && e.stack ? e.stack : e));
  console.log('console: ' + consoleTail.slice(-15).join(' | '));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
process.exit(exitCode);
