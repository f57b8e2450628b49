// Pictures the player asked for (F12, the postcard): the game writes them
// under a folder kept with the player's files (web_storage.js), and each new
// one is handed to the browser as a PNG download, once. A screenshot is then
// removed; a postcard stays, for the records of past towns to show and offer
// again.

Object.assign(Polonga, {
  picturesFolder: '/persist/pictures/polonga',
  picturesSeen: {},  // the names offered already, or there before the visit
  picturesChanged: false,
  // Offers the new pictures, after a frame in which the folder changed
  // (web_storage.js watches it).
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
});
