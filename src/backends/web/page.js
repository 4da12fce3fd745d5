// The page's side of the game (run before the game's own script): the address as the
// command line, the stored data folder over IndexedDB, the page's events, and `pindrelle`,
// the object a page or a test drives the game through:
//   pindrelle.ready            a promise, resolved once the game is up
//   pindrelle.command(line)    one automation command; its reply, a JSON line
//   pindrelle.frameTimes       the game's own time of the latest frames, milliseconds
var pindrelle = globalThis.pindrelle = globalThis.pindrelle || {};
pindrelle.ready = new Promise(function (resolve) { Module.pindrelleReady = resolve; });
pindrelle.command = function (line) {
  return Module.ccall('pindrelle_command', 'string', ['string'], [String(line)]);
};
pindrelle.frameTimes = [];
//   pindrelle.holdFrames(held) true: frames only from the protocol's `step`, input still live
//   pindrelle.worldToScreen(x, y)  where a world point shows, in CSS pixels of the page
pindrelle.holdFrames = function (held) { Module._pindrelle_hold_frames(held ? 1 : 0); };
pindrelle.worldToScreen = function (x, y) {
  var out = Module._malloc(8);
  var found = Module._pindrelle_world_to_screen(x, y, out);
  var px = HEAPF32[out >> 2], py = HEAPF32[(out >> 2) + 1];
  Module._free(out);
  if (!found) return null;
  var box = Module.canvas.getBoundingClientRect();
  var ratio = Math.max(1, box.width) / Module.canvas.width;
  return [box.left + px * ratio, box.top + py * ratio];
};
pindrelle.firstFrameAt = null;

// The screen's safe area (a notch, rounded corners): an invisible probe padded with the page's
// env(safe-area-inset-*) is read in CSS pixels and handed to the game at start and whenever
// the page's size or the device's turn changes (the game scales it by the pixel ratio).
//   pindrelle.safeInset()      [left, top, right, bottom] as the page reports it now
pindrelle.safeInset = function () {
  var probe = document.getElementById('pindrelle-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'pindrelle-safe-area';
    probe.style.cssText = 'position: fixed; left: 0; top: 0; width: 0; height: 0; visibility: hidden; ' +
      'pointer-events: none; padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px) ' +
      'env(safe-area-inset-bottom, 0px) env(safe-area-inset-left, 0px);';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  return ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map(function (side) {
    return Math.round(parseFloat(style[side]) || 0);
  });
};
function pindrelleTellSafeInset() {
  var inset = pindrelle.safeInset();
  Module._pindrelle_safe_inset(inset[0], inset[1], inset[2], inset[3]);
}
pindrelle.ready.then(function () {
  pindrelleTellSafeInset();
  window.addEventListener('resize', pindrelleTellSafeInset);
  window.addEventListener('orientationchange', pindrelleTellSafeInset);
});

Module.canvas = document.getElementById('canvas');
// `?headless&seed=7&size=1280x720` is `--headless --seed 7 --size 1280x720`.
Module.arguments = [];
// `hold` (the page's own) starts with frames held, before the first one runs.
new URLSearchParams(location.search).forEach(function (value, key) {
  if (key === 'hold') {
    pindrelle.ready.then(function () { pindrelle.holdFrames(true); });
    return;
  }
  Module.arguments.push('--' + key);
  if (value !== '') Module.arguments.push(value);
});
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };

// The data folder lives in IndexedDB: read back before the game starts; a browser that
// refuses (private browsing, no IndexedDB) leaves it in memory for this visit.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    Module.storageRefused = 'no IndexedDB: ' + e;
    return;
  }
  addRunDependency('stored-data');
  FS.syncfs(true, function (error) {
    if (error) Module.storageRefused = String(error.message || error);
    removeRunDependency('stored-data');
  });
});

// One write to IndexedDB at a time; a change meanwhile is written after it. All the files go
// in one IndexedDB transaction, so a grouped write is stored whole or not at all.
var pindrelleSync = { running: false, again: false, told: false };
function pindrelleSyncStorage(Module) {
  if (Module.storageRefused && pindrelleSync.told) return;
  if (pindrelleSync.running) { pindrelleSync.again = true; return; }
  pindrelleSync.running = true;
  FS.syncfs(false, function (error) {
    pindrelleSync.running = false;
    if (error) {
      Module.storageRefused = String(error.message || error);
      if (!pindrelleSync.told) { pindrelleSync.told = true; Module._pindrelle_storage_refused(); }
      return;
    }
    pindrelle.lastSync = Date.now();
    if (pindrelleSync.again) { pindrelleSync.again = false; pindrelleSyncStorage(Module); }
  });
}
pindrelle.synced = function () {
  return new Promise(function (resolve) {
    (function wait() { if (pindrelleSync.running || pindrelleSync.again) setTimeout(wait, 10); else resolve(); })();
  });
};

function pindrelleShowError(message) {
  var box = document.createElement('div');
  box.className = 'pindrelle-error';
  box.textContent = message;
  document.body.appendChild(box);
  console.error(message);
}

function pindrelleMarkFrame(end) {
  var now = performance.now();
  if (!end) { pindrelle.frameStart = now; return; }
  if (pindrelle.firstFrameAt === null) pindrelle.firstFrameAt = now;
  pindrelle.frameTimes.push(now - pindrelle.frameStart);
  if (pindrelle.frameTimes.length > 600) pindrelle.frameTimes.splice(0, 300);
}

// Mouse and touch alike through pointer events; the first finger down is the finger, others
// are ignored until it lifts. Coordinates in canvas pixels (CSS pixels × the pixel ratio).
function pindrelleListen(Module) {
  var canvas = Module.canvas;
  var finger = null;
  function at(e) {
    var box = canvas.getBoundingClientRect();
    var ratio = canvas.width / Math.max(1, box.width);
    return [(e.clientX - box.left) * ratio, (e.clientY - box.top) * ratio];
  }
  canvas.addEventListener('pointerdown', function (e) {
    if (pindrelle.startSound) pindrelle.startSound();
    if (finger !== null) return;
    finger = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    var p = at(e);
    Module._pindrelle_pointer(0, p[0], p[1]);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId !== finger) return;
    var p = at(e);
    Module._pindrelle_pointer(1, p[0], p[1]);
  });
  function lift(e) {
    if (e.pointerId !== finger) return;
    finger = null;
    Module._pindrelle_pointer(2, 0, 0);
  }
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('keydown', function (e) {
    if (pindrelle.startSound) pindrelle.startSound();
    if (e.key === 'Escape' || e.key === 'Backspace') {
      Module._pindrelle_back();
      e.preventDefault();
    }
  });
  // The browser's back button: one entry of our own in the history, put back after each use.
  history.pushState({ pindrelle: true }, '');
  window.addEventListener('popstate', function () {
    Module._pindrelle_back();
    history.pushState({ pindrelle: true }, '');
  });
  document.addEventListener('visibilitychange', function () {
    Module._pindrelle_pause(document.hidden ? 1 : 0);
    var sound = pindrelleSound.context;  // a hidden tab is silent
    if (sound) { if (document.hidden) sound.suspend(); else sound.resume(); }
  });
}

// Web Audio, started by the first touch or key (browsers allow sound only after one): clips
// uploaded once as buffers, a source and a gain per voice.
// Samples may arrive before the first touch (a song written ahead): kept as channels until
// the context exists, then made a buffer.
var pindrelleSound = {
  context: null,
  clips: new Map(),
  buffers: new Map(),
  voices: [],
  running: function () { return this.context !== null && this.context.state === 'running'; },
  upload: function (id, samples, frames, channels, rate) {
    var split = [];
    for (var c = 0; c < channels; c++) {
      var out = new Float32Array(frames);
      for (var i = 0; i < frames; i++) out[i] = samples[i * channels + c] / 32768;
      split.push(out);
    }
    this.clips.set(id, { channels: split, frames: frames, rate: rate });
  },
  buffer: function (id) {
    var buffer = this.buffers.get(id);
    var clip = this.clips.get(id);
    if (buffer || !clip) return buffer;
    buffer = this.context.createBuffer(clip.channels.length, clip.frames, clip.rate);
    for (var c = 0; c < clip.channels.length; c++) buffer.copyToChannel(clip.channels[c], c);
    this.buffers.set(id, buffer);
    this.clips.delete(id);
    return buffer;
  },
  play: function (voice, id, volume, loop) {
    this.stop(voice);
    var buffer = this.buffer(id);
    if (!buffer) return;
    var source = this.context.createBufferSource();
    var gain = this.context.createGain();
    source.buffer = buffer;
    source.loop = loop;
    gain.gain.value = volume;
    source.connect(gain).connect(this.context.destination);
    var entry = { source: source, gain: gain };
    source.onended = function () { if (pindrelleSound.voices[voice] === entry) pindrelleSound.voices[voice] = null; };
    source.start();
    this.voices[voice] = entry;
  },
  stop: function (voice) {
    var entry = this.voices[voice];
    if (!entry) return;
    this.voices[voice] = null;
    try { entry.source.stop(); } catch (e) { /* never started */ }
  },
  volume: function (voice, volume) {
    var entry = this.voices[voice];
    if (entry) entry.gain.gain.value = volume;
  },
};
pindrelle.startSound = function () {
  if (pindrelleSound.context !== null || typeof AudioContext === 'undefined') return;
  pindrelleSound.context = new AudioContext();
  var told = false;
  var started = function () {
    if (told || !pindrelleSound.running()) return;
    told = true;
    Module._pindrelle_sound_started();
  };
  pindrelleSound.context.onstatechange = started;
  pindrelleSound.context.resume().then(started);
};
//   pindrelle.soundingVoices()   how many voices are sounding now (0 before the first touch)
pindrelle.soundingVoices = function () {
  return pindrelleSound.voices.filter(function (v) { return v; }).length;
};

// A painting just saved in the gallery, offered as a download for a while: a link in the
// page's corner holding the PNG from the stored data folder.
function pindrelleOfferDownload(file) {
  var old = document.getElementById('pindrelle-download');
  if (old) { URL.revokeObjectURL(old.href); old.remove(); }
  var link = document.createElement('a');
  link.id = 'pindrelle-download';
  link.className = 'pindrelle-download';
  link.href = URL.createObjectURL(new Blob([FS.readFile(file)], { type: 'image/png' }));
  link.download = file.split('/').pop();
  link.textContent = 'Download the painting';
  document.body.appendChild(link);
  setTimeout(function () {
    if (link.isConnected) { URL.revokeObjectURL(link.href); link.remove(); }
  }, 20000);
}
