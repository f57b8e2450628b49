// Messages over the canvas. A card covers the screen and holds the game
// (web_frames.js): one at a time, with a button when `label` is given; the
// input given while it was up is dropped when it goes. A notice is a strip at
// the top while play goes on. The page's own texts come from page_texts.js.

Object.assign(Polonga, {
  card: null,  // the card up, or null
  // Shows the card `id` (made by polongaCard, page_texts.js) in place of
  // the one up, and returns it.
  showCard: function(id, message, label, action) {
    Polonga.hideCard();
    Polonga.card = polongaCard(id, message, label, action);
    return Polonga.card;
  },
  // Input given while a card was up is not the game's.
  hideCard: function() {
    if (Polonga.card) Polonga.card.remove();
    Polonga.card = null;
    Polonga.buttonsPending = Polonga.keysPending = 0;
    Polonga.pressed = false;
    Polonga.wake();
  },
  // Shows the notice, or changes its message.
  showNotice: function(message) {
    var notice = document.getElementById('notice');
    if (!notice) {
      notice = document.createElement('div');
      notice.id = 'notice';
      (document.getElementById('stage') || document.body).appendChild(notice);
    }
    notice.textContent = message;
  },
  hideNotice: function() {
    var notice = document.getElementById('notice');
    if (notice) notice.remove();
  },
  // The game has ended (おわる): thanks, and a way to play again.
  gameOver: function() {
    Polonga.stopAllSounds();
    Polonga.showCard('thanks', Polonga.text('thanks'), Polonga.text('playAgain'), function() { location.reload(); });
  },
});
