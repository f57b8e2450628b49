// The page's frame driver. The game's frames run from animation frames;
// polonga_tick (web_backend.cpp) runs the ones due and says when to call it
// again. While the screen is still they run from a timer, so that the browser
// has nothing to paint, and any input brings the animation frames back at
// once; a hidden tab runs none. No game frame runs while something holds the
// game (`holding`). The figures of the frames run are kept for page scripts.

Object.assign(Polonga, {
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
    // A finger lifted (web_display.js) leaves no pointer once a frame saw it.
    if (Polonga.liftedAt && Polonga.framesRun > Polonga.liftedAt + 1 && !Polonga.buttons) {
      Polonga.liftedAt = 0;
      Polonga.mouseX = Polonga.mouseY = -100000;
    }
    Polonga.frameTimes.push(ms);
    if (Polonga.frameTimes.length > 3600) Polonga.frameTimes.splice(0, 600);
  },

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
  // Input came: the next frame runs at once if the screen was still.
  wake: function() {
    Polonga.inputSeen = true;
    if (Polonga.sleeping) Polonga.driveFrames(0);
  },
  // No game frame runs while a card is up, another tab holds the game, a
  // picture drawn is still on its way, or the title's first frame waits for
  // the gesture that starts sound to be asked for.
  holding: function() {
    return !!Polonga.card || Polonga.movedAway || Polonga.waitingForPacks ||
           (Polonga.framesRun > 0 && !Polonga.gestureAsked);
  },
});
