// The browser build's figures, measured in headless Chromium on this machine and printed as one
// JSON line: time from navigation to the first drawn frame, the page's compressed weight, frame
// times on level 111 with moves in flight at 1080 × 1920 for each game, and the heap after ten
// levels. Also writes phone-shaped screenshots to OUT (portrait and landscape).
//   node --experimental-websocket tests/web/measure.mjs SITE OUT [liquid|balls ...]
//
// A frame's time is the browser's main-thread work for that animation frame (its
// BeginMainFrame in Chromium's trace: the game's step and drawing calls, then the canvas's
// rasterisation and the commit), over the frames that painted something; `game_*` is the
// game's own part of every frame, as the page timed it.
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Browser, findChromium, legalMove, serve } from './browser.mjs';

const [site, out, ...gameArgs] = process.argv.slice(2);
const games = gameArgs.length > 0 ? gameArgs : ['liquid', 'balls'];
mkdirSync(out, { recursive: true });

function weight(dir) {
  let raw = 0, gz = 0;
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (name === 'cmake') continue;
    if (statSync(path).isDirectory()) { const w = weight(path); raw += w.raw; gz += w.gz; continue; }
    const bytes = readFileSync(path);
    raw += bytes.length;
    gz += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gz };
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : null;
}
const ms = (v) => (v === null ? null : +v.toFixed(2));
async function started(page) {
  await page.eval('vials.ready');
  await page.eval('new Promise(function (r) { (function poll() { if (vials.stats.firstFrameMs !== null) r(); else setTimeout(poll, 10); })(); })');
  return page.eval('vials.stats.firstFrameMs');
}
const pause = (ms) => `new Promise(function (r) { setTimeout(r, ${ms}); })`;

// The main thread's BeginMainFrame spans of a trace, each with whether the game painted in it
// (the page stamps the trace then).
function mainFrames(events) {
  const frames = events.filter((e) => e.name === 'ProxyMain::BeginMainFrame' && e.ph === 'X').sort((a, b) => a.ts - b.ts);
  const stamps = events.filter((e) => e.name === 'TimeStamp' && e.args?.data?.message === 'vials painted').sort((a, b) => a.ts - b.ts);
  let j = 0;
  return frames.map((f) => {
    while (j < stamps.length && stamps[j].ts < f.ts) ++j;
    const inside = j < stamps.length && stamps[j].tid === f.tid && stamps[j].ts <= f.ts + f.dur;
    return { ms: f.dur / 1000, painted: inside };
  });
}

async function frameTimes(browser, server, game) {
  const page = await browser.page(360, 640, 3);
  await page.navigate(server.url);
  await started(page);
  await page.eval(`localStorage.clear(); localStorage.setItem("vials/LevelNumber", "i:111");
                   localStorage.setItem("vials/Variant", "s:${game}"); true`);
  await page.reload();
  await started(page);
  await page.eval(pause(500));
  await page.eval('vials.stats.frames.length = 0; vials.stats.painted = 0; vials.stats.stamp = true; true');
  const events = [];
  const listener = (m) => { if (m.method === 'Tracing.dataCollected') events.push(...m.params.value); };
  browser.listeners.push(listener);
  await page.send('Tracing.start', { categories: 'cc,devtools.timeline', transferMode: 'ReportEvents' });
  // A legal move started every 0.3 s through the hook, so that several are in flight at once.
  let seed = 7, moves = 0;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  for (let i = 0; i < 30; ++i) {
    const move = await legalMove(page, random);
    if (!move) break;
    await page.eval(`vials.script(["click tube:${move[0]}", "click tube:${move[1]}"]).length`);
    ++moves;
    await page.eval(pause(300));
    // Random moves can leave a board that cannot be solved: its dialog offers a restart.
    const layout = (await page.eval('vials.script(["dump layout"])')).find((l) => l.includes('"layout"'));
    if (layout && layout.includes('Dialogs/Stuck/')) await page.eval('vials.script(["click stuck.restart"]).length');
  }
  const done = new Promise((r) => browser.listeners.push((m) => { if (m.method === 'Tracing.tracingComplete') r(); }));
  await page.send('Tracing.end');
  await done;
  browser.listeners.splice(browser.listeners.indexOf(listener), 1);
  const frames = mainFrames(events).filter((f) => f.painted).map((f) => f.ms);
  const work = await page.eval('vials.stats.frames.slice()');
  await page.send('Page.close').catch(() => {});
  return {
    moves, frames: frames.length,
    frame_median_ms: ms(percentile(frames, 0.5)), frame_p99_ms: ms(percentile(frames, 0.99)),
    game_median_ms: ms(percentile(work, 0.5)), game_p99_ms: ms(percentile(work, 0.99)),
  };
}

const server = await serve(site);
const browser = await Browser.launch(findChromium());
const report = {};
try {
  const page = await browser.page(360, 640, 3);
  await page.navigate(server.url);
  report.first_frame_ms = Math.round(await started(page));
  const w = weight(site);
  report.page_mb = +(w.raw / 1048576).toFixed(2);
  report.page_gzip_mb = +(w.gz / 1048576).toFixed(2);
  report.level = 111;
  for (const game of games) report[game] = await frameTimes(browser, server, game);

  // Ten levels won with the cheat panel's "win", as a tester would.
  await page.eval('localStorage.clear(); true');
  await page.reload();
  await started(page);
  const win = [];
  for (let i = 0; i < 7; ++i) win.push('click cheat.activate');
  win.push('press cheat.hold:0', 'release cheat.hold:0', 'type cheat.input win', 'click cheat.validate', 'wait 1.5', 'click next', 'wait 0.5');
  for (let i = 0; i < 10; ++i) {
    const trace = await page.eval(`vials.script(${JSON.stringify(win)})`);
    const error = trace.find((l) => l.includes('"error"'));
    if (error) throw new Error('level ' + (i + 1) + ': ' + error);
  }
  await page.send('HeapProfiler.collectGarbage');
  report.level_after = JSON.parse((await page.eval('vials.script(["dump prefs"])'))[0]).values.LevelNumber;
  report.js_heap_mb = +((await page.eval('performance.memory.usedJSHeapSize')) / 1048576).toFixed(1);
  report.wasm_memory_mb = +((await page.eval('Module.HEAP8.length')) / 1048576).toFixed(1);

  // A phone's shape: 412 × 915 CSS pixels at 2.625, upright and turned.
  for (const [name, width, height] of [['phone', 412, 915], ['phone-landscape', 915, 412]]) {
    const phone = await browser.page(width, height, 2.625);
    await phone.navigate(server.url);
    await started(phone);
    await phone.eval(pause(300));
    writeFileSync(join(out, name + '.png'), await phone.screenshot());
  }
  console.log(JSON.stringify(report));
} finally {
  browser.close();
  server.close();
}
