// The browser half of the web back end: the `Polonga` object, which the C++
// half (web_*.cpp) calls through EM_JS functions and page scripts (the tests,
// the replay tool) read, and the start of the game. Each file of this half
// runs in the module's scope before the game (web/CMakeLists.txt passes them
// in order, this one first) and adds one device's members to `Polonga`:
//   web_frames.js    the frame driver and what holds it
//   web_display.js   the canvas, the pointer and keys, full screen
//   web_cards.js     the cards and notices over the canvas
//   web_text.js      text drawn by the canvas in the game's face
//   web_sound.js     Web Audio, and the card asking for the gesture it needs
//   web_movie.js     the ending movie in a video element
//   web_storage.js   the player's files kept in IndexedDB, one tab at a time
//   web_pictures.js  screenshots and postcards handed over as downloads
//   web_packs.js     the parts of the game folder that come after the start
// No member is called before the runtime starts (the preRun calls below), so
// the files may refer to each other's members whatever their order.
//
// Every file but the page itself has its content's hash in its name:
// `locate` gives the name a file has on the server.

var Polonga = {
  // The server's name of a file of the build (a hashed name, see pack.sh).
  locate: function(name) {
    return (typeof polongaFiles !== 'undefined' && polongaFiles[name]) || name;
  },

  // The page's text `key` in the page's language (page_texts.js).
  text: function(key) { return polongaText(key); },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  Polonga.start();
  // The rest of the game folder, while the logo plays.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(Polonga.fetchLaterPacks);
  Polonga.offerFullscreen();
  Polonga.startStorage();
  Polonga.loadFace();
});
// Before any pack puts its files in place (the runtime runs the preRun list
// from its end).
Module['preRun'].push(function() { Polonga.replaceStandIns(); });
