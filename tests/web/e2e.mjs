// The browser end-to-end run: loads build-web/ in headless Chromium from a loopback server in a
// phone's viewport (360 × 640 at 3 device pixels: a 1080 × 1920 picture), plays a script through
// window.vials.script, takes a screenshot, reloads the page and dumps what it kept. The C++ test
// tests/e2e/browser_test.cpp compares the results with the desktop's.
//   node --experimental-websocket tests/web/e2e.mjs SITE SCRIPT SEED OUT
// writes OUT/trace.jsonl, OUT/web.png, OUT/flight-changes.png and OUT/flight-whole.png (moves
// in flight as the frames' repaints of their changes left the canvas, and the same picture
// painted whole), OUT/reload.jsonl, OUT/damaged.json (a damaged stored level) and OUT/page.json
// (first frame, console).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, findChromium, legalMove, serve } from './browser.mjs';

const [site, scriptPath, seed, out] = process.argv.slice(2);
const lines = readFileSync(scriptPath, 'utf8').split('\n');

async function started(page) {
  await page.eval('vials.ready');
  await page.eval('new Promise(function (r) { (function poll() { if (vials.stats.firstFrameMs !== null) r(); else setTimeout(poll, 10); })(); })');
  return page.eval('vials.stats.firstFrameMs');
}
// `count` animation frames of the page.
const frames = (count) => `new Promise(function (r) { var n = 0; (function f() { if (++n > ${count}) r(); else requestAnimationFrame(f); })(); })`;
// A few frames, so that the canvas shows the game's state after a script.
const settle = frames(3);

const server = await serve(site);
const browser = await Browser.launch(findChromium());
try {
  const page = await browser.page(360, 640, 3);
  await page.navigate(server.url);
  const firstFrameMs = await started(page);
  const trace = await page.eval(`vials.script(${JSON.stringify(lines)}, ${Number(seed)})`);
  writeFileSync(join(out, 'trace.jsonl'), trace.join('\n') + '\n');
  await page.eval(settle);
  writeFileSync(join(out, 'web.png'), await page.screenshot());
  // Two moves set off, the page's own frames repainting what changes, then held mid-flight.
  let state = 3;
  const random = (n) => { state = (state * 1103515245 + 12345) % 2147483648; return state % n; };
  for (let i = 0; i < 2; ++i) {
    const move = await legalMove(page, random);
    if (move) await page.eval(`vials.script(["click tube:${move[0]}", "click tube:${move[1]}"]).length`);
    await page.eval(frames(8));
  }
  await page.eval('vials.hold(true); true');
  writeFileSync(join(out, 'flight-changes.png'), await page.screenshot());
  await page.eval('vials.repaint(); true');
  writeFileSync(join(out, 'flight-whole.png'), await page.screenshot());
  await page.eval('vials.hold(false); true');
  await page.reload();
  await started(page);
  const reload = await page.eval('vials.script(["dump prefs"])');
  writeFileSync(join(out, 'reload.jsonl'), reload.join('\n') + '\n');
  // A damaged entry: the game plays on with the default and leaves the entry as it was.
  await page.eval('localStorage.setItem("vials/LevelNumber", "i:4x"); true');
  await page.reload();
  await started(page);
  const damaged = {
    dump: await page.eval('vials.script(["dump prefs"])'),
    stored: await page.eval('localStorage.getItem("vials/LevelNumber")'),
  };
  writeFileSync(join(out, 'damaged.json'), JSON.stringify(damaged) + '\n');
  writeFileSync(join(out, 'page.json'), JSON.stringify({ firstFrameMs, console: page.console }) + '\n');
  // A tall phone (20:9): the game lays itself out for the whole page, as in a window that shape.
  const tall = await browser.page(360, 800, 3);
  await tall.navigate(server.url);
  await started(tall);
  writeFileSync(join(out, 'tall.jsonl'), (await tall.eval('vials.script(["dump layout"])')).join('\n') + '\n');
  await tall.eval(settle);
  writeFileSync(join(out, 'misshapen-tall.json'), JSON.stringify(await tall.eval('vials.stats.misshapen')) + '\n');
} finally {
  browser.close();
  server.close();
}
