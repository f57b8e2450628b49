// The page's own texts (the messages around the game, not the game's), one
// table per language, chosen as the game chooses its edition from the
// browser: Japanese for a first language "ja...", English for any other,
// Japanese when none is set.
// Loaded first, so that even a page whose code cannot load can say so.
var PolongaTexts = {
  ja: {
    loading: '読み込み中…',
    loadingPercent: '読み込み中… {0}%',
    starting: 'まもなく始まります…',
    tapToStart: 'タップ・クリックではじめる',
    elsewhere: 'ポロンガ -ミルメル- は別のタブで開かれています。',
    takeOver: 'このタブで遊ぶ',
    movedAway: 'ポロンガ -ミルメル- は別のタブで続いています。',
    storageRefused: 'ブラウザがセーブを受け付けません。このまま遊べますが、' +
                    'ページを閉じるとここまでの記録は残りません。',
    storageUnreadable: 'ブラウザの保存場所が使えません。このまま遊べますが、記録は残りません。',
    loadFailed: 'ゲームのファイルを読み込めませんでした。通信を確かめて、ページを再読み込みしてください。',
    stopped: 'ゲームが止まってしまいました。ページを再読み込みすると、最後のセーブから続けられます。',
    noWebAssembly: 'このブラウザではゲームを動かせません（WebAssembly が使えません）。' +
                   '新しいブラウザでお試しください。',
    reload: '再読み込み',
    fullscreen: '全画面',
    turnPhone: '横向きにすると大きな画面で遊べます',
    thanks: '遊んでくれてありがとうございました！',
    playAgain: 'もう一度遊ぶ',
  },
  en: {
    loading: 'Loading...',
    loadingPercent: 'Loading... {0}%',
    starting: 'Starting in a moment...',
    tapToStart: 'Tap or click to start',
    elsewhere: 'Polonga -Mirumeru- is open in another tab.',
    takeOver: 'Play in this tab',
    movedAway: 'Polonga -Mirumeru- goes on in another tab.',
    storageRefused: 'The browser does not accept the save. You can play on, ' +
                    'but nothing is kept once the page is closed.',
    storageUnreadable: 'The browser\'s storage cannot be used. You can play on, but nothing is kept.',
    loadFailed: 'The game\'s files could not be loaded. Check the connection and reload the page.',
    stopped: 'The game has stopped. Reload the page to go on from the last save.',
    noWebAssembly: 'This browser cannot run the game (no WebAssembly). ' +
                   'Please try a newer browser.',
    reload: 'Reload',
    fullscreen: 'Full screen',
    turnPhone: 'Turn your phone sideways for a bigger screen',
    thanks: 'Thank you for playing!',
    playAgain: 'Play again',
  },
};

// "ja" or "en", by the browser's first language.
function polongaLanguage() {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                  : [navigator.language || ''];
  var first = String(list[0] || '').toLowerCase();
  return !first || first.indexOf('ja') === 0 ? 'ja' : 'en';
}

// The text `key` in the page's language, with {0}, {1}... filled in.
function polongaText(key) {
  var table = PolongaTexts[polongaLanguage()] || PolongaTexts.ja;
  var text = table[key] || PolongaTexts.ja[key] || key;
  var args = arguments;
  return text.replace(/\{(\d)\}/g, function(m, i) { return String(args[Number(i) + 1]); });
}

// A card over the game (element `id`): a message, and a button when
// `label` is given.
function polongaCard(id, message, label, action) {
  var card = document.createElement('div');
  card.className = 'card';
  card.id = id;
  var p = document.createElement('p');
  p.textContent = message;
  card.appendChild(p);
  if (label) {
    var button = document.createElement('button');
    button.textContent = label;
    button.addEventListener('click', function(e) {
      e.stopPropagation();
      action();
    });
    card.appendChild(button);
  }
  (document.getElementById('stage') || document.body).appendChild(card);
  return card;
}

// A failure the game cannot go on from: said on the page, with a button that
// reloads it; the cause goes to the console.
function polongaFail(key, detail) {
  if (detail) console.error('polonga: ' + detail);
  if (document.getElementById('failure')) return;
  polongaCard('failure', polongaText(key), polongaText('reload'), function() { location.reload(); });
  var status = document.getElementById('status');
  if (status) status.remove();
}

// The page says which language it speaks.
if (typeof document !== 'undefined' && document.documentElement) {
  document.documentElement.lang = polongaLanguage();
}
