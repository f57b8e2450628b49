// The local server against hostile requests and files: each must get its
// status without stopping the server or leaking a descriptor, and a normal
// request must succeed afterwards. Listens on 127.0.0.1 only.
//   node web/test/serve_test.mjs            (prints the table of answers)
// Run as root, it runs itself again as nobody (setpriv), so that a file the
// server may not read is one it cannot read.
import assert from 'node:assert/strict';
import {spawnSync, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';
import {serve, LIMITS} from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const serveScript = path.join(here, '..', 'serve.mjs');

if (process.getuid() === 0 && !process.env.SERVE_TEST_DROPPED) {
  const setpriv = ['/usr/bin/setpriv', '/bin/setpriv'].find((p) => fs.existsSync(p));
  if (setpriv) {
    const run = spawnSync(setpriv, ['--reuid=65534', '--regid=65534', '--clear-groups',
                                    process.execPath, fileURLToPath(import.meta.url)],
                          {stdio: 'inherit', env: {...process.env, SERVE_TEST_DROPPED: '1'}, cwd: '/'});
    process.exit(run.status ?? 1);
  }
  console.log('serve_test: setpriv is missing; running as root, so the unreadable-file case is skipped');
}
const canDenyRead = process.getuid() !== 0;

// One raw request; resolves to the status (0 when the connection closed
// without an answer) and the body's length.
function raw(port, text, {abandon = false} = {}) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let data = Buffer.alloc(0);
    socket.on('connect', () => socket.write(text));
    socket.on('data', (chunk) => {
      data = Buffer.concat([data, chunk]);
      if (abandon) {
        socket.destroy();
        resolve(statusOf(data));
      }
    });
    socket.on('error', () => {});
    socket.on('close', () => resolve(statusOf(data)));
  });
}
function statusOf(data) {
  const m = /^HTTP\/1\.[01] (\d{3})/.exec(data.toString('latin1', 0, 20));
  return m ? Number(m[1]) : 0;
}
const get = (port, target, method = 'GET', extra = '') =>
  raw(port, `${method} ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n${extra}\r\n`);

function openDescriptors() {
  return fs.readdirSync('/proc/self/fd').length;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-test-'));
const folder = path.join(work, 'web');
fs.mkdirSync(folder);
fs.writeFileSync(path.join(folder, 'index.html'), '<p>game</p>');
fs.writeFileSync(path.join(folder, 'big.data'), Buffer.alloc(8 << 20, 7));
fs.writeFileSync(path.join(work, 'secret.txt'), 'outside');
fs.symlinkSync(path.join(work, 'secret.txt'), path.join(folder, 'leak.txt'));
fs.mkdirSync(path.join(folder, 'sub'));
fs.writeFileSync(path.join(folder, 'locked.txt'), 'locked');
fs.chmodSync(path.join(folder, 'locked.txt'), 0o000);
execFileSync('mkfifo', [path.join(folder, 'pipe.data')]);

const {server, port} = await serve(folder, 0);
const rows = [];
async function expect(what, status, promise) {
  const got = await promise;
  rows.push([what, got]);
  assert.equal(got, status, what);
}

try {
  const before = openDescriptors();
  await expect('GET / (index.html)', 200, get(port, '/'));
  await expect('HEAD /big.data', 200, get(port, '/big.data', 'HEAD'));
  await expect('path with an encoded NUL (/%00)', 400, get(port, '/%00'));
  await expect('path with an encoded NUL inside (/index.html%00.txt)', 400, get(port, '/index.html%00.txt'));
  await expect('encoded slash (/sub%2f..%2fleak.txt)', 400, get(port, '/sub%2f..%2fleak.txt'));
  await expect('encoded backslash (/sub%5cindex.html)', 400, get(port, '/sub%5cindex.html'));
  await expect('encoded dots (/%2e%2e/secret.txt)', 400, get(port, '/%2e%2e/secret.txt'));
  await expect('raw dots (/../secret.txt)', 400, get(port, '/../secret.txt'));
  await expect('bad escape (/%zz)', 400, get(port, '/%zz'));
  await expect('absolute-form target', 400, get(port, 'http://elsewhere/index.html'));
  await expect('symlink leading outside (/leak.txt)', 404, get(port, '/leak.txt'));
  await expect('missing file', 404, get(port, '/nothing.js'));
  await expect('folder without a slash (/sub)', 404, get(port, '/sub'));
  await expect('FIFO in the folder (/pipe.data)', 404, get(port, '/pipe.data'));
  if (canDenyRead) {
    await expect('file it cannot read (/locked.txt)', 403, get(port, '/locked.txt'));
  } else {
    console.log('serve_test: skipped the unreadable file: root reads any file');
  }
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'TRACE', 'PATCH']) {
    await expect(`${method} /index.html`, 405, get(port, '/index.html', method));
  }
  await expect(`header over ${LIMITS.maxHeaderSize} bytes`, 431,
               get(port, '/', 'GET', `X-Big: ${'a'.repeat(LIMITS.maxHeaderSize * 2)}\r\n`));
  await expect('malformed request line', 400, raw(port, 'NONSENSE\r\n\r\n'));

  // 200 downloads abandoned after their first bytes (32 at a time, within
  // the connection bound) leave no descriptor open.
  const statuses = [];
  for (let batch = 0; batch < 200; batch += 32) {
    const abandoned = [];
    for (let i = batch; i < Math.min(200, batch + 32); ++i) {
      abandoned.push(raw(port, 'GET /big.data HTTP/1.1\r\nHost: x\r\n\r\n', {abandon: true}));
    }
    statuses.push(...await Promise.all(abandoned));
  }
  assert.equal(statuses.filter((s) => s === 200).length, 200, 'abandoned downloads were answered');
  let after = openDescriptors();
  for (let wait = 0; wait < 50 && after > before; ++wait) {
    await new Promise((r) => setTimeout(r, 100));
    after = openDescriptors();
  }
  rows.push(['200 abandoned downloads: descriptors left open', after - before]);
  assert.ok(after <= before, `${after - before} descriptors left open by abandoned downloads`);

  // More idle connections than allowed: the extra ones are refused, the
  // server goes on.
  const idle = [];
  for (let i = 0; i < LIMITS.maxConnections + 20; ++i) {
    idle.push(await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => resolve(s));
      s.on('error', () => resolve(s));
    }));
  }
  await new Promise((r) => setTimeout(r, 200));
  rows.push([`${idle.length} idle connections: server connections`,
             await new Promise((r) => server.getConnections((e, n) => r(n)))]);
  for (const s of idle) s.destroy();
  await new Promise((r) => setTimeout(r, 200));

  // Revalidation and compressed copies: the copy a browser takes (brotli
  // first), none for one that takes neither or refuses it (q=0), a 304 for
  // an unchanged file, the whole file again once it changed.
  const code = 'let x = 1;\n'.repeat(200);
  fs.writeFileSync(path.join(folder, 'code.js'), code);
  fs.writeFileSync(path.join(folder, 'code.js.gz'), zlib.gzipSync(code));
  fs.writeFileSync(path.join(folder, 'code.js.br'), zlib.brotliCompressSync(code));
  const fetchRaw = (target, headers) => new Promise((resolve) => {
    http.get({host: '127.0.0.1', port, path: target, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
  });
  const plain = await fetchRaw('/code.js', {});
  const decoded = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};
  for (const [accept, encoding] of [['', undefined], ['gzip, deflate, br', 'br'], ['gzip', 'gzip'],
                                     ['br;q=0, gzip;q=0.5', 'gzip'], ['identity', undefined], ['br;q=0', undefined]]) {
    const r = await fetchRaw('/code.js', {'accept-encoding': accept});
    const body = encoding ? decoded[encoding](r.body).toString() : r.body.toString();
    rows.push([`Accept-Encoding "${accept}": Content-Encoding`, r.headers['content-encoding'] || 'none']);
    assert.equal(r.headers['content-encoding'], encoding, accept);
    assert.equal(body, code, accept);
    assert.equal(r.headers.vary, 'Accept-Encoding');
  }
  assert.equal((await fetchRaw('/', {'accept-encoding': 'gzip'})).headers['content-encoding'], undefined,
               'a file without a compressed copy is sent as it is');
  const tag = plain.headers.etag;
  assert.ok(tag && plain.headers['cache-control'] === 'no-cache', 'a validator, and revalidation asked for');
  await expect('GET with the current ETag', 304, get(port, '/code.js', 'GET', `If-None-Match: ${tag}\r\n`));
  fs.writeFileSync(path.join(folder, 'code.js'), code + '// changed\n');
  await expect('GET with an ETag the file no longer has', 200,
               get(port, '/code.js', 'GET', `If-None-Match: ${tag}\r\n`));

  // A hashed name is kept for a year without asking again, its compressed
  // copy too; the page, and any name without a hash, is revalidated.
  const hashed = 'polonga.0123abcd89.wasm';
  fs.mkdirSync(path.join(folder, 'stream'));
  fs.writeFileSync(path.join(folder, hashed), code);
  fs.writeFileSync(path.join(folder, hashed + '.br'), zlib.brotliCompressSync(code));
  fs.writeFileSync(path.join(folder, 'stream', 'tune.0a1b2c3d4e.data'), 'music');
  fs.writeFileSync(path.join(folder, 'polonga.0123.wasm'), code);
  const forGood = 'public, max-age=31536000, immutable';
  for (const [target, accept, control] of [
    [`/${hashed}`, '', forGood], [`/${hashed}`, 'br', forGood], ['/stream/tune.0a1b2c3d4e.data', '', forGood],
    ['/', 'br', 'no-cache'], ['/index.html', '', 'no-cache'], ['/code.js', 'br', 'no-cache'],
    ['/polonga.0123.wasm', '', 'no-cache'],
  ]) {
    const r = await fetchRaw(target, {'accept-encoding': accept});
    rows.push([`${target} (${accept || 'plain'}): Cache-Control`, r.headers['cache-control']]);
    assert.equal(r.status, 200, target);
    assert.equal(r.headers['cache-control'], control, target);
    assert.ok(r.headers.etag, target);
  }
  assert.equal((await fetchRaw(`/${hashed}`, {'accept-encoding': 'br'})).headers['content-encoding'], 'br');

  // After all of it, a normal request still succeeds, with the whole body.
  const body = await (await fetch(`http://127.0.0.1:${port}/big.data`)).arrayBuffer();
  assert.equal(body.byteLength, 8 << 20);
  await expect('GET /big.data after everything', 200, get(port, '/big.data'));

  // Start-up failures are one clear line and exit code 1.
  for (const [what, args, text] of [
    ['missing folder', [path.join(work, 'gone'), '0'], 'does not exist'],
    ['busy port', [folder, String(port)], 'already in use'],
    ['bad port', [folder, 'eighty'], 'not a port number'],
  ]) {
    const run = spawnSync(process.execPath, [serveScript, ...args], {encoding: 'utf8', timeout: 10000});
    const lines = run.stderr.trim().split('\n');
    rows.push([`start with a ${what}`, `exit ${run.status}: ${lines.join(' / ')}`]);
    assert.equal(run.status, 1, what);
    assert.equal(lines.length, 1, `${what}: ${run.stderr}`);
    assert.match(lines[0], new RegExp(text));
  }
} finally {
  server.close();
  server.closeAllConnections?.();
  fs.chmodSync(path.join(folder, 'locked.txt'), 0o600);
  fs.rmSync(work, {recursive: true, force: true});
  for (const [what, got] of rows) console.log(`${String(got).padEnd(4)} ${what}`);
}
console.log('serve_test: passed');
