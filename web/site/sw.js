// Lumiq's service worker: keeps one whole version of the game so that a second visit plays
// offline, and never mixes the files of two versions.
//
// A version is installed whole or not at all: every file of it is fetched (the page and the
// manifest past the HTTP cache) and checked against the hash this worker was written with (a
// file of another version fails the install, and the version in use stays). Pages are then
// served from that version's copy only.
// A new version waits until no page of the old one is open, so a running game never gets files
// of another version; the next start gets the new one, and the old copy is deleted.
'use strict';

var VERSION = '@VERSION@';
var FILES = '@FILES@';  // [{url, sha256}], relative to this worker
var CACHE = 'lumiq-' + VERSION;
var PREFIX = 'lumiq-';

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return ('0' + b.toString(16)).slice(-2);
  }).join('');
}

function absolute(url) { return new URL(url, self.registration.scope).href; }

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (file) {
      // A file named by its hash may come from the HTTP cache (the hash is checked anyway); the
      // others are asked of the server again.
      var named = /\.[0-9a-f]{12}\.[a-z]+$/.test(file.url);
      return fetch(new Request(absolute(file.url), {cache: named ? 'default' : 'no-cache'})).then(function (response) {
        if (!response.ok) throw new Error(file.url + ': HTTP ' + response.status);
        return response.clone().arrayBuffer().then(function (bytes) {
          return crypto.subtle.digest('SHA-256', bytes);
        }).then(function (digest) {
          if (hex(digest) !== file.sha256) throw new Error(file.url + ' is not of version ' + VERSION);
          return cache.put(absolute(file.url), response);
        });
      });
    }));
  }).catch(function (e) {
    // A half-made copy is no copy.
    return caches.delete(CACHE).then(function () { throw e; });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf(PREFIX) === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var key = request.mode === 'navigate' ? absolute('index.html') : request.url.split('#')[0];
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'});
  }).then(function (hit) {
    return hit || fetch(request);
  }));
});
