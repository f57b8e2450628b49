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
  try {
    // Non-blocking: a FIFO in the folder cannot hold a worker thread.
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK |
                                              fs.constants.O_NOFOLLOW);
  } catch (err) {
    answer(res, err.code === 'EACCES' || err.code === 'EPERM' ? 403 : 404);
    return;
  }
  let st;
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
  res.writeHead(200, {
    'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
    'Content-Length': st.size,
    'Cache-Control': 'no-cache',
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
  // A malformed request or a reset connection ends that connection only.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) {
      const status = err.code === 'HPE_HEADER_OVERFLOW' ? 431 : 400;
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
