#!/usr/bin/env node
// The browser build in Debian's Chromium, as a phone: a phone-sized viewport with touch. It
// starts a classic game by tapping its button, plays a move by touch (press on a tray piece, a
// drag in small steps, release over a board cell), reads the score through the page's driver,
// reloads the page and checks that the game came back as it was left. A write or a read
// IndexedDB refuses, and a browser that refuses IndexedDB altogether, are told to the player; a
// refused read leaves the stored game as it was. Thai's word dictionary comes only when Thai is
// chosen, and is used. The page's own messages speak the game's language (else the browser's) and
// say which it is, also when its program cannot be loaded; without script the page says in several
// languages that it needs it. A page killed right after a move, while IndexedDB is still writing
// it, keeps the move (the store's copy in localStorage); a copy that cannot be used is said and
// IndexedDB's is played. The music is made a slice a frame: the figures of its slices and of the
// page's frames meanwhile are reported.
//   node tests/web/browser-test.mjs SITE-DIR [--shots DIR]
// Needs `npm ci` in tests/web (playwright-core) and /usr/bin/chromium (scripts/setup --web).
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!site) {
  console.error('usage: browser-test.mjs SITE-DIR [--shots DIR]');
  process.exit(2);
}

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(here, '../../scripts/serve-web.mjs'), dir], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
    server.stdout.once('data', (line) => {
      const url = /(http:\/\/\S+)/.exec(String(line));
      url ? resolve({ server, url: url[1] }) : reject(new Error(`the server said: ${line}`));
    });
  });
}

const { server, url } = await serve(site);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  // WebGL without a GPU: ANGLE on SwiftShader.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
let failed = false;
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.location().url)) errors.push(m.text()); });
  const cdp = await context.newCDPSession(page);

  const command = (line) => page.evaluate((l) => window.tessera.command(l), line);
  const ok = async (line) => {
    const answer = await command(line);
    assert.equal(answer.ok, true, `${line}: ${JSON.stringify(answer)}`);
    return answer;
  };
  // The page's point of what the driver locates.
  const where = async (line) => {
    const at = await ok(`locate ${line}`);
    return page.evaluate(([x, y]) => window.tessera.pagePoint(x, y), [at.x, at.y]);
  };
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }] });
  const frames = (n) => page.evaluate((count) => new Promise((done) => {
    let left = count;
    const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
  const started = async () => {
    await page.waitForFunction(() => window.tessera && window.tessera.firstFrameMs !== null, null, { timeout: 20000 });
    return page.evaluate(() => window.tessera.firstFrameMs);
  };
  const shot = async (name) => { if (shots) await page.screenshot({ path: path.join(shots, `${name}.png`) }); };

  await page.goto(url);
  console.log(`first frame after ${Math.round(await started())} ms`);
  // From the first frame on, the gaps between the page's frames until the frame after the one
  // that finished the music.
  const music = await page.evaluate(() => new Promise((done) => {
    let last = performance.now(), longestGap = 0, frames = 0, finished = false;
    const tick = () => {
      const now = performance.now();
      longestGap = Math.max(longestGap, now - last);
      last = now;
      ++frames;
      const s = window.tessera.sounds;
      if (finished || frames > 3000) done({ ...s, frames, longestGap });
      else requestAnimationFrame(tick);
      finished = s && !s.left;
    };
    requestAnimationFrame(tick);
  }));
  assert.equal(music.left, false, `the music was made (${JSON.stringify(music)})`);
  assert.ok(music.slices > 1, `the music was made over several frames (${JSON.stringify(music)})`);
  console.log(`music made in ${music.slices} slices, the longest ${music.longestMs.toFixed(1)} ms, ` +
              `${Math.round(music.totalMs)} ms in all; the longest gap between frames meanwhile ` +
              `${music.longestGap.toFixed(1)} ms over ${music.frames} frames`);
  await shot('1-main');

  // A tap on the classic button, by touch.
  const classic = await where('button OnPlayClassicButtonPressed');
  await page.touchscreen.tap(classic.x, classic.y);
  // A first game offers the tutorial first; a tap on its skip goes straight to the game.
  await page.waitForFunction(() => {
    const d = window.tessera.command('dump');
    return d.tray !== null || d.screens.some((s) => s.name === 'Classic_HelpIntro');
  }, null, { timeout: 10000 });
  if ((await ok('dump')).tray === null) {
    await frames(30);  // the offer's card has come in
    const skip = await where('button OnClickSkip');
    await page.touchscreen.tap(skip.x, skip.y);
  }
  await page.waitForFunction(() => {
    const d = window.tessera.command('dump');
    return d.tray !== null && d.gate.open && d.screens.length === 1;
  }, null, { timeout: 10000 });
  await frames(60);  // the tray's pieces have come in
  let dump = await ok('dump');
  assert.equal(dump.mode, 'classic');
  assert.equal(dump.board.cells.filter((c) => c.filled).length, 0, 'a new game starts on an empty board');
  await shot('2-classic');

  // A move by touch: the piece in slot 1 to the middle of the board, where any piece fits.
  const row = Math.floor(dump.board.rows / 2), col = Math.floor(dump.board.columns / 2);
  const cellsOfPiece = dump.tray[0].offsets.length;
  const from = await where('slot 1');
  await touch('touchStart', from);
  await frames(2);
  const to = await where(`drop ${row} ${col}`);
  for (let i = 1; i <= 10; ++i) {
    await touch('touchMove', { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 });
    await frames(1);
  }
  await touch('touchEnd', to);
  await page.waitForFunction(() => {
    const d = window.tessera.command('dump');
    return d.board && d.board.cells.some((c) => c.filled) && !(d.play && d.play.placementRunning);
  }, null, { timeout: 10000 });
  await frames(30);
  dump = await ok('dump');
  const filled = dump.board.cells.filter((c) => c.filled).length;
  assert.equal(filled, cellsOfPiece, `the piece's ${cellsOfPiece} cells are on the board`);
  const score = dump.play.Score;
  const tray = dump.tray.map((t) => t.piece);
  assert.ok(score > 0, `the move scored (${JSON.stringify(dump.play)})`);
  console.log(`placed ${cellsOfPiece} cells by touch, score ${score}`);
  await shot('3-moved');

  // The browser's back button asks before leaving the game; Escape is back too, and closes it.
  await page.goBack();
  await frames(2);
  await ok('wait 0.6');  // the dialog has come in and takes keys
  const names = async () => (await ok('dump')).screens.map((x) => x.name);
  assert.ok((await names()).some((n) => /^Quit-Confirm/.test(n)), `back opens the quit confirmation (${await names()})`);
  assert.equal(new URL(page.url()).pathname, '/', 'the page stays');
  await page.keyboard.press('Escape');
  await frames(30);
  assert.deepEqual(await names(), ['GamePlay']);

  // IndexedDB refusing a write (a full disk, a quota): the game plays on and says it is not kept,
  // until a later write-through goes well.
  await page.evaluate(() => {
    const transaction = IDBDatabase.prototype.transaction;
    window.refuseStore = true;
    IDBDatabase.prototype.transaction = function (...args) {
      if (window.refuseStore) throw new DOMException('the quota is used up', 'QuotaExceededError');
      return transaction.apply(this, args);
    };
  });
  const expected = errors.length;
  // The store is flushed at the end of the next frame, and written through after it.
  const written = async (line) => {
    await ok(line);
    await page.waitForFunction(() => !window.tessera.command('dump').store.pending, null, { timeout: 5000 });
    await frames(2);
    await page.evaluate(() => window.tessera.stored());
    return (await ok('dump')).store;
  };
  let store = await written('theme dark');
  assert.equal(store.persistent, false, JSON.stringify(store));
  assert.equal(store.keeping, false);
  assert.match(store.lastError, /IndexedDB could not be written/);
  assert.ok(errors.slice(expected).every((e) => /IndexedDB|not kept/.test(e)), errors.join('\n'));
  errors.length = expected;
  await page.evaluate(() => { window.refuseStore = false; });
  store = await written('theme light');
  assert.equal(store.persistent, true, JSON.stringify(store));
  assert.equal(store.keeping, true);

  // Out of sight (another app in front, the phone locked): the game loses the focus and is saved.
  const writes = (await ok('dump')).store.writes;
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  dump = await ok('dump');
  assert.equal(dump.focus, false);
  assert.ok(dump.pause.reasons.includes('noFocus'), JSON.stringify(dump.pause));
  assert.ok(dump.store.writes > writes, 'the autosave wrote the store');
  await hide(false);
  assert.equal((await ok('dump')).focus, true);

  // A reload is a closed tab coming back: the game resumes from IndexedDB.
  const reloadResumed = async (why) => {
    await page.evaluate(() => window.tessera.stored());
    await page.reload();
    await started();
    // The stored game reopens by itself a moment after the start and is rebuilt from the store.
    await page.waitForFunction(() => {
      const d = window.tessera.command('dump');
      return d.tray !== null && d.board !== null && !d.PlayFromLastStatus && d.gate.open;
    }, null, { timeout: 10000 }).catch(() => {});
    await frames(30);
    const back = await ok('dump');
    assert.ok(back.board, `${why}: the game is back (screens ${JSON.stringify(back.screens)})`);
    assert.equal(back.mode, 'classic');
    assert.equal(back.board.cells.filter((c) => c.filled).length, filled, `${why}: the board as it was left`);
    assert.equal(back.play.Score, score, `${why}: the score as it was left`);
    assert.deepEqual(back.tray.map((t) => t.piece), tray, `${why}: the tray as it was left`);
    assert.equal(back.theme, 'light');
    return back;
  };
  await reloadResumed('after the reload');
  await shot('4-reloaded');
  assert.deepEqual(errors, [], 'no errors in the page');

  // IndexedDB refusing the read once: the page plays on a fresh store and writes nothing, so the
  // stored game is still there at the next reload.
  await context.addInitScript(() => {
    if (sessionStorage.getItem('refuseRead') !== '1') return;
    sessionStorage.removeItem('refuseRead');
    const open = IDBFactory.prototype.open;
    let first = true;
    IDBFactory.prototype.open = function (...args) {
      if (!first) return open.apply(this, args);
      first = false;
      throw new DOMException('refused this once', 'UnknownError');
    };
  });
  await page.evaluate(() => sessionStorage.setItem('refuseRead', '1'));
  await page.reload();
  await started();
  store = await written('theme dark');
  assert.equal(store.persistent, false, JSON.stringify(store));
  assert.match(store.lastError, /IndexedDB could not be read/);
  assert.equal((await ok('dump')).board, null, 'a fresh store: no game to resume');
  assert.ok(errors.every((e) => /IndexedDB|not kept/.test(e)), errors.join('\n'));
  errors.length = 0;
  await reloadResumed('after a read IndexedDB refused');
  assert.deepEqual(errors, [], 'no errors in the page');

  // A kill right after a move: IndexedDB's write of it is still under way (its transaction kept
  // open) when the page's process dies; the next start has the move, from localStorage.
  const aheadKey = 'tessera.storeAhead';
  await page.evaluate(() => {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
      const t = transaction.call(this, names, mode, ...rest);
      if (mode === 'readwrite') {
        const store = t.objectStore(t.objectStoreNames[0]);
        const busy = () => { store.count().onsuccess = busy; };
        busy();
      }
      return t;
    };
  });
  const before = await ok('dump');
  const empty = before.board.cells.findIndex((c) => !c.filled);
  let moved = null;
  for (let slot = 1; slot <= 3 && !moved; ++slot) {
    const answer = await ok(`place ${slot} ${Math.floor(empty / before.board.columns)} ${empty % before.board.columns}`);
    if (answer.accepted) moved = answer;
  }
  assert.ok(moved, 'a piece was placed');
  await ok('wait 1');
  const afterMove = await ok('dump');
  assert.equal(afterMove.store.pending, false, 'the move is in the store');
  const cellsAfterMove = afterMove.board.cells.filter((c) => c.filled).length;
  assert.ok(cellsAfterMove > filled, 'the move filled cells');
  const ahead = await page.evaluate(() => ({ ...window.tessera.ahead, writing: window.tesseraSync.running }));
  assert.equal(ahead.writing, true, 'IndexedDB is still writing the move');
  console.log(`the store's copy in localStorage: ${ahead.copies} copies, ${ahead.bytes} bytes, ` +
              `the longest ${ahead.longestMs.toFixed(2)} ms`);
  // The page's process killed outright: every renderer of the browser (no other page is open).
  const processes = await browser.newBrowserCDPSession().then((s) => s.send('SystemInfo.getProcessInfo'));
  const gone = new Promise((resolve) => page.once('crash', resolve));
  for (const p of processes.processInfo) if (p.type === 'renderer') process.kill(p.id, 'SIGKILL');
  await gone;
  await page.close();
  const revived = await context.newPage();
  const warnings = [];
  revived.on('console', (m) => warnings.push(m.text()));
  await revived.goto(url);
  await revived.waitForFunction(() => {
    const d = window.tessera && window.tessera.firstFrameMs !== null && window.tessera.command('dump');
    return d && d.board && d.tray && d.gate.open;
  }, null, { timeout: 20000 });
  const back = await revived.evaluate(() => window.tessera.command('dump'));
  assert.equal(back.board.cells.filter((c) => c.filled).length, cellsAfterMove, 'the board has the move');
  assert.equal(back.play.Score, afterMove.play.Score, 'the score has the move');
  assert.deepEqual(back.tray.map((t) => t.piece), afterMove.tray.map((t) => t.piece), 'the tray as after the move');
  assert.ok(warnings.some((w) => /came back from its copy in localStorage/.test(w)), warnings.join('\n'));
  // Once IndexedDB has what the copy holds, the copy goes.
  const copyGone = (what) => revived.waitForFunction((k) => localStorage.getItem(k) === null, aheadKey, { timeout: 5000 })
    .catch(() => assert.fail(`${what}: the copy in localStorage stays after IndexedDB has it`));
  await copyGone('after the kill');

  // A copy in localStorage that cannot be used (damaged, foreign) is said, and IndexedDB's copy
  // is played. The copy is put there as the page loads, after the last page's own.
  await revived.addInitScript((k) => {
    const record = sessionStorage.getItem('plantAhead');
    if (record === null) return;
    sessionStorage.removeItem('plantAhead');
    localStorage.setItem(k, record);
  }, aheadKey);
  for (const [what, record] of [
    ['damaged', 'tessera store ahead 1\ngeneration 99\nfile tessera.db 3 0000000000000000\nAAAA\nend\n'],
    ['foreign', '{"game":"another page of this address"}'],
  ]) {
    await revived.evaluate(() => window.tessera.stored());
    await revived.evaluate((r) => sessionStorage.setItem('plantAhead', r), record);
    warnings.length = 0;
    await revived.reload();
    await revived.waitForFunction(() => {
      const d = window.tessera && window.tessera.firstFrameMs !== null && window.tessera.command('dump');
      return d && d.board && d.tray && d.gate.open;
    }, null, { timeout: 20000 });
    const kept = await revived.evaluate(() => window.tessera.command('dump'));
    assert.equal(kept.board.cells.filter((c) => c.filled).length, cellsAfterMove, `${what}: IndexedDB's game`);
    assert.ok(warnings.some((w) => /copy in localStorage was not used .*IndexedDB's copy is/.test(w)), `${what}: ${warnings.join('\n')}`);
    await copyGone(what);
  }
  assert.deepEqual(errors, [], 'no errors in the page');
  await context.close();

  // A browser that refuses IndexedDB altogether (some private modes): the game starts on a store
  // of its own, and its main screen says that nothing is kept.
  const refused = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await refused.addInitScript(() => {
    IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
  });
  const privatePage = await refused.newPage();
  await privatePage.goto(url);
  await privatePage.waitForFunction(() => window.tessera && window.tessera.firstFrameMs !== null, null, { timeout: 20000 });
  await privatePage.evaluate((line) => window.tessera.command(line), 'wait 0.5');
  store = (await privatePage.evaluate(() => window.tessera.command('dump'))).store;
  assert.equal(store.persistent, false, JSON.stringify(store));
  assert.equal(store.keeping, false);
  assert.match(store.lastError, /IndexedDB could not be read/);
  if (shots) await privatePage.screenshot({ path: path.join(shots, '5-not-kept.png') });

  // The game ended: the page says so in the game's language and offers to play again.
  const privateOk = async (line) => {
    const answer = await privatePage.evaluate((l) => window.tessera.command(l), line);
    assert.equal(answer.ok, true, `${line}: ${JSON.stringify(answer)}`);
  };
  await privateOk('click BtnTrans');
  await privateOk('wait 1');
  await privateOk('lang German');
  await privateOk('quit');
  await privatePage.waitForSelector('#message:not([hidden])', { timeout: 5000 });
  // The page's own message box, and the language the page says it speaks.
  const messageOf = (p) => p.evaluate(() => {
    const box = document.getElementById('message');
    const again = box.querySelector('button');
    return { shown: !box.hidden, text: box.querySelector('p').textContent, again: again.hidden ? null : again.textContent,
             lang: document.documentElement.lang };
  });
  const message = () => messageOf(privatePage);
  assert.deepEqual(await message(), { shown: true, text: 'Tessera wurde beendet.', again: 'Erneut spielen', lang: 'de' });
  if (shots) await privatePage.screenshot({ path: path.join(shots, '6-ended.png') });
  await privatePage.click('#message button');
  await privatePage.waitForFunction(() => window.tessera.command('dump').ok !== false, null, { timeout: 5000 });
  assert.equal((await message()).shown, false, 'the card goes with the new start');

  // Thai: its word dictionary is not in the first download, nor fetched for the chooser's names;
  // it comes when Thai is chosen, and the Thai welcome then wraps between words.
  const thai = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const thaiPage = await thai.newPage();
  const asked = [];
  thaiPage.on('request', (r) => { if (/thbrk\.tri$/.test(r.url())) asked.push(r.url()); });
  const thaiErrors = [];
  thaiPage.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.location().url)) thaiErrors.push(m.text()); });
  await thaiPage.goto(url);
  await thaiPage.waitForFunction(() => window.tessera && window.tessera.firstFrameMs !== null, null, { timeout: 20000 });
  const thaiOk = async (line) => {
    const answer = await thaiPage.evaluate((l) => window.tessera.command(l), line);
    assert.equal(answer.ok, true, `${line}: ${JSON.stringify(answer)}`);
    return answer;
  };
  assert.equal((await thaiOk('dump')).text.thaiWords.state, 'waiting');
  await thaiOk('click BtnTrans');
  await thaiOk('wait 1');
  assert.deepEqual(asked, [], 'the chooser fetches no dictionary');
  await thaiOk('lang Thai');
  await thaiOk('click UIHide');
  await thaiOk('wait 1');
  await thaiOk('click OnPlayClassicButtonPressed');  // a first game: the welcome, a long Thai text
  await thaiPage.waitForFunction(() => {
    const d = window.tessera.command('dump');
    return d.text.thaiWords.state === 'read' && d.screens.some((x) => x.name === 'Classic_HelpIntro');
  }, null, { timeout: 10000 });
  const words = (await thaiOk('dump')).text.thaiWords;
  assert.equal(words.dictionary, '/fonts/thbrk.tri');
  assert.equal(asked.length, 1, `the dictionary is fetched once (${asked})`);
  assert.deepEqual(thaiErrors, [], 'no errors in the page');
  await thaiOk('wait 1');
  if (shots) await thaiPage.screenshot({ path: path.join(shots, '7-thai.png') });
  await thai.close();

  // A browser that gives the page no WebGL: the page says the game could not start, in the
  // browser's language (the game never ran to choose one), and offers no Play again.
  const noWebGL = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
  await noWebGL.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/i.test(String(kind)) ? null : getContext.call(this, kind, ...rest);
    };
  });
  const noWebGLPage = await noWebGL.newPage();
  await noWebGLPage.goto(url);
  await noWebGLPage.waitForSelector('#message:not([hidden])', { timeout: 20000 });
  assert.deepEqual(await messageOf(noWebGLPage),
                   { shown: true, text: "Tessera n'a pas pu démarrer. Rechargez la page ou essayez un autre navigateur.", again: null, lang: 'fr' });
  await noWebGL.close();

  // A browser without JavaScript: the page cannot know its reader's language, so its one line says
  // that the game needs JavaScript in several languages, each from the table and marked with its own.
  const table = readFileSync(path.join(here, '../../assets/localization.tsv'), 'utf8').split('\n').map((l) => l.split('\t'));
  const needs = table.find((row) => row[0] === 'PageNeedsScript');
  const textOf = (language) => needs[table[0].indexOf(language)];
  const noScript = await browser.newContext({ viewport: { width: 390, height: 844 }, javaScriptEnabled: false });
  const noScriptPage = await noScript.newPage();
  await noScriptPage.goto(url);
  const line = noScriptPage.locator('#noscript');
  assert.equal(await line.isVisible(), true, 'the line shows without script');
  const parts = await line.locator('bdi').evaluateAll((all) => all.map((b) => ({ lang: b.lang, dir: b.dir, text: b.textContent })));
  assert.ok(parts.length >= 5, JSON.stringify(parts));
  assert.deepEqual(parts.find((p) => p.lang === 'en'), { lang: 'en', dir: '', text: textOf('English') });
  assert.deepEqual(parts.find((p) => p.lang === 'fr'), { lang: 'fr', dir: '', text: textOf('French') });
  assert.deepEqual(parts.find((p) => p.lang === 'ar'), { lang: 'ar', dir: 'rtl', text: textOf('Arabic') });
  if (shots) await noScriptPage.screenshot({ path: path.join(shots, '7-no-script.png') });
  await noScript.close();

  // The program cannot be loaded (its script or its WebAssembly does not come): the page says the
  // game could not start, in the language last played here, else the browser's.
  const notStartedOf = (language) => table.find((row) => row[0] === 'PageNotStarted')[table[0].indexOf(language)];
  const cases = [
    { what: 'no script, a Spanish browser', blocked: '**/tessera.js', locale: 'es-ES', stored: null, language: 'Spanish', lang: 'es' },
    { what: 'no WebAssembly, German played last', blocked: '**/tessera.wasm', locale: 'fr-FR', stored: 'de', language: 'German', lang: 'de' },
    { what: 'no script, a Taiwanese browser', blocked: '**/tessera.js', locale: 'zh-TW', stored: null, language: 'ChineseTW', lang: 'zh-Hant' },
  ];
  for (const c of cases) {
    const broken = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: c.locale });
    if (c.stored) await broken.addInitScript((tag) => localStorage.setItem('tessera.language', tag), c.stored);
    await broken.route(c.blocked, (r) => r.abort());
    const brokenPage = await broken.newPage();
    await brokenPage.goto(url);
    await brokenPage.waitForSelector('#message:not([hidden])', { timeout: 20000 });
    assert.deepEqual(await messageOf(brokenPage), { shown: true, text: notStartedOf(c.language), again: null, lang: c.lang }, c.what);
    await broken.close();
  }
  console.log('browser test: passed');
} catch (e) {
  failed = true;
  console.error(`browser test: FAILED: ${e.stack || e}`);
} finally {
  await browser.close();
  server.removeAllListeners('exit');
  server.kill();
}
process.exit(failed ? 1 : 0);
