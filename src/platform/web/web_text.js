// Text drawn by the canvas for the C++ half (web_text.cpp): the game's face,
// loaded before the game starts (else the browser's sans-serif), with a 1 px
// edge. The text cell is the other back ends': a text in a font of size s
// fills the s rows of its cell, a full-width ideograph's ink centred in them;
// its width counts the edge.

Object.assign(Polonga, {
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

  // Loads the game's face (cut to the characters the game shows,
  // web/cut_face.py); the game starts once it is loaded or has failed to.
  loadFace: function() {
    if (typeof FontFace !== 'undefined' && document.fonts) {
      addRunDependency('polonga-face');
      var url = 'url(' + Polonga.locate('font/polonga-face.woff2') + ')';
      new FontFace(Polonga.face, url).load().then(function(face) {
        document.fonts.add(face);
      }, function(err) {
        console.warn('polonga: the game\'s face cannot be loaded (' + err + '); using the browser\'s');
      }).finally(function() { removeRunDependency('polonga-face'); });
    }
  },
});
