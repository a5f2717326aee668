// A static server for the site on the loopback address, as a static host would serve it: the right
// content types (application/wasm), compression (brotli or gzip, as the browser asks), and no
// caching of the page and the service worker (the hashed files may be cached for good).
//
//   node web/serve.mjs SITE_DIR [--port N]      prints the address and serves until stopped
//
// Tests and benchmarks import startServer(dir, port) (port 0: any free one).

import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {brotliCompressSync, gzipSync, constants} from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.svg']);

export function startServer(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const packed = new Map();  // path + encoding -> bytes
  const stats = {requests: 0, bytesSent: 0};
  const server = createServer(async (req, res) => {
    stats.requests++;
    try {
      const url = new URL(req.url, 'http://localhost');
      let path = decodeURIComponent(url.pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), {code: 'ENOENT'});
      if (!(await stat(file)).isFile()) throw Object.assign(new Error('not a file'), {code: 'ENOENT'});
      const ext = extname(file);
      let body = await readFile(file);
      const accepts = String(req.headers['accept-encoding'] || '');
      const headers = {'Content-Type': TYPES[ext] || 'application/octet-stream'};
      headers['Cache-Control'] = /\.[0-9a-f]{12}\.[a-z]+$/.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache';
      if (COMPRESSED.has(ext)) {
        const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : '';
        if (encoding) {
          const key = file + ':' + encoding;
          if (!packed.has(key)) {
            packed.set(key, encoding === 'br'
              ? brotliCompressSync(body, {params: {[constants.BROTLI_PARAM_QUALITY]: 9}})
              : gzipSync(body, {level: 9}));
          }
          body = packed.get(key);
          headers['Content-Encoding'] = encoding;
          headers['Vary'] = 'Accept-Encoding';
        }
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      stats.bytesSent += body.length;
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' ? 404 : 500, {'Content-Type': 'text/plain'});
      res.end(e.code === 'ENOENT' ? 'not found\n' : 'server error\n');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done({server, stats, url: `http://${host}:${server.address().port}/`}));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const dir = args[0];
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8080;
  if (!dir) {
    console.error('usage: node web/serve.mjs SITE_DIR [--port N]');
    process.exit(2);
  }
  const {url} = await startServer(dir, port);
  console.log(`Lumiq is served at ${url} (Ctrl+C stops it)`);
}
