// The ending movie for the C++ half (web_movie.cpp): a video element over
// the canvas plays the file fetched from the server, while the game's sound
// is held. The call returns at once; the game's frames wait while
// `moviePlaying` says so. It ends by itself, by a key or button pressed after
// it started, or when it cannot be played (with a line on the console). A
// browser that refuses its sound (no gesture behind it) plays it muted.

Object.assign(Polonga, {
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
});
