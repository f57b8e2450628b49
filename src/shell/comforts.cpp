/*
 * Handles the screenshot, mute and volume keys and draws what follows from them. A screenshot
 * saves a PNG and posts a notice with its path, or a failure notice. A mute or volume change posts
 * a notice about the settings file and starts a volume indicator. COMFORTS::Update draws the
 * notice board on every call, then the indicator on top while its timer lasts. indicator_shown_
 * and indicator_since_ms_ carry that timer from one call to the next.
 */
#include "shell/comforts.h"

#include <string>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "presentation/notice.h"

namespace {

constexpr int kIndicatorFont = 0;  // 30 px
constexpr int kIndicatorCentreX = 640;
constexpr int kIndicatorTop = 96;  // below the upper scroll arrow
constexpr int kIndicatorPadding = 12;
constexpr int kBackdropAlpha = 160;

// With the volume at 7 of 10, lit holds the label and seven steps and unlit holds three. Unlit is
// drawn from x + lit_width, so the two strings read as one line centred on x = 640.
void DrawIndicator(GRAPHIC_TABLE* graphics) {
  // Muted: the word alone. Else the label and ten steps, the steps above the
  // volume in grey.
  std::string lit, unlit;
  if (platform::IsMuted()) {
    lit = texts::kVolumeMuted;
  } else {
    lit = texts::kVolumeLabel;
    for (int i = 1; i <= platform::kMaxVolume; ++i) {
      (i <= platform::Volume() ? lit : unlit) += texts::kVolumeStep;
    }
  }
  const int font = graphics->font[kIndicatorFont];
  const int lit_width = platform::GetTextWidth(font, lit.c_str());
  const int width = lit_width + (unlit.empty() ? 0 : platform::GetTextWidth(font, unlit.c_str()));
  const int height = platform::GetFontSize(font);
  const int x = kIndicatorCentreX - width / 2;
  // A dark backdrop keeps the text readable over any part of the map.
  const int black = graphics->graph[kBlackPicture];
  // The backdrop is drawn only when the black picture is loaded. It reaches 12 px past the text on
  // each side at alpha 160. Blending is reset afterwards so the text is drawn opaque.
  if (black != 0) {
    platform::SetBlendAlpha(kBackdropAlpha);
    platform::DrawPictureStretched(x - kIndicatorPadding, kIndicatorTop - kIndicatorPadding,
                                   x + width + kIndicatorPadding, kIndicatorTop + height + kIndicatorPadding,
                                   black);
    platform::SetBlendNone();
  }
  const uint32_t edge = platform::ColourValue(0, 0, 0);
  platform::DrawText(x, kIndicatorTop, lit.c_str(), static_cast<uint32_t>(graphics->color[kWhite]), font,
                     edge);
  if (!unlit.empty()) {
    platform::DrawText(x + lit_width, kIndicatorTop, unlit.c_str(),
                       static_cast<uint32_t>(graphics->color[kGrey]), font, edge);
  }
}

}  // namespace

std::string SaveScreenshot() {
  const std::string path = platform::NewPicturePath("screenshot");
  // An empty path marks failure, and Update shows the failure notice on that.
  if (!platform::SavePicturePng(0, path)) return "";
  platform::Log("screenshot saved: %s", path.c_str());
  return path;
}

void COMFORTS::Update(GRAPHIC_TABLE* graphics, NOTICE_BOARD& notices) {
  using platform::Key;
  if (platform::KeyPressed(Key::kScreenshot)) {
    const std::string path = SaveScreenshot();
    if (path.empty()) {
      notices.Show(texts::kNoticeScreenshotFailed, "");
    } else {
      notices.Show(texts::kNoticeScreenshot, path);
    }
  }

  bool changed = false;
  if (platform::KeyPressed(Key::kMute)) {
    platform::SetMuted(!platform::IsMuted());
    changed = true;
  }
  // A volume key also ends the mute: the player wants to hear the change.
  if (platform::KeyPressed(Key::kVolumeDown)) {
    platform::SetMuted(false);
    platform::SetVolume(platform::Volume() - 1);
    changed = true;
  }
  if (platform::KeyPressed(Key::kVolumeUp)) {
    platform::SetMuted(false);
    platform::SetVolume(platform::Volume() + 1);
    changed = true;
  }
  const uint32_t now = platform::Milliseconds();
  // Any change restarts the indicator's timer from now, even while it is still showing.
  if (changed) {
    indicator_shown_ = true;
    indicator_since_ms_ = now;
    // The settings file was written with the change.
    if (platform::LastSettingsSaveOk()) {
      notices.Show(texts::kNoticeSettings, platform::SettingsFilePath());
    } else {
      notices.Show(texts::kNoticeSettingsFailed, "");
    }
  }
  notices.Draw(graphics);
  if (!indicator_shown_) return;
  // Once the time runs out, the flag is cleared and nothing is drawn until the next change.
  if (now - indicator_since_ms_ >= kIndicatorMs) {
    indicator_shown_ = false;
    return;
  }
  if (graphics) DrawIndicator(graphics);
}
