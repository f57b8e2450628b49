// The display and the input of the page: the logical 1280 x 720 screen is
// put on the page's canvas (scaled by the page with its aspect kept), and the
// pointer and keys are kept as the C++ half reads them once a frame. A
// pointer off the picture is outside every button and tile; a press and
// release between two frames still counts once; input given while a card is
// up is dropped (web_cards.js). Every key or button press also tries to start
// sound (web_sound.js), and F11 or Alt+Enter toggles full screen.

Object.assign(Polonga, {
  canvas: null,
  context: null,
  // Shows the logical screen: `ptr` holds 1280 x 720 RGBA bytes.
  present: function(ptr) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, ptr, 1280 * 720 * 4);
    Polonga.context.putImageData(new ImageData(bytes, 1280, 720), 0, 0);
  },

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

  // Takes the page's canvas and listens to the pointer and the keys.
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

  // Whether a key or button was pressed since the last call.
  takePress: function() {
    var p = Polonga.pressed;
    Polonga.pressed = false;
    return p;
  },
});
