// A notched phone in the browser: loads build-web/ in headless Chromium with the screen's
// safe-area insets set (the DevTools protocol's safe-area override: the page reads them through
// env(safe-area-inset-*)), upright and turned sideways, opens the settings and then the
// backgrounds collection on each, and writes OUT/notch-NAME.json (the `dump layout` lines of the
// board, the settings and the collection), OUT/notch-NAME.png, -menu.png and -backgrounds.png
// (the page's pictures) and OUT/notch-NAME-misshapen.json (pictures drawn out of shape).
//   node --experimental-websocket tests/web/notch.mjs SITE OUT
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, findChromium, serve } from './browser.mjs';

const [site, out] = process.argv.slice(2);
const frames = (count) => `new Promise(function (r) { var n = 0; (function f() { if (++n > ${count}) r(); else requestAnimationFrame(f); })(); })`;

// CSS pixels: an upright phone with a status bar and a home indicator, and the same phone turned.
const phones = [
  { name: 'upright', width: 390, height: 844, insets: { top: 47, right: 0, bottom: 34, left: 0 } },
  { name: 'sideways', width: 844, height: 390, insets: { top: 0, right: 47, bottom: 21, left: 47 } },
];

const server = await serve(site);
const browser = await Browser.launch(findChromium());
try {
  for (const phone of phones) {
    const page = await browser.page(phone.width, phone.height, 3);
    const i = phone.insets;
    await page.send('Emulation.setSafeAreaInsetsOverride', {
      insets: { top: i.top, topMax: i.top, right: i.right, rightMax: i.right, bottom: i.bottom, bottomMax: i.bottom,
                left: i.left, leftMax: i.left },
    });
    await page.navigate(server.url);
    await page.eval('vials.ready');
    await page.eval('localStorage.clear(); localStorage.setItem("vials/LevelNumber", "i:9"); true');
    await page.reload();
    await page.eval('vials.ready');
    await page.eval(frames(5));
    const lines = [];
    const dump = async () => lines.push(...(await page.eval('vials.script(["dump layout"])')).filter((l) => l.includes('"layout"')));
    await dump();
    writeFileSync(join(out, `notch-${phone.name}.png`), await page.screenshot());
    await page.eval('vials.script(["click menu", "wait 0.5"]).length');
    await page.eval(frames(3));
    await dump();
    writeFileSync(join(out, `notch-${phone.name}-menu.png`), await page.screenshot());
    await page.eval('vials.script(["click menu.background", "wait 0.5"]).length');
    await page.eval(frames(3));
    await dump();
    writeFileSync(join(out, `notch-${phone.name}-backgrounds.png`), await page.screenshot());
    writeFileSync(join(out, `notch-${phone.name}.json`), lines.join('\n') + '\n');
    writeFileSync(join(out, `notch-${phone.name}-misshapen.json`), JSON.stringify(await page.eval('vials.stats.misshapen')) + '\n');
    await page.send('Page.close').catch(() => {});
  }
} finally {
  browser.close();
  server.close();
}
