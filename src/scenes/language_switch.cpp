// The title's language switch.
#include "scenes/language_switch.h"

#include "platform/platform.h"
#include "platform/settings.h"
#include "resources/edition.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/mouse_input.h"

// The edition is set first, so the saved setting, the window title, the reloaded pictures and the
// log line all come after the change; calling it twice returns to the edition in use before.
void SwitchEdition(GRAPHIC_TABLE* graphics) {
  const Edition next = EnglishEdition() ? Edition::kJapanese : Edition::kEnglish;
  SetEdition(next);
  platform::SetLanguageSetting(EditionCode(next));
  platform::SetWindowTitle(texts::kWindowTitle);
  graphics->ReloadImages();
  platform::Log("edition: %s (chosen on the title)", EditionCode(next));
}

bool UpdateLanguageSwitch(MOUSE_INPUT* input, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds) {
  const bool inside =
      input->IsInBox(kLanguageSwitchX, kLanguageSwitchY, kLanguageSwitchHalfW, kLanguageSwitchHalfH);
  bool changed = false;
  // Only the press edge switches: the left button down this frame and up the last, so a held click
  // changes the edition once.
  if (inside && input->left == 1 && input->prev_left == 0) {
    if (sounds->ready[kClickSlot] == 1) sounds->PlayOnce(kClickSlot);
    SwitchEdition(graphics);
    changed = true;
  }
  // Read after a possible switch, so the plate shows the new edition in the same frame as the
  // click (frame 1 English, 0 Japanese); hovered, it draws 3% larger.
  const int frame = EnglishEdition() ? 1 : 0;
  const int cx = static_cast<int>(kLanguageSwitchX);
  const int cy = static_cast<int>(kLanguageSwitchY);
  if (inside) {
    graphics->DrawCenteredScaled(kLanguageSwitchGroup, frame, cx, cy, 1.03f);
  } else {
    graphics->DrawCentered(kLanguageSwitchGroup, frame, cx, cy);
  }
  return changed;
}
