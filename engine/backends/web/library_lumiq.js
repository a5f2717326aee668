// The browser side of the web backend and of the web client (see WebImports.h and
// WebClientFetch.cpp): WebGL drawing, pictures and text by the browser, WebAudio, the page's input
// and services, and fetch. Linked into lumiq.js with --js-library; runs on the page's main thread.
//
// The page (web/site/page.js) hands over, through the module object:
//   Module.canvas        the canvas to draw on
//   Module.lumiqPictures a Map from a file's path to its decoded <img> (the package's SVG and PNG)
//   Module.lumiqPage     hooks: onFrame(ms of script), onDrawn() (a frame reached the screen)

var LibraryLumiq = {
  $LQ: {
    gl: null,
    program: null,
    attribs: null,
    uSize: null,
    vbo: null,
    ibo: null,
    maxQuads: 4096,
    textures: [null],   // handle -> WebGLTexture (0 is none)
    freeTextures: [],
    scratch: null,      // a 2D canvas pictures and text are drawn on before they are uploaded
    sctx: null,
    finished: 0,        // pictures decoded since the last look
    width: 0,
    height: 0,
    events: [],
    mobile: false,
    audio: null,        // {ctx, clips: [], voices: []}
    fetches: {},        // id -> {controller, done}
    fetchDone: [],
    fontFamily: 'system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Helvetica Neue", Arial, sans-serif',
    emojiFamily: '"Apple Color Emoji", "Segoe UI Emoji", "Noto Color Emoji", "Android Emoji", sans-serif',

    str: function(ptr) { return ptr ? UTF8ToString(ptr) : ''; },

    // The world sleeps while it has nothing to do: what it must see wakes it (WebLoop.cpp).
    wake: function() { if (Module['_lumiq_wake']) Module['_lumiq_wake'](); },

    newTexture: function(gl) {
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      var handle = LQ.freeTextures.length ? LQ.freeTextures.pop() : LQ.textures.length;
      LQ.textures[handle] = t;
      return handle;
    },

    scratchOf: function(w, h) {
      if (!LQ.scratch) {
        LQ.scratch = document.createElement('canvas');
        LQ.sctx = LQ.scratch.getContext('2d');
      }
      if (LQ.scratch.width !== w || LQ.scratch.height !== h) {
        LQ.scratch.width = w;
        LQ.scratch.height = h;
      } else {
        LQ.sctx.clearRect(0, 0, w, h);
      }
      return LQ.sctx;
    },

    // Uploads the scratch canvas into a page at x, y.
    uploadScratch: function(page, x, y) {
      var gl = LQ.gl;
      gl.bindTexture(gl.TEXTURE_2D, LQ.textures[page]);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE, LQ.scratch);
    },

    // Greedy word wrapping at `wrap` pixels (0: none); paragraphs split at new lines.
    wrapLines: function(ctx, text, wrap) {
      var lines = [];
      text.split('\n').forEach(function(paragraph) {
        if (!wrap) { lines.push(paragraph); return; }
        var words = paragraph.split(/ +/), line = '';
        words.forEach(function(word) {
          var next = line ? line + ' ' + word : word;
          if (line && ctx.measureText(next).width > wrap) { lines.push(line); line = word; }
          else line = next;
        });
        lines.push(line);
      });
      return lines;
    },

    keyEvent: function(e, down) {
      if (e.repeat) return;
      LQ.events.push({type: down ? 5 : 6, pointer: 0, id: 0, x: 0, y: 0, key: e.key || '', code: e.code || ''});
      LQ.wake();
    },

    pointerEvent: function(e, type) {
      var canvas = Module['canvas'];
      var rect = canvas.getBoundingClientRect();
      var sx = rect.width > 0 ? canvas.width / rect.width : 1, sy = rect.height > 0 ? canvas.height / rect.height : 1;
      var touch = e.pointerType === 'touch';
      if (!LQ.mobile && !e.isPrimary) return;
      LQ.events.push({type: type, pointer: touch ? 1 : 0, id: LQ.fingerId(e, type),
                      x: (e.clientX - rect.left) * sx, y: (e.clientY - rect.top) * sy, key: '', code: ''});
      LQ.wake();
    },

    // Small finger ids as phones number their touches: the smallest free one.
    fingers: {},
    fingerId: function(e, type) {
      var key = e.pointerId;
      if (type === 1 && !(key in LQ.fingers)) {
        var taken = {}, id = 0;
        for (var k in LQ.fingers) taken[LQ.fingers[k]] = true;
        while (taken[id]) id++;
        LQ.fingers[key] = id;
      }
      var found = key in LQ.fingers ? LQ.fingers[key] : 0;
      if (type === 3 || type === 4) delete LQ.fingers[key];
      return found;
    },

    listen: function() {
      var canvas = Module['canvas'];
      canvas.style.touchAction = 'none';
      canvas.addEventListener('pointerdown', function(e) {
        LQ.unlockSound();
        if (canvas.setPointerCapture) { try { canvas.setPointerCapture(e.pointerId); } catch (x) {} }
        LQ.pointerEvent(e, 1);
        e.preventDefault();
      });
      canvas.addEventListener('pointermove', function(e) { if (e.buttons || e.pointerType === 'touch') LQ.pointerEvent(e, 2); });
      canvas.addEventListener('pointerup', function(e) { LQ.unlockSound(); LQ.pointerEvent(e, 3); e.preventDefault(); });
      canvas.addEventListener('pointercancel', function(e) { LQ.pointerEvent(e, 4); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function(e) {
        LQ.unlockSound();
        LQ.keyEvent(e, true);
        // Keys the game answers stay with the game (a page would scroll or go back).
        if (e.key === ' ' || e.key === 'Escape' || e.key === 'Enter' || e.key.indexOf('Arrow') === 0) e.preventDefault();
      });
      window.addEventListener('keyup', function(e) { LQ.keyEvent(e, false); });
      window.addEventListener('blur', function() {
        // Keys released while the page had no focus would stay down.
        ['ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight', 'AltLeft', 'AltRight'].forEach(function(code) {
          LQ.events.push({type: 6, pointer: 0, id: 0, x: 0, y: 0, key: '', code: code});
        });
        LQ.wake();
      });
    },

    // ---- sound ----
    soundContext: function() {
      if (!LQ.audio) {
        var Ctx = window.AudioContext || window.webkitAudioContext;
        var ctx = Ctx ? new Ctx() : null;
        LQ.audio = {ctx: ctx, out: null, clips: [], voices: [], unlocked: false, hidden: false};
        if (ctx) {
          // The voices meet in a limiter before the speakers, as on the desktop: a compressor
          // set hard (-1 dB threshold, no knee, ratio 20, 2 ms attack, 80 ms release), so that
          // sounds that overlap never clip.
          var limiter = ctx.createDynamicsCompressor ? ctx.createDynamicsCompressor() : null;
          if (limiter) {
            limiter.threshold.value = -1;
            limiter.knee.value = 0;
            limiter.ratio.value = 20;
            limiter.attack.value = 0.002;
            limiter.release.value = 0.08;
            limiter.connect(ctx.destination);
          }
          LQ.audio.out = limiter || ctx.destination;
        }
      }
      return LQ.audio;
    },

    // The browser lets sound start only inside a touch, click or key press (iOS Safari also wants
    // something played in it).
    unlockSound: function() {
      var a = LQ.soundContext();
      if (!a.ctx || a.hidden) return;
      if (a.ctx.state !== 'running') a.ctx.resume();
      if (!a.unlocked) {
        a.unlocked = true;
        var silent = a.ctx.createBufferSource();
        silent.buffer = a.ctx.createBuffer(1, 1, 22050);
        silent.connect(a.ctx.destination);
        silent.start(0);
      }
    },

    voice: function(v) {
      var a = LQ.soundContext();
      if (!a.voices[v]) a.voices[v] = {source: null, gain: null, clip: 0, loop: false, volume: 1,
                                       startedAt: 0, offset: 0, paused: false, playing: false, waiting: false};
      return a.voices[v];
    },

    startVoice: function(voice) {
      var a = LQ.audio, clip = a.clips[voice.clip];
      if (!a.ctx || !clip || !clip.buffer) { voice.waiting = true; return; }
      voice.waiting = false;
      if (!voice.gain) { voice.gain = a.ctx.createGain(); voice.gain.connect(a.out); }
      voice.gain.gain.value = voice.volume;
      var source = a.ctx.createBufferSource();
      source.buffer = clip.buffer;
      var rate = clip.buffer.sampleRate, lead = clip.lead / rate, turn = clip.samples / rate;
      if (voice.loop) {
        source.loop = true;
        source.loopStart = lead;
        source.loopEnd = lead + turn;
      }
      source.connect(voice.gain);
      var offset = voice.loop ? voice.offset % turn : voice.offset;
      source.start(0, lead + offset);
      voice.source = source;
      voice.startedAt = a.ctx.currentTime - offset;
      voice.length = turn;
    },

    stopSource: function(voice) {
      if (voice.source) {
        try { voice.source.stop(); } catch (e) {}
        voice.source.disconnect();
        voice.source = null;
      }
    },

    // ---- fetch ----
    finishFetch: function(id, kind, status, body, error) {
      var f = LQ.fetches[id];
      if (!f || f.done) return;
      f.done = true;
      clearTimeout(f.timer);
      f.body = body || new Uint8Array(0);
      LQ.fetchDone.push({id: id, kind: kind, status: status, error: error || ''});
    },

    writeString: function(text, ptr, size) { if (ptr && size > 0) stringToUTF8(text, ptr, size); },
  },

  // ---------------------------------------------------------------- drawing

  lumiq_gfx_init: function() {
    var canvas = Module['canvas'];
    if (!canvas) return 0;
    var gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false, stencil: false,
                                         premultipliedAlpha: true, preserveDrawingBuffer: false});
    if (!gl) return 0;
    LQ.gl = gl;
    var vs = 'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aColor; uniform vec2 uSize;' +
             'varying vec2 vUv; varying vec4 vColor;' +
             'void main() { vec2 p = aPos / uSize * 2.0 - 1.0; gl_Position = vec4(p.x, -p.y, 0.0, 1.0);' +
             ' vUv = aUv; vColor = aColor; }';
    var fs = 'precision mediump float; uniform sampler2D uTex; varying vec2 vUv; varying vec4 vColor;' +
             'void main() { gl_FragColor = texture2D(uTex, vUv) * vColor; }';
    function shader(type, source) {
      var s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      return s;
    }
    var p = gl.createProgram();
    gl.attachShader(p, shader(gl.VERTEX_SHADER, vs));
    gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs));
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS)) return 0;
    gl.useProgram(p);
    LQ.program = p;
    LQ.attribs = [gl.getAttribLocation(p, 'aPos'), gl.getAttribLocation(p, 'aUv'), gl.getAttribLocation(p, 'aColor')];
    LQ.uSize = gl.getUniformLocation(p, 'uSize');
    gl.uniform1i(gl.getUniformLocation(p, 'uTex'), 0);
    LQ.vbo = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, LQ.vbo);
    gl.bufferData(gl.ARRAY_BUFFER, LQ.maxQuads * 4 * 32, gl.STREAM_DRAW);
    var indices = new Uint16Array(LQ.maxQuads * 6);
    for (var i = 0; i < LQ.maxQuads; i++) {
      indices.set([4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3], 6 * i);
    }
    LQ.ibo = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, LQ.ibo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
    gl.vertexAttribPointer(LQ.attribs[0], 2, gl.FLOAT, false, 32, 0);
    gl.vertexAttribPointer(LQ.attribs[1], 2, gl.FLOAT, false, 32, 8);
    gl.vertexAttribPointer(LQ.attribs[2], 4, gl.FLOAT, false, 32, 16);
    LQ.attribs.forEach(function(a) { gl.enableVertexAttribArray(a); });
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    LQ.mobile = !!Module['lumiqMobile'];
    LQ.listen();
    return 1;
  },

  lumiq_gfx_output_size: function(w, h) {
    var canvas = Module['canvas'];
    HEAP32[w >> 2] = canvas ? canvas.width : 0;
    HEAP32[h >> 2] = canvas ? canvas.height : 0;
  },

  lumiq_gfx_page_create: function(size) {
    var gl = LQ.gl;
    var handle = LQ.newTexture(gl);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, size, size, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    // texImage2D with no pixels leaves them transparent; the white block sits at the top left.
    var white = new Uint8Array(4 * 4 * 4);
    white.fill(255);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 4, 4, gl.RGBA, gl.UNSIGNED_BYTE, white);
    return handle;
  },

  lumiq_gfx_texture_free: function(handle) {
    if (!handle || !LQ.textures[handle]) return;
    LQ.gl.deleteTexture(LQ.textures[handle]);
    LQ.textures[handle] = null;
    LQ.freeTextures.push(handle);
  },

  lumiq_gfx_picture_size: function(pathPtr, w, h) {
    var pictures = Module['lumiqPictures'];
    var img = pictures ? pictures.get(LQ.str(pathPtr)) : null;
    if (!img || !img.naturalWidth || !img.naturalHeight) return 0;
    HEAP32[w >> 2] = img.naturalWidth;
    HEAP32[h >> 2] = img.naturalHeight;
    return 1;
  },

  lumiq_gfx_page_draw: function(page, x, y, w, h, kind, keyPtr, bytesPtr, byteCount) {
    // The region and its padding (2 pixels right and below) are drawn whole, so a reused page
    // shows nothing of an older picture there.
    var pw = w + 2, ph = h + 2;
    var ctx = LQ.scratchOf(pw, ph);
    if (kind === 1) {
      var img = Module['lumiqPictures'].get(LQ.str(keyPtr));
      if (!img) return 0;
      ctx.drawImage(img, 0, 0, w, h);
    } else if (kind === 2) {
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = '#fff';
      ctx.font = Math.floor(Math.min(w, h) * 0.84) + 'px ' + LQ.emojiFamily;
      ctx.fillText(LQ.str(keyPtr), w / 2, h / 2 + Math.min(w, h) * 0.04);
    } else if (kind === 3) {
      // A downloaded PNG: decoded by the browser, drawn into its region once it is ready.
      var bytes = HEAPU8.slice(bytesPtr, bytesPtr + byteCount);
      LQ.uploadScratch(page, x, y);
      var blob = new Blob([bytes], {type: 'image/png'});
      var ready = window.createImageBitmap ? createImageBitmap(blob) : Promise.reject(new Error('no decoder'));
      ready.then(function(bitmap) {
        if (!LQ.textures[page]) return;
        LQ.scratchOf(pw, ph).drawImage(bitmap, 0, 0, w, h);
        if (bitmap.close) bitmap.close();
        LQ.uploadScratch(page, x, y);
        LQ.finished++;
        LQ.wake();
      }, function(error) {
        err('Graphics: the browser cannot decode a downloaded picture: ' + error);
      });
      return 1;
    } else {
      return 0;
    }
    LQ.uploadScratch(page, x, y);
    return 1;
  },

  lumiq_gfx_text: function(textPtr, bold, pixelSize, wrap, align, r, g, b, a, wOut, hOut) {
    var text = LQ.str(textPtr);
    var ctx = LQ.scratchOf(1, 1);
    var font = (bold ? 'bold ' : '') + pixelSize + 'px ' + LQ.fontFamily;
    ctx.font = font;
    var lines = LQ.wrapLines(ctx, text, wrap);
    var lineHeight = Math.ceil(pixelSize * 1.362);
    var widest = 1;
    lines.forEach(function(line) { widest = Math.max(widest, ctx.measureText(line).width); });
    var w = Math.max(1, Math.ceil(widest)), h = Math.max(1, lines.length) * lineHeight;
    ctx = LQ.scratchOf(w, h);
    ctx.font = font;  // a resized canvas forgets its state
    ctx.textBaseline = 'middle';
    var column = align % 3;
    ctx.textAlign = column === 0 ? 'left' : column === 1 ? 'center' : 'right';
    var x = column === 0 ? 0 : column === 1 ? w / 2 : w;
    ctx.fillStyle = 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    lines.forEach(function(line, i) { ctx.fillText(line, x, i * lineHeight + lineHeight / 2); });
    var gl = LQ.gl;
    var handle = LQ.newTexture(gl);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, LQ.scratch);
    HEAP32[wOut >> 2] = w;
    HEAP32[hOut >> 2] = h;
    return handle;
  },

  lumiq_gfx_begin: function(r, g, b) {
    var gl = LQ.gl, canvas = Module['canvas'];
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.uniform2f(LQ.uSize, canvas.width, canvas.height);
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    // The notch and the bars around the canvas take the colour the game clears to.
    var page = Module['lumiqPage'];
    if (page && page.onClearColor) page.onClearColor(r, g, b);
  },

  lumiq_gfx_draw: function(texture, vertices, quads) {
    var gl = LQ.gl;
    gl.bindTexture(gl.TEXTURE_2D, LQ.textures[texture]);
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + quads * 32));
    gl.drawElements(gl.TRIANGLES, quads * 6, gl.UNSIGNED_SHORT, 0);
  },

  lumiq_gfx_end: function() {
    var page = Module['lumiqPage'];
    if (page && page.onDrawn) page.onDrawn();
  },

  lumiq_gfx_take_finished: function() {
    var n = LQ.finished;
    LQ.finished = 0;
    return n;
  },

  // ---------------------------------------------------------------- sound

  lumiq_audio_load: function(clip, pathPtr, lead, samples, rate) {
    var a = LQ.soundContext();
    var path = LQ.str(pathPtr);
    a.clips[clip] = {buffer: null, lead: lead, samples: samples, rate: rate};
    if (!a.ctx) return;
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { err('Audio: cannot read "' + path + '"'); return; }
    var done = function(buffer) {
      var c = a.clips[clip];
      c.buffer = buffer;
      // Whatever the decoder gave, a turn of a loop never reaches past the buffer.
      var have = buffer.length / buffer.sampleRate * rate;
      if (c.lead + c.samples > have) c.lead = Math.max(0, Math.floor(have - c.samples));
      if (c.samples > have) c.samples = Math.floor(have);
      a.voices.forEach(function(v) { if (v && v.waiting && v.clip === clip) LQ.startVoice(v); });
    };
    var failed = function(e) { err('Audio: the browser cannot decode "' + path + '": ' + e); };
    // Safari's older decodeAudioData only takes callbacks.
    var promise = a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), done, failed);
    if (promise && promise.catch) promise.catch(function() {});
  },

  lumiq_audio_play: function(v, clip, volume, loop) {
    var voice = LQ.voice(v);
    LQ.stopSource(voice);
    voice.clip = clip;
    voice.volume = volume;
    voice.loop = !!loop;
    voice.offset = 0;
    voice.paused = false;
    voice.playing = true;
    LQ.startVoice(voice);
  },

  lumiq_audio_stop: function(v) {
    var voice = LQ.voice(v);
    LQ.stopSource(voice);
    voice.playing = false;
    voice.paused = false;
    voice.waiting = false;
  },

  lumiq_audio_pause: function(v) {
    var voice = LQ.voice(v), a = LQ.audio;
    if (!voice.playing || voice.paused) return;
    if (voice.source && a.ctx) voice.offset = a.ctx.currentTime - voice.startedAt;
    LQ.stopSource(voice);
    voice.paused = true;
  },

  lumiq_audio_resume: function(v) {
    var voice = LQ.voice(v);
    if (!voice.playing || !voice.paused) return;
    voice.paused = false;
    LQ.startVoice(voice);
  },

  lumiq_audio_volume: function(v, volume) {
    var voice = LQ.voice(v);
    voice.volume = volume;
    if (voice.gain) voice.gain.gain.value = volume;
  },

  lumiq_audio_playing: function(v) {
    var voice = LQ.voice(v), a = LQ.audio;
    if (!voice.playing || voice.paused) return 0;
    if (voice.loop || voice.waiting || !voice.source) return voice.loop || voice.waiting ? 1 : 0;
    return a.ctx.currentTime - voice.startedAt < voice.length ? 1 : 0;
  },

  lumiq_page_sound_suspend: function(suspend) {
    var a = LQ.soundContext();
    a.hidden = !!suspend;
    if (!a.ctx) return;
    if (suspend) a.ctx.suspend(); else if (a.unlocked) a.ctx.resume();
  },

  // ---------------------------------------------------------------- the page

  lumiq_input_next: function(type, pointer, id, x, y, key, code) {
    var e = LQ.events.shift();
    if (!e) return 0;
    HEAP32[type >> 2] = e.type;
    HEAP32[pointer >> 2] = e.pointer;
    HEAP32[id >> 2] = e.id;
    HEAPF32[x >> 2] = e.x;
    HEAPF32[y >> 2] = e.y;
    stringToUTF8(e.key.slice(0, 16), key, 32);
    stringToUTF8(e.code.slice(0, 16), code, 32);
    return 1;
  },

  lumiq_page_mobile: function() { return Module['lumiqMobile'] ? 1 : 0; },

  lumiq_page_open: function(urlPtr) {
    var url = LQ.str(urlPtr);
    var link = document.createElement('a');
    link.href = url;
    if (!/^mailto:/i.test(url)) {
      link.target = '_blank';
      link.rel = 'noopener noreferrer';
    }
    document.body.appendChild(link);
    link.click();
    link.remove();
  },

  lumiq_page_copy: function(textPtr) {
    var text = LQ.str(textPtr);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function(e) { err('System: the browser did not copy the text: ' + e); });
      return 1;
    }
    var area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = document.execCommand('copy'); } catch (e) {}
    area.remove();
    return ok ? 1 : 0;
  },

  lumiq_page_languages: function(out, size) {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    LQ.writeString(list.join(','), out, size);
  },

  lumiq_page_device: function(model, os, size) {
    var ua = navigator.userAgent || '';
    var system = /iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1) ? 'iOS'
      : /Android/.test(ua) ? 'Android' : /Windows/.test(ua) ? 'Windows' : /Mac OS X/.test(ua) ? 'macOS'
      : /CrOS/.test(ua) ? 'ChromeOS' : /Linux/.test(ua) ? 'Linux' : 'Unknown';
    var browser = /Edg\//.test(ua) ? 'Edge' : /Firefox\//.test(ua) ? 'Firefox' : /Chrome\//.test(ua) ? 'Chrome'
      : /Safari\//.test(ua) ? 'Safari' : 'Browser';
    LQ.writeString(browser, model, size);
    LQ.writeString(system + ' (browser)', os, size);
  },

  lumiq_page_frame_done: function(ms) {
    // What the frame wrote to the data folder goes to the browser's storage.
    if (Module['lumiqDataFolder']) Module['lumiqDataFolder'].sync();
    var page = Module['lumiqPage'];
    if (page && page.onFrame) page.onFrame(ms);
  },

  // ---------------------------------------------------------------- fetch

  lumiq_fetch_check: function(urlPtr, normal, normalSize, why, whySize, shown, shownSize) {
    var text = LQ.str(urlPtr);
    var clean = text.replace(/[\u0000-\u001f\u007f]/g, '?');
    var cut = function(s) { return s.length > 160 ? s.slice(0, 160) + '...' : s; };
    LQ.writeString(cut(clean.split(/[?#]/)[0]), shown, shownSize);
    if (/[\u0000-\u0020\u007f]/.test(text)) {
      LQ.writeString('the address contains spaces or control characters', why, whySize);
      return 0;
    }
    var url;
    try { url = new URL(text); } catch (e) {
      LQ.writeString('not a valid address', why, whySize);
      return 0;
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') {
      LQ.writeString('only http and https addresses are fetched', why, whySize);
      return 0;
    }
    var safe = new URL(url.href);
    safe.username = '';
    safe.password = '';
    safe.search = '';
    safe.hash = '';
    LQ.writeString(cut(safe.href), shown, shownSize);
    if (lengthBytesUTF8(url.href) + 1 > normalSize) {
      LQ.writeString('not a valid address', why, whySize);
      return 0;
    }
    LQ.writeString(url.href, normal, normalSize);
    return 1;
  },

  lumiq_fetch_start: function(id, urlPtr, timeoutMs, maxBytes, follow) {
    var url = LQ.str(urlPtr);
    if (typeof window === 'undefined') {
      // Under Node (the test programs) a test runs without giving the event loop a turn, so no
      // answer could ever arrive: the request fails at once, as one to a closed port would.
      LQ.fetches[id] = {done: false, timer: 0};
      LQ.finishFetch(id, 3, 0, null, 'no network for the test programs');
      return;
    }
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var f = LQ.fetches[id] = {controller: controller, done: false, timer: 0, body: null, timedOut: false};
    f.timer = setTimeout(function() {
      f.timedOut = true;
      if (controller) controller.abort();
      LQ.finishFetch(id, 1, 0, null, '');
    }, timeoutMs);
    var tooLarge = function(status) {
      if (controller) controller.abort();
      LQ.finishFetch(id, 2, status, null, '');
    };
    fetch(url, {redirect: follow ? 'follow' : 'error', credentials: 'omit', cache: 'no-store',
                signal: controller ? controller.signal : undefined}).then(function(response) {
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBytes) return tooLarge(response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          if (buffer.byteLength > maxBytes) return tooLarge(response.status);
          LQ.finishFetch(id, 0, response.status, new Uint8Array(buffer), '');
        });
      }
      var reader = response.body.getReader(), parts = [], total = 0;
      var pump = function() {
        return reader.read().then(function(step) {
          if (f.done) return;
          if (step.done) {
            var body = new Uint8Array(total), at = 0;
            parts.forEach(function(p) { body.set(p, at); at += p.length; });
            return LQ.finishFetch(id, 0, response.status, body, '');
          }
          total += step.value.length;
          if (total > maxBytes) return tooLarge(response.status);
          parts.push(step.value);
          return pump();
        });
      };
      return pump();
    }).catch(function(e) {
      if (f.timedOut) return;
      LQ.finishFetch(id, 3, 0, null, 'the browser could not fetch it (' + (e && e.message ? e.message : e) +
                     '; no network, or the site allows no cross-origin reads)');
    });
  },

  lumiq_fetch_cancel: function(id) {
    var f = LQ.fetches[id];
    if (!f) return;
    f.done = true;
    clearTimeout(f.timer);
    if (f.controller) f.controller.abort();
    delete LQ.fetches[id];
  },

  lumiq_fetch_next: function(id, kind, status, bodyBytes, error, errorSize) {
    var d = LQ.fetchDone.shift();
    if (!d) return 0;
    HEAP32[id >> 2] = d.id;
    HEAP32[kind >> 2] = d.kind;
    HEAP32[status >> 2] = d.status;
    HEAP32[bodyBytes >> 2] = LQ.fetches[d.id] ? LQ.fetches[d.id].body.length : 0;
    LQ.writeString(d.error, error, errorSize);
    if (d.kind !== 0) delete LQ.fetches[d.id];
    return 1;
  },

  lumiq_fetch_body: function(id, out) {
    var f = LQ.fetches[id];
    if (f && f.body) HEAPU8.set(f.body, out);
    delete LQ.fetches[id];
  },
};

autoAddDeps(LibraryLumiq, '$LQ');
mergeInto(LibraryManager.library, LibraryLumiq);
