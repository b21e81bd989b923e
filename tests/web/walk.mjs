// A script on a new player's page in a browser set to a language: loads build-web/ in headless
// Chromium (a phone's 360 × 640 viewport at 3 device pixels), clears what the page kept, runs
// the script through window.vials.script and writes the trace lines. With SHOTS, the script's
// parts between `dump layout` lines run one at a time, each followed by a screenshot
// SHOTS/LOCALE-N.png. Also writes OUT/misshapen-LOCALE.json: the sprites the page drew stretched
// out of the shape they were painted at (by name and pixel size; none should be).
//   node --experimental-websocket tests/web/walk.mjs SITE LOCALE SCRIPT SEED OUT [SHOTS]
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, findChromium, serve } from './browser.mjs';

const [site, locale, scriptPath, seed, out, shots] = process.argv.slice(2);
const lines = readFileSync(scriptPath, 'utf8').split('\n').filter((l) => l.length > 0);
const frames = (count) => `new Promise(function (r) { var n = 0; (function f() { if (++n > ${count}) r(); else requestAnimationFrame(f); })(); })`;

const server = await serve(site);
const browser = await Browser.launch(findChromium());
try {
  const page = await browser.page(360, 640, 3);
  // The page takes its language from the browser's, as a player's phone sets it.
  await page.send('Emulation.setUserAgentOverride', { userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile', acceptLanguage: locale });
  await page.navigate(server.url);
  await page.eval('vials.ready');
  await page.eval('localStorage.clear(); true');
  await page.reload();
  await page.eval('vials.ready');
  await page.eval(frames(3));
  const parts = [[]];
  for (const line of lines) {
    parts[parts.length - 1].push(line);
    if (shots && line === 'dump layout') parts.push([]);
  }
  const trace = [];
  for (let i = 0; i < parts.length; ++i) {
    if (parts[i].length === 0) continue;
    trace.push(...await page.eval(`vials.script(${JSON.stringify(parts[i])}, ${i === 0 ? Number(seed) : -1})`));
    if (!shots) continue;
    await page.eval(frames(3));
    writeFileSync(join(shots, `${locale}-${i + 1}.png`), await page.screenshot());
  }
  writeFileSync(join(out, `walk-${locale}.jsonl`), trace.join('\n') + '\n');
  writeFileSync(join(out, `misshapen-${locale}.json`), JSON.stringify(await page.eval('vials.stats.misshapen')) + '\n');
} finally {
  browser.close();
  server.close();
}
