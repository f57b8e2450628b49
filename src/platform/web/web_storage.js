// The player's storage: the player's files live under /persist, an
// IndexedDB-backed folder read back before the game starts; the files changed
// since are written back after every frame that changed one, in one
// transaction, so that a failed write leaves what the browser kept before.
// One tab at a time holds the storage (a Web Lock): the game starts once this
// tab holds it; a second tab waits with a card saying so and may take the
// game over, which stops the first one and says where it went. A browser
// that refuses the files is told so on the page and asked again; the game
// goes on meanwhile.

Object.assign(Polonga, {
  storageCount: 0,   // writes begun
  storageErrors: 0,  // writes failed or refused
  ownsStorage: false,
  movedAway: false,  // another tab took the storage over
  // Calls `then` once this tab holds the player's storage.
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

  // Reads the player's files back from IndexedDB into /persist once this tab
  // holds them; the game starts after that (or at once without them when the
  // browser's storage cannot be read, and then nothing is written back).
  startStorage: function() {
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
  },
});
