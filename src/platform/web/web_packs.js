// The game folder comes in packs (web/pack.sh, loaded by file_packager's
// loaders): the page loads the title's before the game starts (index.html),
// and the rest follow from here. polongaPacks (index.html) names `later`,
// fetched one after another once the game runs, and `onDemand`, fetched only
// when the game waits for a picture of theirs (the other edition's). A frame
// that draws a picture still on its way waits, with a card saying so, until
// what it asked for is here; a pack that cannot be fetched is reported on the
// page (polongaFail, page_texts.js). The first pack holds an empty stand-in of
// every picture of the others, which the picture replaces when it comes.

Object.assign(Polonga, {
  packsAsked: [],
  packsPending: 0,
  packArrived: false,
  waitingForPacks: false,
  // Whether a pack is still to come (a file missing or empty may be on its
  // way).
  packsComing: function() {
    var all = typeof polongaPacks === 'undefined' ? [] : polongaPacks.later.concat(polongaPacks.onDemand);
    return Polonga.packsPending > 0 || all.some(function(name) { return Polonga.packsAsked.indexOf(name) < 0; });
  },
  // Whether a pack arrived since the last call.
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
  // Once the game runs: the later packs, one after another.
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

  // Before any pack puts its files in place: a picture of a later pack
  // replaces its empty stand-in in the first one, whichever of the two comes
  // first.
  replaceStandIns: function() {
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
  },
});
