// Serves a folder (default build/web) on 127.0.0.1 for a player's browser:
//   node web/serve.mjs [FOLDER] [PORT]     (PORT 0 picks a free one)
// Only regular files inside the folder are served, judged by their real path
// (a symlink leading out of it is not followed); nothing is listed or
// written. No request can stop the server: each is answered inside a catch,
// a file is opened without blocking and read through a stream that is
// destroyed when its response closes, and headers and connections are
// bounded.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {pipeline} from 'node:stream';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

// Bounds of one server: a browser loading the game opens a handful of
// connections with small headers.
export const LIMITS = {
  maxHeaderSize: 8192,
  maxConnections: 64,
  headersTimeoutMs: 10000,
  requestTimeoutMs: 30000,
};

// The file-system path a request names, relative to the folder, or a status
// to answer instead: 400 for a path that cannot be a file of ours (a NUL, an
// encoded slash, backslash or dot, a ".." part), else {rel}.
export function requestPath(url) {
  const raw = url.split('?')[0].split('#')[0];
  if (!raw.startsWith('/')) return {status: 400};
  // Encoded separators and dots would let a decoded path mean something the
  // raw one does not show; no file of ours needs them.
  if (/%(00|2f|5c|2e)/i.test(raw)) return {status: 400};
  let rel;
  try {
    rel = decodeURIComponent(raw);
  } catch {
    return {status: 400};
  }
  if (rel.includes('\0') || rel.includes('\\')) return {status: 400};
  if (rel.split('/').some((part) => part === '..' || part === '.')) return {status: 400};
  if (rel.endsWith('/')) rel += 'index.html';
  return {rel};
}

function answer(res, status, headers = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, {'Content-Length': 0, ...headers});
  res.end();
}

// The brotli or gzip copy of `real` the request accepts, opened: {name,
// handle, st}, or null (none there, none accepted, or not a plain file).
async function compressedCopy(real, accepted) {
  const takes = (name) => accepted.split(',').some((part) => {
    const [coding, ...params] = part.split(';').map((p) => p.trim());
    const q = params.find((p) => p.startsWith('q='));
    return coding === name && (!q || Number(q.slice(2)) > 0);
  });
  for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!takes(name)) continue;
    let handle;
    try {
      handle = await fs.promises.open(real + suffix, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK |
                                                       fs.constants.O_NOFOLLOW);
      const st = await handle.stat();
      if (st.isFile()) return {name, handle, st};
    } catch {
      // none of this kind
    }
    await handle?.close().catch(() => {});
  }
  return null;
}

// A file whose name carries its content's hash (name.0123456789.ext, as
// pack.sh names every file but the page) never changes under that name: a
// browser keeps it for a year without asking again. Every other file (the
// page, which names them) is revalidated on every use.
export function cacheControl(rel) {
  return /\.[0-9a-f]{10}\.[^/]+$/.test(rel) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// Answers one request; every failure becomes a status, never a throw.
async function handle(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    answer(res, 405, {Allow: 'GET, HEAD'});
    return;
  }
  const {status, rel} = requestPath(req.url || '');
  if (status) {
    answer(res, status);
    return;
  }
  let real;
  try {
    real = await fs.promises.realpath(path.join(root, rel));
  } catch {
    answer(res, 404);
    return;
  }
  if (!real.startsWith(root + path.sep)) {
    answer(res, 404);  // outside the folder, by way of a symlink
    return;
  }
  let handle;
  let st;
  try {
    // Non-blocking: a FIFO in the folder cannot hold a worker thread.
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK |
                                              fs.constants.O_NOFOLLOW);
  } catch (err) {
    answer(res, err.code === 'EACCES' || err.code === 'EPERM' ? 403 : 404);
    return;
  }
  try {
    st = await handle.stat();
  } catch {
    st = null;
  }
  if (!st || !st.isFile()) {
    await handle.close().catch(() => {});
    answer(res, 404);
    return;
  }
  // A file revalidated (or kept past its year) that has not changed costs a
  // 304 without a body.
  const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
  const cacheHeaders = {'Cache-Control': cacheControl(rel), 'ETag': tag, 'Vary': 'Accept-Encoding'};
  if ((req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, '')).includes(tag)) {
    await handle.close().catch(() => {});
    answer(res, 304, cacheHeaders);
    return;
  }
  // A compressed copy beside the file (name.br, name.gz, made by pack.sh)
  // goes to a browser that takes it.
  const encoding = await compressedCopy(real, req.headers['accept-encoding'] || '');
  if (encoding) {
    await handle.close().catch(() => {});
    ({handle, st} = encoding);
  }
  res.writeHead(200, {
    'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
    'Content-Length': st.size,
    ...(encoding ? {'Content-Encoding': encoding.name} : {}),
    ...cacheHeaders,
  });
  if (req.method === 'HEAD') {
    await handle.close().catch(() => {});
    res.end();
    return;
  }
  // The stream owns the descriptor from here; pipeline destroys it (and so
  // closes the file) when the response ends, fails or is abandoned.
  const stream = handle.createReadStream({start: 0, end: Math.max(0, st.size - 1), autoClose: true});
  if (st.size === 0) {
    stream.destroy();
    res.end();
    return;
  }
  pipeline(stream, res, () => {});
}

// Starts the server; resolves to {server, port, url}. Rejects with a clear
// message when the folder is missing or the port cannot be had.
export async function serve(folder, port = 0) {
  let root;
  try {
    root = fs.realpathSync(folder);
  } catch {
    throw new Error(`${folder} does not exist (make web builds it)`);
  }
  if (!fs.statSync(root).isDirectory()) throw new Error(`${folder} is not a folder`);
  const server = http.createServer({maxHeaderSize: LIMITS.maxHeaderSize}, (req, res) => {
    handle(root, req, res).catch(() => answer(res, 500));
  });
  server.maxConnections = LIMITS.maxConnections;
  server.headersTimeout = LIMITS.headersTimeoutMs;
  server.requestTimeout = LIMITS.requestTimeoutMs;
  // A malformed request or a reset connection ends that connection only. A
  // request that took too long is told so (408): a browser sends it again on
  // a fresh connection when that happens to a connection it kept open.
  const statusOf = {HPE_HEADER_OVERFLOW: 431, ERR_HTTP_REQUEST_TIMEOUT: 408};
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) {
      const status = statusOf[err.code] || 400;
      socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    } else {
      socket.destroy();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', (err) => {
      reject(new Error(err.code === 'EADDRINUSE' ? `port ${port} is already in use`
                                                 : `cannot listen on port ${port}: ${err.message}`));
    });
    server.listen(port, '127.0.0.1', () => {
      server.on('error', () => {});
      const p = server.address().port;
      resolve({server, port: p, url: `http://127.0.0.1:${p}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const folder = process.argv[2] || path.join(here, '..', 'build', 'web');
  const text = process.argv[3] || '8080';
  const port = Number(text);
  if (!/^\d+$/.test(text) || port > 65535) {
    console.error(`serve: ${text} is not a port number (0 to 65535)`);
    process.exit(1);
  }
  try {
    const {url} = await serve(folder, port);
    console.log(`serving ${folder} at ${url} (Ctrl+C stops)`);
  } catch (err) {
    console.error(`serve: ${err.message}`);
    process.exit(1);
  }
}
