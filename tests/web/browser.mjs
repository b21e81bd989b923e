// A small driver of headless Chromium over the DevTools protocol, and a static file server on
// the loopback address: what the browser end-to-end test and the measurements share.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createReadStream, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.png': 'image/png', '.css': 'text/css', '.ttf': 'font/ttf', '.otf': 'font/otf', '.data': 'application/octet-stream' };

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  return null;
}

// Serves `root` on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(root) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    try { if (statSync(file).isDirectory()) file = join(file, 'index.html'); } catch { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
  }));
}

// A legal move of the level shown (from a tube with a top colour onto the same colour or into
// an empty tube with room), picked by `random`; null when there is none.
export async function legalMove(page, random) {
  const dump = (await page.eval('vials.script(["dump level"])')).find((l) => l.includes('"level"'));
  const tubes = JSON.parse(dump).json.m_tubes.map((t) => ({
    room: t.m_segmentTargetCount - t.m_segments.length,
    top: t.m_segments.length ? JSON.stringify(t.m_segments[t.m_segments.length - 1].m_color) : null,
  }));
  const moves = [];
  tubes.forEach((a, i) => tubes.forEach((b, j) => {
    if (i !== j && a.top !== null && b.room > 0 && (b.top === null || b.top === a.top)) moves.push([i, j]);
  }));
  return moves.length ? moves[random(moves.length)] : null;
}

export class Browser {
  static async launch(executable) {
    const profile = mkdtempSync(join(tmpdir(), 'vials-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
      '--autoplay-policy=no-user-gesture-required', 'about:blank'];
    // Chromium's sandbox cannot start as root; only then is it switched off.
    if (process.geteuid && process.geteuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const endpoint = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text)), 30000);
      child.stderr.on('data', (chunk) => {
        text += chunk;
        const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      child.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
    });
    const b = new Browser(child, profile, new WebSocket(endpoint));
    await new Promise((resolve, reject) => { b.ws.onopen = resolve; b.ws.onerror = reject; });
    return b;
  }

  constructor(child, profile, ws) {
    this.child = child; this.profile = profile; this.ws = ws; this.next = 1; this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
      } else if (msg.method) {
        this.listeners.forEach((l) => l(msg));
      }
    };
  }

  send(method, params = {}, sessionId) {
    const id = this.next++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.ws.send(JSON.stringify(msg));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // A page in a viewport of width × height CSS pixels at `ratio` device pixels each.
  async page(width, height, ratio) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  close() {
    try { this.ws.close(); } catch { /* closed */ }
    this.child.kill('SIGTERM');
    try { rmSync(this.profile, { recursive: true, force: true }); } catch { /* in use */ }
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser; this.sessionId = sessionId; this.console = [];
    browser.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') this.console.push(msg.params.args.map((a) => a.value).join(' '));
      if (msg.method === 'Runtime.exceptionThrown') this.console.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text));
    });
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const l = (msg) => { if (msg.sessionId === this.sessionId && msg.method === 'Page.loadEventFired') resolve(); };
      this.browser.listeners.push(l);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }
  async reload() {
    const loaded = new Promise((resolve) => {
      const l = (msg) => { if (msg.sessionId === this.sessionId && msg.method === 'Page.loadEventFired') resolve(); };
      this.browser.listeners.push(l);
    });
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }
  // The value of an expression (awaited when it is a promise).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  }
  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(r.data, 'base64');
  }
}
