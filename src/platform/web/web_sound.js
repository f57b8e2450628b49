// Sound for the C++ half (web_sound.cpp), through Web Audio. Effects come
// as bytes from the packed game folder; music is fetched from the server
// (stream/, see web/pack.sh) when first played after the player's first
// gesture. Both are decoded once the page has a sound context. One music
// plays at a time; every sound goes through one gain, the player's volume and
// mute. Browsers start sound only after a gesture: after the title's first
// frame a card asks for one, and the game waits behind it so that the logo
// and its sounds play together. An effect asked for before that is dropped; a
// looped sound waits for it and then starts from its beginning. A sound that
// cannot be fetched or decoded stays silent, with a line on the console.

Object.assign(Polonga, {
  audio: null,
  sounds: {},  // by the C++ half's handle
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
});
