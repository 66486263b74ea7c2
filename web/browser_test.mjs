// The browser test: headless Chromium (software WebGL 2) plays the built page from a loopback
// server as a phone would. It waits for the harbour, checks a screenshot, taps, drags the
// stick and sees the player walk, reloads and finds the save again, and fails on any error in
// the browser's console. It prints how long the page took to its first harbour frame, the frame
// time and the download size.
//   node web/browser_test.mjs [page dir] [output dir]
// QM_CHROMIUM names the browser; otherwise `chromium` (or chromium-browser) on PATH.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.argv[2] || path.join(here, '..', 'build-web', 'page');
const outDir = process.argv[3] || path.join(here, '..', 'build-web', 'browser-test');
const W = 450, H = 975;

function findChromium() {
  if (process.env.QM_CHROMIUM) return process.env.QM_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  }
  return null;
}

// A screenshot's pixels: Chromium writes 8-bit RGB or RGBA PNGs without interlacing.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || data[12] !== 0 || (type !== 2 && type !== 6))
        throw new Error('unexpected screenshot format');
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = y * (stride + 1) + 1, dst = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[dst + x - bpp] : 0;
      const b = y > 0 ? px[dst - stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[dst - stride + x - bpp] : 0;
      let v = raw[src + x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[dst + x] = v & 255;
    }
  }
  return { width, height, bpp, px };
}

// How varied the picture is (distinct colours at 4 bits a channel) and how much of it is sea
// (clearly blue: blue well above red and at least green).
function lookAt(png) {
  const { width, height, bpp, px } = decodePng(png);
  const colours = new Set();
  let sea = 0;
  for (let i = 0; i < width * height; i++) {
    const r = px[i * bpp], g = px[i * bpp + 1], b = px[i * bpp + 2];
    colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    if (b > r + 30 && b >= g && b > 60) sea++;
  }
  return { width, height, colours: colours.size, sea: sea / (width * height) };
}

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('Browser test skipped: Chromium is not installed (Debian packages chromium, chromium-driver)');
  process.exit(0);
}
const { chromium } = await import('playwright-core');
fs.mkdirSync(outDir, { recursive: true });

const { server, url, sizes } = await startServer(pageDir);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
const errors = [];
let failed = false;
try {
  const context = await browser.newContext({
    viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e && e.stack || e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  const cdp = await context.newCDPSession(page);

  const hooks = () => page.evaluate(() => ({
    first: window.quaymora.firstHarbourMs, ended: window.quaymora.ended,
    player: window.quaymora.player(), saves: window.quaymora.saves(), stored: window.quaymora.stored(),
    sound: window.quaymora.sound(),
  }));
  const waitFor = async (what, test, seconds) => {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const h = await hooks();
      if (test(h)) return h;
      if (h.ended !== null) throw new Error(`the page ended (${h.ended}) while waiting for ${what}`);
      if (Date.now() > until) throw new Error(`no ${what} within ${seconds} s`);
      await page.waitForTimeout(250);
    }
  };
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  // A thumb on open ground, pushed up the screen and held there.
  const drag = async () => {
    await touch('touchStart', 225, 760);
    for (let i = 1; i <= 10; i++) {
      await touch('touchMove', 225, 760 - i * 12);
      await page.waitForTimeout(16);
    }
    await page.waitForTimeout(1500);
    await touch('touchEnd');
  };
  const frameTime = () => page.evaluate(() => new Promise((done) => {
    const t = [];
    const step = (now) => { t.push(now); if (t.length < 90) requestAnimationFrame(step); else done(t); };
    requestAnimationFrame(step);
  }));

  // 1. The page starts and hands over to the harbour.
  await page.goto(url);
  let h = await waitFor('harbour', (s) => s.first !== null && s.player, 240);
  const firstMs = h.first;
  const spawn = h.player;
  check('the harbour comes up', true, `first harbour frame after ${(firstMs / 1000).toFixed(1)} s`);

  // 2. A screenshot once the start-up screen has faded: a varied picture with sea in it.
  await page.waitForTimeout(2500);
  const shotPath = path.join(outDir, 'harbour.png');
  const look = lookAt(await page.screenshot({ path: shotPath }));
  check('the screenshot is a varied picture with sea', look.colours >= 64 && look.sea >= 0.1,
        `${look.width}x${look.height}, ${look.colours} colours, ${(look.sea * 100).toFixed(0)}% sea, ${shotPath}`);

  const times = await frameTime();
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const medianMs = gaps[gaps.length >> 1];
  const meanMs = (times[times.length - 1] - times[0]) / (times.length - 1);

  // 3. Taps close what the first visit shows (the login reward); then the stick walks. The
  // first touch also lets the sound start.
  const soundBefore = (await hooks()).sound;
  let moved = 0, at = spawn;
  for (let attempt = 0; attempt < 5 && moved < 0.5; attempt++) {
    await page.touchscreen.tap(225, 480);
    await page.waitForTimeout(900);
    const before = (await hooks()).player;
    await drag();
    await page.waitForTimeout(600);
    at = (await hooks()).player;
    moved = Math.hypot(at[0] - before[0], at[1] - before[1]);
  }
  const soundAfter = (await hooks()).sound;
  // Headless Chromium lets sound start without a touch, so only "running after it" is checked.
  check('the sound runs after the first touch', soundAfter === 'running',
        `audio ${soundBefore} before, ${soundAfter} after`);
  check('taps and a drag of the stick move the player', moved >= 0.5,
        `from (${spawn.map((v) => v.toFixed(2))}) to (${at.map((v) => v.toFixed(2))})`);

  // 4. The next save reaches the browser's storage, and a reload brings the player back there.
  h = await hooks();
  const stood = h.player;
  const storedBefore = h.stored;
  h = await waitFor('stored save', (s) => s.stored > storedBefore, 90);
  await page.waitForTimeout(300);
  await page.reload();
  h = await waitFor('harbour after the reload', (s) => s.first !== null && s.player, 240);
  const back = h.player;
  const off = Math.hypot(back[0] - stood[0], back[1] - stood[1]);
  const fromSpawn = Math.hypot(back[0] - spawn[0], back[1] - spawn[1]);
  check('the save is restored after a reload', off < 0.25 && fromSpawn >= 0.5,
        `player at (${back.map((v) => v.toFixed(2))}), saved at (${stood.map((v) => v.toFixed(2))})`);

  await page.waitForTimeout(1000);
  check('no error in the browser console', errors.length === 0, errors.slice(0, 5).join(' | '));

  await context.close();

  // 5. A browser without WebGL 2 gets the page's message, and the game is not even loaded.
  const plain = await chromium.launch({ executablePath: chromiumPath, headless: true,
    args: ['--disable-webgl', '--disable-webgl2', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'] });
  try {
    const p2 = await (await plain.newContext({ viewport: { width: W, height: H } })).newPage();
    const asked = [];
    p2.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await p2.goto(url);
    await p2.waitForTimeout(1000);
    const said = await p2.evaluate(() => ({ ended: window.quaymora.ended,
      text: document.getElementById('qm-note').textContent }));
    check('without WebGL 2 the page says so and loads nothing more',
          said.ended === 'no-webgl2' && /WebGL 2/.test(said.text) && !asked.includes('/index.wasm'),
          said.text.slice(0, 60));
  } finally {
    await plain.close();
  }

  const mb = (n) => (n / 1048576).toFixed(2);
  console.log(`WEB start to first harbour frame: ${firstMs.toFixed(0)} ms`);
  console.log(`WEB frame time: ${medianMs.toFixed(1)} ms median, ${meanMs.toFixed(1)} ms mean (software WebGL)`);
  console.log(`WEB download: ${mb(sizes.gz)} MB compressed (${mb(sizes.raw)} MB uncompressed; aim < 15 MB)`);
  check('the download is under 15 MB compressed', sizes.gz < 15 * 1048576);
} catch (e) {
  failed = true;
  console.log(`FAIL browser test: ${e.message}`);
  if (errors.length) console.log(`console errors: ${errors.slice(0, 5).join(' | ')}`);
} finally {
  await browser.close();
  server.close();
}
const passed = results.filter((r) => r.ok).length;
const bad = results.length - passed + (failed ? 1 : 0);
console.log(`browser: ${passed} passed, ${bad} failed`);
process.exit(bad ? 1 : 0);
