// Serves the built page (build-web/page) on a loopback port, compressed where the browser
// accepts it. Only the page's own files are served; nothing else on the disk can be asked for.
//   node web/serve.mjs [dir] [port]      (port 0: any free one; the address is printed)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// The page's files, read once and compressed once: name -> { body, gz, type }.
export function loadPage(dir) {
  const files = new Map();
  for (const name of fs.readdirSync(dir)) {
    const type = TYPES[path.extname(name)];
    if (!type) continue;
    const body = fs.readFileSync(path.join(dir, name));
    files.set(name, { body, gz: zlib.gzipSync(body, { level: 9 }), type });
  }
  if (!files.has('index.html')) throw new Error(`no page in ${dir}: build it with tools/quaymora.sh web`);
  return files;
}

export function startServer(dir, port = 0) {
  const files = loadPage(dir);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === '') name = 'index.html';
    const f = files.get(name);
    if (!f || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const body = gzip ? f.gz : f.body;
    const head = { 'Content-Type': f.type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' };
    if (gzip) head['Content-Encoding'] = 'gzip';
    res.writeHead(200, head);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const sizes = [...files.values()].reduce(
        (a, f) => ({ raw: a.raw + f.body.length, gz: a.gz + f.gz.length }), { raw: 0, gz: 0 });
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/`, sizes });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dir = process.argv[2] || path.join(here, '..', 'build-web', 'page');
  const port = Number(process.argv[3] ?? 8080);
  const { url, sizes } = await startServer(dir, port);
  const mb = (n) => (n / 1048576).toFixed(1);
  console.log(`Quaymora is served at ${url}  (download ${mb(sizes.gz)} MB compressed, ${mb(sizes.raw)} MB in all; Ctrl+C stops)`);
}
