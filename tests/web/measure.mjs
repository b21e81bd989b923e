// The browser build's figures, measured in headless Chromium on this machine and printed as one
// JSON line: time from navigation to the first drawn frame, the page's compressed weight, the
// frame work (median and 99th percentile) on level 111 with moves in flight at 1080 × 1920,
// and the heap after ten levels. Also writes a phone-shaped screenshot to OUT/phone.png.
//   node --experimental-websocket tests/web/measure.mjs SITE OUT
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Browser, findChromium, serve } from './browser.mjs';

const [site, out] = process.argv.slice(2);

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
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}
async function started(page) {
  await page.eval('vials.ready');
  await page.eval('new Promise(function (r) { (function poll() { if (vials.stats.firstFrameMs !== null) r(); else setTimeout(poll, 10); })(); })');
  return page.eval('vials.stats.firstFrameMs');
}
const pause = (ms) => `new Promise(function (r) { setTimeout(r, ${ms}); })`;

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

  // Level 111, a move started every 0.4 s through the hook, the page's own frames in between.
  await page.eval('localStorage.clear(); localStorage.setItem("vials/LevelNumber", "i:111"); true');
  await page.reload();
  await started(page);
  await page.eval(pause(500));
  await page.eval('vials.stats.frames.length = 0; vials.stats.painted = 0; true');
  const level = JSON.parse((await page.eval('vials.script(["dump level"])')).find((l) => l.includes('"level"'))).json;
  const tubes = level.m_tubes.length;
  let seed = 7;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  for (let i = 0; i < 25; ++i) {
    const from = random(tubes), to = random(tubes);
    await page.eval(`vials.script(["click tube:${from}", "click tube:${to}"]).length`);
    await page.eval(pause(400));
  }
  const frames = await page.eval('vials.stats.frames.slice()');
  report.level = 111;
  report.frames = frames.length;
  report.painted = await page.eval('vials.stats.painted');
  report.frame_median_ms = +percentile(frames, 0.5).toFixed(2);
  report.frame_p99_ms = +percentile(frames, 0.99).toFixed(2);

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

  // A phone's shape: 412 × 915 CSS pixels at 2.625.
  const phone = await browser.page(412, 915, 2.625);
  await phone.navigate(server.url);
  await started(phone);
  await phone.eval(pause(300));
  writeFileSync(join(out, 'phone.png'), await phone.screenshot());
  const wide = await browser.page(915, 412, 2.625);
  await wide.navigate(server.url);
  await started(wide);
  await wide.eval(pause(300));
  writeFileSync(join(out, 'phone-landscape.png'), await wide.screenshot());
  console.log(JSON.stringify(report));
} finally {
  browser.close();
  server.close();
}
