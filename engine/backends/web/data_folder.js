// The data folder in the browser: the game reads and writes its files in the page's memory file
// system (engine/storage works there as on a disk), and every change is kept in the browser's
// IndexedDB, which outlives the page. Linked into lumiq.js with --pre-js.
//
//   await Module.lumiqDataFolder.open('/data')   before main: the kept files into the folder
//   Module.lumiqDataFolder.sync()                after every frame: changes since the last sync
//   Module.lumiqDataFolder.whenDurable()         resolves once every change so far is durable
//
// What it keeps, it keeps whole: the changes of one sync (files written, replaced or deleted) go
// into the database in one transaction, which takes all of them or none; a failed transaction
// leaves the kept files as they were, and the next change of a file tries again. A change counts
// as done only when its transaction has completed with strict durability (on the disk, not just
// in the browser's memory). The game's own writes are atomic in the folder (a temporary file
// renamed over the old one), so a sync never sees half a file, and temporaries are never kept.

Module['lumiqDataFolder'] = (function() {
  var DB_NAME = 'lumiq', STORE = 'files';
  var TEMP = /(^|\/)\.[^\/]*\.tmp-[^\/]*$/;
  var db = null, root = '/data';
  var kept = new Map();      // name -> {node, time, size}: the version handed to the database
  var pending = 0, waiters = [];

  function log(line) { out(line); }

  function request(r) {
    return new Promise(function(resolve, reject) {
      r.onsuccess = function() { resolve(r.result); };
      r.onerror = function() { reject(r.error); };
    });
  }

  function openDatabase() {
    if (typeof indexedDB === 'undefined') return Promise.reject(new Error('no IndexedDB'));
    var r = indexedDB.open(DB_NAME, 1);
    r.onupgradeneeded = function() { r.result.createObjectStore(STORE); };
    return request(r);
  }

  function files(dir, prefix, outList) {
    FS.readdir(dir).forEach(function(entry) {
      if (entry === '.' || entry === '..') return;
      var path = dir + '/' + entry, name = prefix ? prefix + '/' + entry : entry;
      var node = FS.lookupPath(path).node;
      if (FS.isDir(node.mode)) files(path, name, outList);
      else if (FS.isFile(node.mode) && !TEMP.test(name)) outList.push({name: name, path: path, node: node});
    });
    return outList;
  }

  function settle() {
    if (pending > 0) return;
    var w = waiters;
    waiters = [];
    w.forEach(function(resolve) { resolve(); });
  }

  function open(folder) {
    root = folder;
    FS.mkdirTree(root);
    return openDatabase().then(function(database) {
      db = database;
      var tx = db.transaction(STORE, 'readonly'), store = tx.objectStore(STORE);
      return Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    }).then(function(both) {
      var names = both[0], values = both[1];
      names.forEach(function(name, i) {
        if (typeof name !== 'string' || name.indexOf('..') >= 0 || name[0] === '/' || TEMP.test(name)) return;
        var bytes = values[i] && values[i].bytes;
        if (!(bytes instanceof Uint8Array)) return;
        var path = root + '/' + name;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
      });
      files(root, '', []).forEach(function(f) {
        kept.set(f.name, {node: f.node, time: f.node.timestamp, size: f.node.usedBytes});
      });
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
      return {ok: true, files: kept.size};
    }).catch(function(e) {
      db = null;
      log('Storage: the browser keeps no data for this page (' + (e && e.message ? e.message : e) +
          '); progress lasts until the page is closed');
      return {ok: false, files: 0};
    });
  }

  // Names whose kept record may differ from the folder, with the change count when they did.
  var dirty = new Map(), changes = 0, retryAt = 0, failing = false;
  var RETRY_MS = 2000;

  function sync() {
    if (!db) return;
    var now = files(root, '', []), seen = new Set();
    now.forEach(function(f) {
      seen.add(f.name);
      var k = kept.get(f.name);
      if (k && k.node === f.node && k.time === f.node.timestamp && k.size === f.node.usedBytes) return;
      kept.set(f.name, {node: f.node, time: f.node.timestamp, size: f.node.usedBytes});
      dirty.set(f.name, ++changes);
    });
    kept.forEach(function(k, name) {
      if (!seen.has(name)) { kept.delete(name); dirty.set(name, ++changes); }
    });
    if (!dirty.size || pending > 0 || Date.now() < retryAt) return;
    // One transaction for everything that changed: the database takes all of it or none.
    var batch = new Map(dirty), tx;
    try {
      tx = db.transaction(STORE, 'readwrite', {durability: 'strict'});
      var store = tx.objectStore(STORE);
      batch.forEach(function(change, name) {
        if (kept.has(name)) store.put({bytes: FS.readFile(root + '/' + name), time: Date.now()}, name);
        else store.delete(name);
      });
    } catch (e) {
      failed(batch, e);
      return;
    }
    pending++;
    tx.oncomplete = function() {
      pending--;
      batch.forEach(function(change, name) { if (dirty.get(name) === change) dirty.delete(name); });
      if (failing) log("Storage: the browser's storage keeps the game's files again");
      failing = false;
      retryAt = 0;
      if (dirty.size) sync();
      settle();
    };
    tx.onabort = function() {
      pending--;
      failed(batch, tx.error);
      settle();
    };
  }

  // The files stay to be kept: the next sync after a short wait tries again (one log line for a
  // run of failures).
  function failed(batch, error) {
    retryAt = Date.now() + RETRY_MS;
    if (failing) return;
    failing = true;
    var names = [];
    batch.forEach(function(change, name) { names.push("'" + name + "'"); });
    log('Storage: ' + names.join(', ') + " could not be kept in the browser's storage (" +
        (error && error.name ? error.name : error) + '); trying again');
  }

  return {
    open: open,
    sync: sync,
    pending: function() { return pending + dirty.size; },
    // Resolves once every change so far is durable, or has failed and waits for its retry.
    whenDurable: function() {
      sync();
      return new Promise(function(resolve) { waiters.push(resolve); settle(); });
    },
  };
})();
