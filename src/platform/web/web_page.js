// The browser half of the web back end: input, the canvas, text, sound, the
// movie and the player's storage. Runs in the module's scope before the game;
// the C++ half (web_*.cpp) calls into `Polonga` through EM_JS functions.
//
// Storage: the player's files live under /persist, an IndexedDB-backed folder
// read back before the game starts; the files changed since are written back
// after every change. One tab at a time holds the storage (a Web Lock): a
// second tab waits with a card saying so and may take the game over, which
// stops the first one.
// Streamed files (music, movie) are fetched from stream/<game path> when first
// played after the player's first gesture. The game folder comes in packs
// (pack.sh): the page loads the title's before the game starts, and the rest
// follow (packs below); a frame that needs a picture still on its way waits.
// Every file but the page itself has its content's hash in its name:
// `locate` gives the name a file has on the server.

var Polonga = {
  canvas: null,
  context: null,
  // Pointer in logical pixels, button bits (bit 0 left, bit 1 right).
  mouseX: 0,
  mouseY: 0,
  buttons: 0,
  // Buttons that went down since the last frame: a press and release between
  // two frames (a tap) still counts once.
  buttonsPending: 0,
  // Keys by the platform's key index: held now, and went down since the last
  // frame.
  keysDown: 0,
  keysPending: 0,
  // Any key or button pressed since the last call of takePress().
  pressed: false,
  storageCount: 0,
  storageErrors: 0,
  // Frames run so far, when the first one ended (ms since the page's start)
  // and how long the recent ones took (ms), for the figures.
  framesRun: 0,
  // Called with the frame's number (1 first) before each frame runs, when
  // set (a page script may drive the mouse frame by frame, as the replay
  // tool does).
  onFrame: null,
  firstFrameAt: 0,
  frameTimes: [],
  frameRan: function(ms) {
    if (++Polonga.framesRun === 1) {
      Polonga.firstFrameAt = performance.now();
      // Once the first frame is on the page.
      setTimeout(Polonga.askForGesture, 0);
    }
    if (Polonga.liftedAt && Polonga.framesRun > Polonga.liftedAt + 1 && !Polonga.buttons) {
      Polonga.liftedAt = 0;
      Polonga.mouseX = Polonga.mouseY = -100000;
    }
    Polonga.frameTimes.push(ms);
    if (Polonga.frameTimes.length > 3600) Polonga.frameTimes.splice(0, 600);
  },

  // ---- Frames --------------------------------------------------------------
  // The game's frames run from animation frames; polonga_tick (web_backend.cpp)
  // runs the ones due and says when to call it again. While the screen is
  // still they run from a timer, so that the browser has nothing to paint,
  // and any input brings the animation frames back at once.
  inputSeen: false,  // input came since the last call
  sleeping: false,   // the next call is the timer's
  driven: 0,         // the number of the one pending call that runs the game
  // The still screen's timer (a test may put a clock of its own behind it,
  // as behind requestAnimationFrame).
  setTimer: function(f, ms) { setTimeout(f, ms); },
  // Calls the game after `ms` (0: at the next animation frame; less than 0:
  // never again).
  driveFrames: function(ms) {
    var id = ++Polonga.driven;
    var run = function() {
      if (id === Polonga.driven) Polonga.driveFrames(_polonga_tick());
    };
    ms = ms || 0;
    Polonga.sleeping = ms > 0;
    if (ms < 0) return;
    // A hidden tab runs no frames, as its animation frames stop.
    if (ms > 0 && !document.hidden) Polonga.setTimer(run, ms); else requestAnimationFrame(run);
  },
  wake: function() {
    Polonga.inputSeen = true;
    if (Polonga.sleeping) Polonga.driveFrames(0);
  },

  // The key index of a KeyboardEvent, or -1 (the order of platform::Key).
  keyIndex: function(e) {
    switch (e.code) {
      case 'Escape': return 0;
      case 'ArrowLeft': return 1;
      case 'ArrowRight': return 2;
      case 'ArrowUp': return 3;
      case 'ArrowDown': return 4;
      case 'Space': return 5;
      case 'Enter': case 'NumpadEnter': return e.altKey ? -1 : 6;
      case 'KeyM': return 7;
      case 'Minus': case 'NumpadSubtract': return 8;
      case 'Equal': case 'NumpadAdd': return 9;
      case 'F12': return 10;
      case 'F1': return 11;
      case 'KeyR': return 12;
    }
    return -1;
  },

  // Logical 1280 x 720 pixels of a pointer event (the canvas is scaled to the
  // page with its aspect kept), or -100000 off the canvas.
  toLogical: function(e) {
    var r = Polonga.canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * 1280 / r.width);
    var y = Math.floor((e.clientY - r.top) * 720 / r.height);
    if (!(r.width > 0 && r.height > 0 && x >= 0 && y >= 0 && x < 1280 && y < 720)) {
      // Off the picture (the bars around it): outside every button and tile.
      x = y = -100000;
    }
    Polonga.mouseX = x;
    Polonga.mouseY = y;
    Polonga.wake();
  },

  // The server's name of a file of the build (a hashed name, see pack.sh).
  locate: function(name) {
    return (typeof polongaFiles !== 'undefined' && polongaFiles[name]) || name;
  },

  // ---- Packs that come after the start ---------------------------------------
  // polongaPacks (index.html): `later`, fetched one after another once the
  // game runs, and `onDemand`, fetched only when the game waits for a picture
  // of theirs (the other edition's).
  packsAsked: [],
  packsPending: 0,
  packArrived: false,
  waitingForPacks: false,
  packsComing: function() {
    var all = typeof polongaPacks === 'undefined' ? [] : polongaPacks.later.concat(polongaPacks.onDemand);
    return Polonga.packsPending > 0 || all.some(function(name) { return Polonga.packsAsked.indexOf(name) < 0; });
  },
  takePackArrived: function() {
    var arrived = Polonga.packArrived;
    Polonga.packArrived = false;
    return arrived;
  },
  // Fetches the pack's data, then runs its loader (file_packager's), which
  // finds the data already there and puts the files in place at once.
  fetchPack: function(name, then) {
    if (Polonga.packsAsked.indexOf(name) >= 0) return then && then();
    Polonga.packsAsked.push(name);
    ++Polonga.packsPending;
    var failed = function(why) {
      console.warn('polonga: pack ' + name + ' cannot be fetched: ' + why);
      polongaFail('loadFailed', 'pack ' + name + ': ' + why);
    };
    fetch(Polonga.locate(name + '.data')).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function(data) {
      Module.getPreloadedPackage = function() { return data; };
      var script = document.createElement('script');
      script.src = Polonga.locate(name + '.data.js');
      script.onload = function() {
        delete Module.getPreloadedPackage;
        --Polonga.packsPending;
        Polonga.packArrived = true;
        // The game tries again once nothing it asked for is on its way.
        if (Polonga.waitingForPacks && !Polonga.packsPending) {
          Polonga.waitingForPacks = false;
          if (Polonga.card && Polonga.card.id === 'waiting') Polonga.hideCard();
        }
        if (then) then();
      };
      script.onerror = function() { failed('its loader is missing'); };
      document.body.appendChild(script);
    }).catch(function(err) { failed(err.message || err); });
  },
  fetchLaterPacks: function() {
    if (typeof polongaPacks === 'undefined') return;
    var next = function(i) {
      if (i < polongaPacks.later.length) Polonga.fetchPack(polongaPacks.later[i], function() { next(i + 1); });
    };
    next(0);
  },
  // The game drew a picture still on its way: it waits, saying so, for the
  // later packs, and when it still waits once they are here, for the other
  // edition's.
  waitForPacks: function() {
    if (Polonga.waitingForPacks) return;
    Polonga.waitingForPacks = true;
    console.log('polonga: the game waits for its pictures still on their way');
    if (!Polonga.card) Polonga.showCard('waiting', Polonga.text('loading'));
    var later = polongaPacks.later.filter(function(name) { return Polonga.packsAsked.indexOf(name) < 0; });
    var all = polongaPacks.later.concat(polongaPacks.onDemand);
    (later.length || Polonga.packsPending ? later : all).forEach(function(name) { Polonga.fetchPack(name); });
  },

  // The page's text `key` in the page's language (page_texts.js).
  text: function(key) { return polongaText(key); },

  // ---- Messages over the canvas ---------------------------------------------
  // A card covers the screen and holds the game (one at a time; a button when
  // `label` is given); a notice is a strip at the top while play goes on.
  card: null,
  showCard: function(id, message, label, action) {
    Polonga.hideCard();
    Polonga.card = polongaCard(id, message, label, action);
    return Polonga.card;
  },
  // Input given while a card was up is not the game's.
  hideCard: function() {
    if (Polonga.card) Polonga.card.remove();
    Polonga.card = null;
    Polonga.buttonsPending = Polonga.keysPending = 0;
    Polonga.pressed = false;
    Polonga.wake();
  },
  showNotice: function(message) {
    var notice = document.getElementById('notice');
    if (!notice) {
      notice = document.createElement('div');
      notice.id = 'notice';
      (document.getElementById('stage') || document.body).appendChild(notice);
    }
    notice.textContent = message;
  },
  hideNotice: function() {
    var notice = document.getElementById('notice');
    if (notice) notice.remove();
  },
  // The game has ended (おわる): thanks, and a way to play again.
  gameOver: function() {
    Polonga.stopAllSounds();
    Polonga.showCard('thanks', Polonga.text('thanks'), Polonga.text('playAgain'), function() { location.reload(); });
  },
  // Pictures the player asked for (F12, the postcard) are written under
  // this folder, which is kept with the player's files; each new one is
  // downloaded as a PNG file. A screenshot is then removed; a postcard stays,
  // for the records of past towns to show and offer again.
  picturesFolder: '/persist/pictures/polonga',
  picturesSeen: {},  // the names offered already, or there before the visit
  picturesChanged: false,
  offerPictures: function() {
    if (!Polonga.picturesChanged) return;
    Polonga.picturesChanged = false;
    var names;
    try { names = FS.readdir(Polonga.picturesFolder); } catch (e) { return; }
    names.forEach(function(name) {
      if (!/\.png$/.test(name) || Polonga.picturesSeen[name]) return;
      var path = Polonga.picturesFolder + '/' + name;
      Polonga.download(path);
      if (/^postcard-/.test(name)) {
        Polonga.picturesSeen[name] = true;
      } else {
        FS.unlink(path);
      }
      ++Polonga.picturesOffered;
    });
  },
  picturesOffered: 0,
  // Hands the file at `path` to the browser as a download under its own name.
  download: function(path) {
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) {
      console.warn('polonga: ' + path + ' cannot be offered: ' + e);
      return false;
    }
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return true;
  },
  // No game frame runs while a card is up or another tab holds the game.
  holding: function() {
    return !!Polonga.card || Polonga.movedAway || Polonga.waitingForPacks ||
           (Polonga.framesRun > 0 && !Polonga.gestureAsked);
  },

  start: function() {
    var canvas = document.getElementById('canvas');
    Polonga.canvas = canvas;
    Polonga.context = canvas.getContext('2d', {alpha: false});
    canvas.addEventListener('pointerdown', function(e) {
      var offer = document.getElementById('fullscreen');
      if (offer && Polonga.framesRun > 0) offer.remove();
      Polonga.toLogical(e);
      var bit = e.button === 2 ? 2 : (e.button === 0 ? 1 : 0);
      Polonga.buttons |= bit;
      Polonga.buttonsPending |= bit;
      Polonga.pressed = true;
      Polonga.unlockAudio();
      e.preventDefault();
    });
    window.addEventListener('pointermove', function(e) { Polonga.toLogical(e); });
    var up = function(e) {
      // A finger lifted leaves no pointer behind (nothing stays lit as
      // under a mouse), once the game has seen the tap.
      if (e.pointerType === 'touch') Polonga.liftedAt = Polonga.framesRun + 1;
      Polonga.wake();
      if (e.type === 'pointercancel') { Polonga.buttons = 0; return; }
      Polonga.buttons &= ~(e.button === 2 ? 2 : (e.button === 0 ? 1 : 0));
    };
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
    window.addEventListener('blur', function() {
      Polonga.buttons = 0;
      Polonga.keysDown = 0;
      Polonga.wake();
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', function(e) {
      Polonga.unlockAudio();
      Polonga.wake();
      if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
        if (!e.repeat) Polonga.toggleFullscreen();
        e.preventDefault();
        return;
      }
      if (!e.repeat) Polonga.pressed = true;
      var k = Polonga.keyIndex(e);
      if (k < 0) return;
      var bit = 1 << k;
      if (!e.repeat && !(Polonga.keysDown & bit)) Polonga.keysPending |= bit;
      Polonga.keysDown |= bit;
      e.preventDefault();
    });
    // Sound may start only from a gesture, and browsers differ on which
    // events count: each of these tries.
    ['pointerup', 'touchend', 'click', 'keydown'].forEach(function(type) {
      window.addEventListener(type, Polonga.unlockAudio, true);
    });
    window.addEventListener('keyup', function(e) {
      Polonga.wake();
      var k = Polonga.keyIndex(e);
      if (k >= 0) Polonga.keysDown &= ~(1 << k);
    });
  },

  // The whole page goes full screen (the screen keeps its aspect inside),
  // turned to landscape where the browser allows it.
  toggleFullscreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
      return;
    }
    var root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen().then(function() {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
    }, function() {});
  },
  // A full-screen button in the corner, from the start card through the
  // title: gone with the first press on the game's screen.
  offerFullscreen: function() {
    if (!document.fullscreenEnabled || document.getElementById('fullscreen')) return;
    var button = document.createElement('button');
    button.id = 'fullscreen';
    // Four corners, drawn (no face on the page need have a glyph for it).
    button.innerHTML = '<svg viewBox="0 0 24 24" width="24" height="24" fill="none" stroke="#fff" ' +
                       'stroke-width="2.5"><path d="M3 9V3h6M15 3h6v6M21 15v6h-6M9 21H3v-6"/></svg>';
    button.title = Polonga.text('fullscreen');
    button.setAttribute('aria-label', button.title);
    button.addEventListener('click', function(e) {
      e.stopPropagation();
      Polonga.toggleFullscreen();
    });
    button.addEventListener('pointerup', function(e) { e.stopPropagation(); });
    (document.getElementById('stage') || document.body).appendChild(button);
  },

  takePress: function() {
    var p = Polonga.pressed;
    Polonga.pressed = false;
    return p;
  },

  // Shows the logical screen: `ptr` holds 1280 x 720 RGBA bytes.
  present: function(ptr) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, ptr, 1280 * 720 * 4);
    Polonga.context.putImageData(new ImageData(bytes, 1280, 720), 0, 0);
  },


  // ---- Text ----------------------------------------------------------------
  face: 'PolongaFace',
  textCanvas: null,
  cellTops: {},
  fontOf: function(size) { return size + 'px ' + Polonga.face + ', sans-serif'; },
  textContext: function() {
    if (!Polonga.textCanvas) Polonga.textCanvas = document.createElement('canvas');
    return Polonga.textCanvas.getContext('2d', {willReadFrequently: true});
  },
  // Rows from the top of the text cell to the baseline: a full-width
  // ideograph's ink is centred in the `size` rows of the cell.
  cellTop: function(size) {
    if (Polonga.cellTops[size] !== undefined) return Polonga.cellTops[size];
    var c = Polonga.textContext();
    c.font = Polonga.fontOf(size);
    var m = c.measureText('\u56FD');
    var above = Math.ceil(m.actualBoundingBoxAscent || size * 0.88);
    var below = Math.ceil(m.actualBoundingBoxDescent || 0);
    var top = above + Math.trunc((size - (above + below)) / 2);
    Polonga.cellTops[size] = top;
    return top;
  },
  // Width of the text as drawn, edge included.
  textWidth: function(size, text) {
    var c = Polonga.textContext();
    c.font = Polonga.fontOf(size);
    return Math.ceil(c.measureText(text).width) + 2;
  },
  // Draws `text` with a 1 px edge into a w x h RGBA buffer at `ptr`, the top
  // of its text cell `pad` rows down.
  renderText: function(size, text, colour, edge, ptr, w, h, pad) {
    var canvas = Polonga.textCanvas || (Polonga.textContext(), Polonga.textCanvas);
    if (canvas.width < w) canvas.width = w;
    if (canvas.height < h) canvas.height = h;
    var c = Polonga.textContext();
    c.clearRect(0, 0, w, h);
    c.font = Polonga.fontOf(size);
    c.textBaseline = 'alphabetic';
    c.lineJoin = 'round';
    c.lineWidth = 2;
    var css = function(v) { return '#' + ('000000' + (v & 0xFFFFFF).toString(16)).slice(-6); };
    var baseline = pad + Polonga.cellTop(size);
    c.strokeStyle = css(edge);
    c.strokeText(text, 1, baseline);
    c.fillStyle = css(colour);
    c.fillText(text, 1, baseline);
    HEAPU8.set(c.getImageData(0, 0, w, h).data, ptr);
  },

  // ---- Sound ---------------------------------------------------------------
  audio: null,
  sounds: {},
  music: 0,  // the music handle that played last
  // Browsers start sound only after a gesture. The context is made after
  // the game's first frame (a page's first context opens the sound device,
  // which may hold the page for a quarter of a second), or at a gesture
  // before that, and resumed on the first press; effects loaded before it
  // are decoded then.
  audioContext: function() {
    if (Polonga.audio) return Polonga.audio;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return null;
    try {
      Polonga.audio = new Ctx();
    } catch (e) {
      console.warn('polonga: no sound: ' + e);
      return null;
    }
    Polonga.audio.onstatechange = Polonga.soundStarted;
    for (var h in Polonga.sounds) {
      var s = Polonga.sounds[h];
      if (s.bytes) Polonga.decode(s, s.bytes);
    }
    Polonga.soundStarted();
    return Polonga.audio;
  },
  soundStarted: function() {
    if (Polonga.audio.state !== 'running') return;
    if (Polonga.card && Polonga.card.id === 'start') Polonga.hideCard();
    // Looped sounds asked for before sound could start (the title's music)
    // start now, from their beginning.
    for (var h in Polonga.sounds) {
      var s = Polonga.sounds[h];
      if (s.wanted && !s.source) Polonga.startSource(s);
    }
  },
  // Music is fetched only once the player has acted (a first visit that
  // leaves at the title costs no music).
  gestured: false,
  unlockAudio: function() {
    if (!Polonga.gestured) {
      Polonga.gestured = true;
      for (var h in Polonga.sounds) {
        var s = Polonga.sounds[h];
        if (s.wanted && s.url && !s.buffer && !s.decoding && !s.fetching) Polonga.fetchSound(s);
      }
    }
    var ctx = Polonga.audioContext();
    if (ctx && ctx.state === 'suspended' && !Polonga.movedAway && !Polonga.movie) {
      ctx.resume().catch(function() {});
    }
  },
  // After the title's first frame (the game waits for this), while sound
  // cannot start by itself: a card asking for the tap or click that starts
  // it (any of the gestures above). The game waits behind it, so that the
  // logo and its sounds play together.
  gestureAsked: false,
  askForGesture: function() {
    if (Polonga.gestureAsked) return;
    Polonga.gestureAsked = true;
    Polonga.wake();
    var ctx = Polonga.audioContext();
    if (!ctx || ctx.state === 'running') return;
    var card = Polonga.showCard('start', Polonga.text('tapToStart'));
    card.style.cursor = 'pointer';
    // Gone once sound runs, or at once if the browser gives no sound at all.
    card.addEventListener('click', function() {
      setTimeout(function() { if (Polonga.card === card) Polonga.hideCard(); }, 500);
    });
  },
  // LOOPSTART / LOOPLENGTH comments of an Ogg Vorbis file, in seconds.
  loopPoints: function(bytes) {
    var head = new TextDecoder('latin1').decode(bytes.subarray(0, Math.min(bytes.length, 16384)));
    var id = head.indexOf('\u0001vorbis');
    if (id < 0) return null;
    var rate = bytes[id + 12] | (bytes[id + 13] << 8) | (bytes[id + 14] << 16) | (bytes[id + 15] << 24);
    var start = /LOOPSTART=(\d+)/.exec(head);
    var length = /LOOPLENGTH=(\d+)/.exec(head);
    if (!start || !length || rate <= 0) return null;
    return {start: Number(start[1]) / rate, end: (Number(start[1]) + Number(length[1])) / rate};
  },
  decode: function(s, bytes) {
    var ctx = Polonga.audio;
    s.bytes = ctx ? null : bytes;  // decoded once there is a context
    if (!ctx) return;
    s.decoding = true;
    s.loop_points = Polonga.loopPoints(bytes);
    ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)).then(function(buffer) {
      s.buffer = buffer;
      s.decoding = false;
      if (s.wanted && !s.source && Polonga.sounds[s.handle] === s) Polonga.startSource(s);
    }, function(err) {
      s.decoding = false;
      s.failed = true;
      s.wanted = false;
      console.warn('polonga: sound ' + s.name + ' cannot be decoded: ' + err);
    });
  },
  fetchSound: function(s) {
    s.fetching = true;
    fetch(Polonga.locate(s.url)).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function(data) {
      Polonga.decode(s, new Uint8Array(data));
    }).catch(function(err) {
      s.failed = true;
      s.wanted = false;
      console.warn('polonga: sound ' + s.name + ' cannot be fetched: ' + err);
    });
  },
  // A sound from bytes (an effect) or from a URL fetched when first played.
  loadSound: function(handle, name, ptr, len, url) {
    var s = {handle: handle, name: name, url: url, buffer: null, source: null, wanted: false, loop: false};
    Polonga.sounds[handle] = s;
    if (len > 0) Polonga.decode(s, HEAPU8.slice(ptr, ptr + len));
  },
  // Every sound goes through one gain: the player's volume and mute.
  gain: 1,
  gainNode: null,
  output: function(ctx) {
    if (!Polonga.gainNode) {
      Polonga.gainNode = ctx.createGain();
      Polonga.gainNode.gain.value = Polonga.gain;
      Polonga.gainNode.connect(ctx.destination);
    }
    return Polonga.gainNode;
  },
  setGain: function(gain) {
    Polonga.gain = gain;
    if (Polonga.gainNode) Polonga.gainNode.gain.value = gain;
  },
  startSource: function(s) {
    var ctx = Polonga.audio;
    if (!ctx || !s.buffer || ctx.state !== 'running') return;
    var src = ctx.createBufferSource();
    src.buffer = s.buffer;
    src.loop = s.loop;
    if (s.loop && s.loop_points && s.loop_points.end <= s.buffer.duration) {
      src.loopStart = s.loop_points.start;
      src.loopEnd = s.loop_points.end;
    }
    src.connect(Polonga.output(ctx));
    src.onended = function() {
      if (s.source === src) { s.source = null; s.wanted = false; }
    };
    s.source = src;
    src.start();
  },
  stopSource: function(s) {
    if (s.source) {
      var src = s.source;
      s.source = null;
      try { src.stop(); } catch (e) {}
    }
  },
  play: function(handle, loop, music) {
    var s = Polonga.sounds[handle];
    if (!s || s.failed) return;
    var ctx = Polonga.audio;
    if (music && Polonga.music && Polonga.music !== handle && Polonga.sounds[Polonga.music]) {
      var old = Polonga.sounds[Polonga.music];
      old.wanted = false;
      Polonga.stopSource(old);
    }
    if (music) Polonga.music = handle;
    Polonga.stopSource(s);
    s.loop = !!loop;
    // Before the first gesture an effect is dropped (it would sound late);
    // a looped sound waits for it.
    if (!loop && (!ctx || ctx.state !== 'running')) return;
    s.wanted = true;
    if (s.buffer) {
      Polonga.startSource(s);
    } else if (!s.decoding && !s.fetching && s.url && Polonga.gestured) {
      Polonga.fetchSound(s);
    }
  },
  stop: function(handle) {
    var s = Polonga.sounds[handle];
    if (!s) return;
    s.wanted = false;
    Polonga.stopSource(s);
  },
  // A sound asked for counts as playing while it is fetched or decoded.
  playing: function(handle) {
    var s = Polonga.sounds[handle];
    return s && s.wanted ? 1 : 0;
  },
  stopAllSounds: function() {
    for (var h in Polonga.sounds) Polonga.stop(h);
  },
  remove: function(handle) {
    var s = Polonga.sounds[handle];
    if (!s) return;
    s.wanted = false;
    Polonga.stopSource(s);
    delete Polonga.sounds[handle];
    if (Polonga.music === handle) Polonga.music = 0;
  },

  // ---- Movie ---------------------------------------------------------------
  movie: null,
  // Plays the movie over the canvas; it ends by itself, by a key or button
  // pressed after it started, or when it cannot be played.
  playMovie: function(url) {
    var video = document.createElement('video');
    video.src = Polonga.locate(url);
    video.playsInline = true;
    video.className = 'movie';
    var box = document.getElementById('stage') || document.body;
    box.appendChild(video);
    Polonga.movie = video;
    Polonga.pressed = false;
    if (Polonga.audio && Polonga.audio.state === 'running') Polonga.audio.suspend().catch(function() {});
    var end = function(why) {
      if (Polonga.movie !== video) return;
      if (why) console.warn('polonga: movie ' + url + ': ' + why);
      Polonga.movie = null;
      video.pause();
      video.remove();
      if (Polonga.audio) Polonga.audio.resume().catch(function() {});
    };
    // The video lies over the canvas: its presses count as the canvas's would.
    video.addEventListener('pointerdown', function(e) {
      Polonga.pressed = true;
      e.preventDefault();
    });
    video.onended = function() { end(''); };
    video.onerror = function() {
      end('cannot be played' + (video.error ? ' (' + video.error.code + ': ' + video.error.message + ')' : ''));
    };
    video.play().catch(function() {
      // Without a gesture behind it the movie may play only without sound.
      video.muted = true;
      video.play().catch(function(err) { end(String(err)); });
    });
    Polonga.endMovie = end;
    return 0;
  },
  moviePlaying: function() {
    if (!Polonga.movie) return false;
    if (Polonga.takePress()) Polonga.endMovie('');
    return !!Polonga.movie;
  },

  // ---- Storage -------------------------------------------------------------
  // One tab holds the player's storage: the game starts once this tab holds
  // it. When another tab has it, a card says so and offers to take it over;
  // a tab whose storage was taken stops its game and says where it went.
  ownsStorage: false,
  movedAway: false,
  holdStorage: function(then) {
    var locks = navigator.locks;
    if (!locks) {
      console.warn('polonga: this browser cannot tell other tabs apart; two tabs may overwrite each other\'s files');
      Polonga.ownsStorage = true;
      then();
      return;
    }
    var take = function(options) {
      locks.request('polonga-storage', options, function(lock) {
        if (!lock) {
          Polonga.showCard('elsewhere', Polonga.text('elsewhere'), Polonga.text('takeOver'), function() {
            Polonga.hideCard();
            take({steal: true});
          });
          return;
        }
        Polonga.ownsStorage = true;
        then();
        return new Promise(function() {});  // held as long as the page lives
      }).catch(function(err) {
        // Taken over by another tab: nothing more is written from here.
        Polonga.ownsStorage = false;
        Polonga.movedAway = true;
        if (Polonga.audio) Polonga.audio.suspend().catch(function() {});
        Polonga.showCard('moved-away', Polonga.text('movedAway'), Polonga.text('takeOver'), function() {
          sessionStorage.setItem('polonga-take-over', '1');
          location.reload();
        });
      });
    };
    var takeOver = sessionStorage.getItem('polonga-take-over');
    sessionStorage.removeItem('polonga-take-over');
    take(takeOver ? {steal: true} : {ifAvailable: true});
  },
  // The file system says when something under /persist changes (every
  // write, rename and removal goes through these calls), so that a frame
  // in which nothing was written costs no walk of the folder.
  filesChanged: true,
  watchFiles: function() {
    var note = function(path) {
      if (typeof path !== 'string' || path.indexOf('/persist') !== 0) return;
      Polonga.filesChanged = true;
      if (path.indexOf(Polonga.picturesFolder) === 0) Polonga.picturesChanged = true;
    };
    var watch = function(name, paths) {
      var call = FS[name];
      FS[name] = function() {
        paths(arguments).forEach(note);
        return call.apply(FS, arguments);
      };
    };
    watch('write', function(a) { return [a[0] && a[0].path]; });
    watch('rename', function(a) { return [a[0], a[1]]; });
    ['unlink', 'rmdir', 'mkdir', 'truncate'].forEach(function(name) {
      watch(name, function(a) { return [a[0]]; });
    });
  },
  // Every file and folder under /persist with its size and time.
  localSet: function() {
    var set = {};
    var walk = function(path) {
      var names;
      try { names = FS.readdir(path); } catch (e) { return; }
      for (var i = 0; i < names.length; ++i) {
        if (names[i] === '.' || names[i] === '..') continue;
        var p = path + '/' + names[i];
        var st = FS.stat(p);
        set[p] = st.size + ':' + st.mtime.getTime();
        if (FS.isDir(st.mode)) walk(p);
      }
    };
    walk('/persist');
    return set;
  },
  // Writes the files of /persist changed since the last write (and removes
  // the ones removed) in one IndexedDB transaction: a failed one leaves what
  // the browser kept before. A full or refused storage is reported once on
  // the console and by a notice on the page, and tried again every few
  // seconds; the game goes on meanwhile, its files kept in the page. A write
  // that never reports back counts as failed after a while.
  storedSet: {},       // what the browser holds, as far as this tab knows
  storageRetryAt: 0,
  storageSync: 0,      // number of the write in flight, 0 when none
  storageSyncAt: 0,
  storageFailed: function(why) {
    if (!Polonga.storageRetryAt) {
      console.warn('polonga: the browser refused to store the player\'s files (' + why +
                   '); the game goes on and tries again');
      Polonga.showNotice(Polonga.text('storageRefused'));
    }
    ++Polonga.storageErrors;
    Polonga.storageRetryAt = performance.now() + 5000;
    Polonga.filesChanged = true;  // looked at again then
  },
  syncStorage: function() {
    if (!Polonga.storageReady || !Polonga.ownsStorage) return;
    var t = performance.now();
    if (Polonga.storageSync) {
      if (t - Polonga.storageSyncAt < 15000) return;
      Polonga.storageSync = 0;
      Polonga.storageFailed('no answer');
    }
    if (Polonga.storageRetryAt && t < Polonga.storageRetryAt) return;
    if (!Polonga.filesChanged) return;
    Polonga.filesChanged = false;
    var now = Polonga.localSet();
    var stored = Polonga.storedSet;
    var changed = Object.keys(now).filter(function(p) { return stored[p] !== now[p]; }).sort();
    var removed = Object.keys(stored).filter(function(p) { return !(p in now); }).sort().reverse();
    if (!changed.length && !removed.length) return;
    var id = ++Polonga.storageCount;
    Polonga.storageSync = id;
    Polonga.storageSyncAt = t;
    var done = function(err) {
      if (Polonga.storageSync !== id) return;  // reported or given up on already
      Polonga.storageSync = 0;
      if (err) {
        Polonga.storageFailed(err.message || err.name || String(err));
        return;
      }
      if (Polonga.storageRetryAt) {
        console.warn('polonga: the player\'s files are stored again');
        Polonga.hideNotice();
      }
      Polonga.storageRetryAt = 0;
      Polonga.storedSet = now;
    };
    IDBFS.getDB('/persist', function(err, db) {
      if (err) return done(err);
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        tx.oncomplete = function() { done(null); };
        tx.onerror = function(e) { e.preventDefault(); done(tx.error || e.target.error || 'write failed'); };
        tx.onabort = function() { done(tx.error || 'aborted'); };
        changed.forEach(function(p) {
          IDBFS.loadLocalEntry(p, function(err, entry) {
            if (err) throw err;
            store.put(entry, p);
          });
        });
        removed.forEach(function(p) { store['delete'](p); });
      } catch (e) {
        try { tx.abort(); } catch (ignored) {}
        done(e);
      }
    });
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  Polonga.start();
  // The rest of the game folder, while the logo plays.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(Polonga.fetchLaterPacks);
  Polonga.offerFullscreen();
  // The player's files: read back from IndexedDB once this tab holds them,
  // before the game starts.
  FS.mkdir('/persist');
  Polonga.watchFiles();
  Polonga.storageReady = false;
  addRunDependency('polonga-storage');
  Polonga.holdStorage(function() {
    if (navigator.storage && navigator.storage.persist) {
      // Asked so that the browser does not clear the town to make room.
      navigator.storage.persist().then(function(kept) { Polonga.persisted = kept; },
                                       function() { Polonga.persisted = false; });
    }
    var unreadable = function(why) {
      // Nothing is written back either: writing would replace what the
      // browser keeps with this empty folder.
      console.warn('polonga: the browser\'s storage cannot be read (' + why +
                   '); the game starts without its save and keeps nothing');
      Polonga.showNotice(Polonga.text('storageUnreadable'));
      removeRunDependency('polonga-storage');
    };
    try {
      FS.mount(IDBFS, {}, '/persist');
      FS.syncfs(true, function(err) {
        if (err) return unreadable(err.message || err);
        Polonga.storedSet = Polonga.localSet();
        Polonga.filesChanged = false;
        try {
          FS.readdir(Polonga.picturesFolder).forEach(function(name) { Polonga.picturesSeen[name] = true; });
        } catch (e) {}
        Polonga.storageReady = true;
        removeRunDependency('polonga-storage');
      });
    } catch (e) {
      unreadable(e);
    }
  });
  // The game's face, before the first text is drawn.
  if (typeof FontFace !== 'undefined' && document.fonts) {
    addRunDependency('polonga-face');
    // Cut to the characters the game shows (web/cut_face.py).
    new FontFace(Polonga.face, 'url(' + Polonga.locate('font/polonga-face.woff2') + ')').load().then(function(face) {
      document.fonts.add(face);
    }, function(err) {
      console.warn('polonga: the game\'s face cannot be loaded (' + err + '); using the browser\'s');
    }).finally(function() { removeRunDependency('polonga-face'); });
  }
});
// Before any pack puts its files in place (the runtime runs the preRun list
// from its end): a picture of a later pack replaces its empty stand-in in the
// first one, whichever of the two comes first.
Module['preRun'].push(function() {
  var create = Module['FS_createDataFile'];
  var packed = {};  // every path a pack has put in place
  Module['FS_createDataFile'] = function(parent, name, data, canRead, canWrite, canOwn) {
    var path = name ? parent + '/' + name : parent;
    var there = packed[path];
    if (there && data && data.length === 0) return null;  // a stand-in, the file came already
    if (there) FS.unlink(path);
    packed[path] = true;
    return create(parent, name, data, canRead, canWrite, canOwn);
  };
});
