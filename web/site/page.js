// The page that runs Lumiq: sizes the canvas to the device's pixels inside the safe area, loads
// the program and the game's data (from the service worker's copy once there is one, so a second
// visit plays offline), decodes the pictures, fills the data folder from the browser's storage
// and starts the game. make_site.py writes the names of this version's files into FILES.
'use strict';

(function () {
  var FILES = '@FILES@';
  var status = document.getElementById('status');
  var canvas = document.getElementById('game');
  var frame = document.getElementById('frame');

  // What tests and benchmarks read: timings of the frames and the game's log lines.
  var lumiq = window.lumiq = {
    version: FILES.version,
    started: false,
    firstFrameAt: 0,      // performance.now() when the first frame was drawn
    frames: 0,            // frames drawn
    scriptMs: [],         // script time of each frame (the last few thousand)
    log: [],              // the game's log lines (the last few thousand)
    module: null,
    error: '',
  };
  var KEEP = 4000;

  function keep(list, item) {
    list.push(item);
    if (list.length > KEEP) list.splice(0, list.length - KEEP);
  }

  function say(text) {
    status.textContent = text;
    status.className = text ? '' : 'gone';
  }

  function fail(why) {
    lumiq.error = String(why);
    say('Lumiq could not start: ' + why);
    console.error('Page: ' + why);
  }

  // The canvas has one pixel per device pixel, so the game draws sharp at any pixel ratio.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var box = frame.getBoundingClientRect();
    var w = Math.max(1, Math.round(box.width * ratio)), h = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (lumiq.module && lumiq.module._lumiq_wake) lumiq.module._lumiq_wake();  // drawn again at the new size
    }
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  fit();

  // A phone or tablet: the game reads touches (a desktop browser's pointer is the mouse).
  var ua = navigator.userAgent || '';
  var mobile = (window.matchMedia && matchMedia('(pointer: coarse)').matches) ||
               /Android|iPhone|iPad|iPod|Mobile/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1);

  // Installing and offline play need a secure page (https, or this machine).
  var secure = location.protocol === 'https:' || /^(localhost|127\.0\.0\.1|\[::1\])$/.test(location.hostname);
  if ('serviceWorker' in navigator && secure) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Page: no offline copy of the game: ' + e);
    });
  }

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.head.appendChild(s);
    });
  }

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return r.arrayBuffer();
    });
  }

  // lumiq.data: "LQD1", the index's length, the index (JSON), the files' bytes.
  function unpack(buffer) {
    var head = new DataView(buffer, 0, 8);
    if (head.getUint32(0, false) !== 0x4C514431) throw new Error('the game data is broken');
    var length = head.getUint32(4, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 8, length)));
    var base = 8 + length;
    return index.files.map(function (f) {
      return {path: f.path, bytes: new Uint8Array(buffer, base + f.offset, f.size)};
    });
  }

  // Every picture of the package, decoded by the browser before the game asks for one.
  function decodePictures(files) {
    var pictures = new Map();
    var jobs = files.filter(function (f) { return /\.(svg|png)$/i.test(f.path); }).map(function (f) {
      var type = /\.svg$/i.test(f.path) ? 'image/svg+xml' : 'image/png';
      var img = new Image();
      img.src = URL.createObjectURL(new Blob([f.bytes], {type: type}));
      var decoded = img.decode ? img.decode() : new Promise(function (ok, no) { img.onload = ok; img.onerror = no; });
      return decoded.then(function () { pictures.set('/game/' + f.path, img); }, function () {
        console.warn('Page: the browser cannot decode ' + f.path);
      });
    });
    return Promise.all(jobs).then(function () { return pictures; });
  }

  function setClearColour(r, g, b) {
    var c = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
    if (document.body.style.backgroundColor !== c) {
      document.body.style.backgroundColor = c;
      document.documentElement.style.backgroundColor = c;
      var meta = document.querySelector('meta[name=theme-color]');
      if (meta) meta.setAttribute('content', c);
    }
  }

  var page = {
    onFrame: function (ms) { keep(lumiq.scriptMs, ms); },
    onDrawn: function () {
      lumiq.frames++;
      if (!lumiq.firstFrameAt) {
        lumiq.firstFrameAt = performance.now();
        say('');
      }
    },
    onClearColor: setClearColour,
  };

  var data = fetchBytes(FILES.data).then(unpack);
  var pictures = data.then(decodePictures);
  var program = loadScript(FILES.program).then(function () {
    return createLumiq({
      canvas: canvas,
      lumiqMobile: mobile,
      lumiqPage: page,
      locateFile: function (path) { return /\.wasm$/.test(path) ? FILES.wasm : path; },
      print: function (line) { keep(lumiq.log, line); console.log(line); },
      printErr: function (line) { keep(lumiq.log, line); console.warn(line); },
    });
  });

  Promise.all([program, data, pictures]).then(function (ready) {
    var module = ready[0], files = ready[1];
    module.lumiqPictures = ready[2];
    var FS = module.FS;
    files.forEach(function (f) {
      var path = '/game/' + f.path;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, f.bytes);
    });
    lumiq.module = module;
    return module.lumiqDataFolder.open('/data').then(function () {
      if (!canvas.getContext) throw new Error('this browser has no canvas');
      module.callMain([]);
      lumiq.started = true;
    });
  }).catch(fail);

  // Whatever the last frames wrote is handed to the browser's storage before the page goes.
  var flush = function () { if (lumiq.module) lumiq.module.lumiqDataFolder.sync(); };
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function () { if (document.hidden) flush(); });
})();
