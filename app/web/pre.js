// The page's side of the game (run before the program): the store's folder in IndexedDB, the
// sound on Web Audio, the browser's back button, the page's visibility, and window.tessera.
// readError: why the stored game could not be read back (then nothing is written over it);
// writeFailing: the last write-through failed (said once; the game tries again each second);
// generation: the newest generation of the store's folder; ahead: the generation of the store's
// copy in localStorage (0: none), aheadFailing: the last copy could not be kept (said once).
var tesseraSync = { running: false, again: false, waiting: [], readError: null, writeFailing: false,
                    generation: 0, ahead: 0, aheadFailing: false };
// The store's copy kept ahead of IndexedDB (platform/web/StoreAhead.h): written synchronously at
// the end of every frame that wrote the store, taken at the next start when IndexedDB's copy is
// older, removed once IndexedDB has its generation.
var tesseraAheadKey = 'tessera.storeAhead';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The store's file lives in /data, kept in IndexedDB; the game starts once it has been read back.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tessera-store');
  FS.syncfs(true, function (err) {
    if (err) {
      tesseraSync.readError = 'IndexedDB could not be read: ' + err;
      console.error('tessera: the stored game could not be read from IndexedDB: ' + err);
    }
    removeRunDependency('tessera-store');
  });
});

// The game hears how the store's folder fares in IndexedDB: its main-screen note says so while
// the game cannot be kept.
function tesseraStoreOutcome(kept, problem) {
  Module.ccall('tessera_store_outcome', null, ['number', 'string'], [kept ? 1 : 0, problem || '']);
}
Module.tesseraReportRead = function () {
  if (tesseraSync.readError) tesseraStoreOutcome(false, tesseraSync.readError);
};

// The store's copy as the last run left it; null when there is none or localStorage is refused.
Module.tesseraReadAhead = function () {
  try {
    return localStorage.getItem(tesseraAheadKey);
  } catch (e) {
    console.warn('tessera: localStorage cannot be read (' + e + ')');
    return null;
  }
};
// The copy in localStorage is now of that generation; 0: it is not needed, and goes.
Module.tesseraAheadIs = function (generation) {
  tesseraSync.ahead = generation;
  if (!generation) {
    try { localStorage.removeItem(tesseraAheadKey); } catch (e) { /* nothing there to keep */ }
  }
};

// Keeps `record` (the store's files at `generation`; empty when they did not change) in
// localStorage at once, then writes the store's folder through to IndexedDB. A write asked for
// while one runs follows it. After a failed read nothing is written: a write-through would
// replace the stored game, which this run never saw, with this run's.
Module.tesseraPersist = function (record, generation) {
  if (tesseraSync.readError) return;
  if (record) {
    try {
      localStorage.setItem(tesseraAheadKey, record);
      tesseraSync.ahead = generation;
      tesseraSync.aheadFailing = false;
    } catch (e) {
      // An older copy may stay: its generation keeps it from going over a newer IndexedDB.
      if (!tesseraSync.aheadFailing) console.error('tessera: the store\'s copy could not be kept in localStorage: ' + e);
      tesseraSync.aheadFailing = true;
    }
  }
  if (generation) tesseraSync.generation = generation;
  if (tesseraSync.running) {
    tesseraSync.again = true;
    return;
  }
  tesseraSync.running = true;
  var through = tesseraSync.generation;  // the generation this write-through carries
  FS.syncfs(false, function (err) {
    tesseraSync.running = false;
    if (err && !tesseraSync.writeFailing) console.error('tessera: the store could not be written to IndexedDB: ' + err);
    tesseraSync.writeFailing = !!err;
    if (!err && tesseraSync.ahead && tesseraSync.ahead <= through) Module.tesseraAheadIs(0);
    tesseraStoreOutcome(!err, err ? 'IndexedDB could not be written: ' + err : '');
    if (tesseraSync.again) {
      tesseraSync.again = false;
      Module.tesseraPersist('', 0);
      return;
    }
    var waiting = tesseraSync.waiting;
    tesseraSync.waiting = [];
    waiting.forEach(function (resolve) { resolve(); });
  });
};

// A file the player keeps: the browser's download of it. False where the page cannot offer one.
Module.tesseraDownload = function (blob, name) {
  try {
    var url = URL.createObjectURL(blob), link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    return true;
  } catch (e) {
    console.error('tessera: no download of ' + name + ' (' + e + ')');
    return false;
  }
};

Module.tesseraFirstFrame = function () {
  window.tessera.firstFrameMs = performance.now();
  document.documentElement.dataset.tessera = 'running';
};

// Fonts: the first download holds the Latin group's; another script's are fetched when a language
// of it is chosen, written into /fonts with their line added to its fonts.tsv, and the renderer
// reads the list again.
var tesseraFonts = { groups: null, asked: {} };
function tesseraFontGroups() {
  if (!tesseraFonts.groups) {
    tesseraFonts.groups = fetch('fonts/fonts.tsv')
      .then(function (r) { return r.ok ? r.text() : ''; })
      .then(function (text) {
        return text.split('\n').filter(function (line) { return line && line[0] !== '#'; }).map(function (line) {
          var cells = line.split('\t');
          return { line: line, name: cells[0], faces: [cells[1], cells[2]].filter(Boolean),
                   languages: (cells[3] || '').split(',').map(function (l) { return l.trim(); }) };
        });
      })
      .catch(function () { return []; });
  }
  return tesseraFonts.groups;
}
// A file from beside the page's fonts, as bytes; a failed fetch is an error naming it.
function tesseraFetchFontFile(file) {
  return fetch('fonts/' + file).then(function (r) {
    if (!r.ok) throw new Error(file + ': ' + r.status);
    return r.arrayBuffer();
  });
}
function tesseraFetchFonts(groups, why) {
  // Only plain file names beside the page, each group once, and none the page has already (the
  // first group comes in the first download, and is not beside the page).
  groups = groups.filter(function (g) {
    return !tesseraFonts.asked[g.name] && g.faces.every(function (f) { return /^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(f); }) &&
           !g.faces.every(function (f) { return FS.analyzePath('/fonts/' + f).exists; });
  });
  if (!groups.length) return;
  groups.forEach(function (g) { tesseraFonts.asked[g.name] = true; });
  Promise.all(groups.map(function (group) {
    return Promise.all(group.faces.map(tesseraFetchFontFile)).then(function (buffers) {
      buffers.forEach(function (b, i) { FS.writeFile('/fonts/' + group.faces[i], new Uint8Array(b)); });
      var list = FS.readFile('/fonts/fonts.tsv', { encoding: 'utf8' });
      FS.writeFile('/fonts/fonts.tsv', list + group.line + '\n');
    }).catch(function (e) {
      tesseraFonts.asked[group.name] = false;
      console.error('tessera: the fonts of ' + group.name + ' could not be fetched for ' + why + ' (' + e + ')');
    });
  })).then(function () { Module._tessera_fonts_changed(); });
}
// Files a language needs beside its fonts, fetched when it is chosen (not for the chooser's
// names): Thai's word dictionary, so that its lines break between words. Without it the language
// still draws, and wraps at its spaces.
var tesseraWords = { files: { Thai: ['thbrk.tri'] }, asked: {} };
function tesseraFetchWords(language) {
  var files = (tesseraWords.files[language] || []).filter(function (f) { return !tesseraWords.asked[f]; });
  if (!files.length) return;
  files.forEach(function (f) { tesseraWords.asked[f] = true; });
  Promise.all(files.map(function (file) {
    return tesseraFetchFontFile(file).then(function (b) {
      FS.writeFile('/fonts/' + file, new Uint8Array(b));
    }).catch(function (e) {
      tesseraWords.asked[file] = false;
      console.error('tessera: ' + file + ' could not be fetched for ' + language + ' (' + e + '); it wraps at spaces');
    });
  })).then(function () { Module._tessera_fonts_changed(); });
}
// A language chosen: the page speaks it (its own messages, what a screen reader reads) and fetches
// its script's fonts, and the files it needs beside them.
Module.tesseraLanguage = function (language, tag) {
  if (tag) {
    document.documentElement.lang = tag;
    // So that the page can still speak it when the program cannot be loaded next time.
    try { localStorage.setItem('tessera.language', tag); } catch (e) {}
  }
  tesseraFontGroups().then(function (groups) {
    tesseraFetchFonts(groups.filter(function (g) { return g.languages.indexOf(language) >= 0; }), language);
  });
  tesseraFetchWords(language);
};
// The language chooser shows every language's name in its own script: every group's fonts.
Module.tesseraAllFonts = function () {
  tesseraFontGroups().then(function (groups) { tesseraFetchFonts(groups, 'the language chooser'); });
};

Module.tesseraMessage = function (text, againCaption, tag) {
  var box = document.getElementById('message');
  if (!box) return;
  document.documentElement.lang = tag || 'en';
  box.querySelector('p').textContent = text;
  var again = box.querySelector('button');
  again.textContent = againCaption;
  again.hidden = !againCaption;
  again.onclick = function () {
    box.hidden = true;
    Module._tessera_restart();
  };
  box.hidden = false;
};

// Sound: browsers start an audio context only from a gesture, so the first touch, click or key
// makes it. Our mixer fills each block; the page only copies it out.
var tesseraAudio = null;
function tesseraStartAudio() {
  if (tesseraAudio) {
    if (tesseraAudio.state === 'suspended' && !document.hidden) tesseraAudio.resume();
    return;
  }
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !Module.calledRun) return;
  try {
    tesseraAudio = new Context({ sampleRate: 48000, latencyHint: 'interactive' });
  } catch (e) {
    console.warn('tessera: no sound (' + e + ')');
    return;
  }
  var node = tesseraAudio.createScriptProcessor(2048, 0, 2);
  node.onaudioprocess = function (e) {
    var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
    var n = left.length;
    var at = Module._tessera_mix(n) >> 2;
    if (!at) {
      left.fill(0);
      right.fill(0);
      return;
    }
    for (var i = 0; i < n; ++i) {
      left[i] = HEAPF32[at + 2 * i];
      right[i] = HEAPF32[at + 2 * i + 1];
    }
  };
  node.connect(tesseraAudio.destination);
  tesseraAudio.resume();
}
['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, tesseraStartAudio, { capture: true, passive: true });
});

// Out of sight: the game loses the focus (its autosave runs) and the sound stops.
function tesseraVisibility(hidden) {
  if (!Module.calledRun) return;
  Module._tessera_visibility(hidden ? 1 : 0);
  if (tesseraAudio) hidden ? tesseraAudio.suspend() : tesseraAudio.resume();
}
document.addEventListener('visibilitychange', function () { tesseraVisibility(document.hidden); });
window.addEventListener('pagehide', function () { tesseraVisibility(true); });
window.addEventListener('pageshow', function (e) { if (e.persisted) tesseraVisibility(false); });

// Leaving after the game's own quit: back past the page's own history entry, to the page it was
// opened from (a page opened by itself has none, and stays with its message).
Module.tesseraLeave = function () {
  if (history.length > 2) history.go(-2);
};

// The browser's back button is the game's back key: the page keeps one history entry of its own
// above where it was opened, and a back to below it puts the entry back and tells the game.
window.addEventListener('popstate', function () {
  if (!history.state || history.state.tessera !== 'game') {
    if (document.getElementById('message') && !document.getElementById('message').hidden) return;  // ended: leave
    history.pushState({ tessera: 'game' }, '');
    if (Module.calledRun) Module._tessera_back();
  }
});
if (!history.state || history.state.tessera !== 'game') {
  history.replaceState({ tessera: 'home' }, '');
  history.pushState({ tessera: 'game' }, '');
}

window.tessera = {
  firstFrameMs: null,
  // How the music's making went (slices: the frames it took; longestMs: the longest of them).
  sounds: null,
  // What keeping the store's copy in localStorage costs: copies made, the last one's size, times.
  ahead: { copies: 0, bytes: 0, lastMs: 0, longestMs: 0 },
  // One driver command line; its answer as an object (see docs/driver.md).
  command: function (line) {
    if (!Module.calledRun) return { ok: false, error: 'the game has not started' };
    return JSON.parse(Module.ccall('tessera_command', 'string', ['string'], [String(line)]));
  },
  // A point in the driver's pixels (as `locate` answers) in CSS pixels of the page.
  pagePoint: function (x, y) {
    var at = Module._tessera_page_point(x, y) >> 2;
    return at ? { x: HEAPF32[at], y: HEAPF32[at + 1] } : null;
  },
  // Resolves once everything written so far is in IndexedDB.
  stored: function () {
    return new Promise(function (resolve) {
      if (!tesseraSync.running) resolve();
      else tesseraSync.waiting.push(resolve);
    });
  },
};
