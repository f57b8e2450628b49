// The title scene: the logo animation that plays once per run, then the
// title music and the start / continue / exit buttons.
#include "scenes/game_start.h"

#include <memory>

#include "platform/platform.h"
#include "presentation/panel.h"
#include "presentation/talk_window.h"
#include "resources/game_texts.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"
#include "presentation/records_page.h"
#include "scenes/language_switch.h"
#include "town_state/town_data.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kCentreY = 360;

// A landing or click effect: sounds whenever its ready flag is 1.
void PlayEffect(SOUND_TABLE* sounds, int slot) {
  if (sounds->ready[slot] == 1) sounds->PlayOnce(slot);
}

void DrawScaled(GRAPHIC_TABLE* graphics, int frame, float scale) {
  graphics->DrawCenteredScaled(kTitleLogoGroup, frame, kCentreX, kCentreY, scale);
}

void DrawNatural(GRAPHIC_TABLE* graphics, int frame) {
  graphics->DrawCentered(kTitleLogoGroup, frame, kCentreX, kCentreY);
}

// One zoom step toward the picture's size: the speed grows in double
// precision and is stored back as a float; the step itself is in float.
void ZoomIn(TITLE_STATE& st) {
  st.zoom_speed = static_cast<float>(static_cast<double>(st.zoom_speed) + 0.006);
  st.zoom_scale = st.zoom_scale - st.zoom_speed * st.zoom_speed;
}

// The next part starts dropping in from twice its size.
void RestartZoom(TITLE_STATE& st) {
  st.zoom_scale = 2.0f;
  st.zoom_speed = 0.01f;
}

// The buttons' rectangles: 256 x 128 centred on each button's position,
// inclusive on all four sides for integer pointers (x 128..384 for start).
struct ButtonRect {
  float cx, cy;
};
constexpr ButtonRect kStartRect = {256.0f, 592.0f};
constexpr ButtonRect kContinueRect = {640.0f, 592.0f};
constexpr ButtonRect kExitRect = {1024.0f, 592.0f};

bool PointerInside(const MOUSE_INPUT* input, const ButtonRect& r) {
  return input->IsInBox(r.cx, r.cy, 128.0f, 64.0f);
}

// Hover of one button: its hover field, the shared scratch flag of the hover
// sound, and the button's memory that its hover sound has already played.
void UpdateHover(const MOUSE_INPUT* input, SOUND_TABLE* sounds, const ButtonRect& rect, int32_t* hover,
                 int32_t* memory) {
  if (PointerInside(input, rect)) {
    *hover = 1;
    sounds->ready[kHoverSlot] = 1;
  } else {
    *hover = 0;
    sounds->ready[kHoverSlot] = 0;
    *memory = 0;
  }
  if (sounds->ready[kHoverSlot] == 1 && *memory == 0) {
    sounds->PlayOnce(kHoverSlot);
    *memory = 1;
  }
}

void DrawButton(GRAPHIC_TABLE* graphics, int group, int x, int hovered, int pressed) {
  if (hovered) {
    graphics->DrawCenteredScaled(group, 1, x, 592,
                                 pressed ? MOUSE_INPUT::kPressedScale : MOUSE_INPUT::kHoverScale);
  } else {
    graphics->DrawCentered(group, 0, x, 592);
  }
}

}  // namespace

int UpdateTitleLogo(TITLE_STATE& st, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds) {
  // The background slides down from `background_offset` pixels above its place.
  const int background = graphics->graph[kTitleBackgroundGroup * 100];
  int w = 0, h = 0;
  platform::GetPictureSize(background, &w, &h);
  platform::DrawPicture(kCentreX - w / 2, kCentreY - st.background_offset - h / 2, background);

  // Each block draws with the scale of the previous frame, then updates; a
  // block that moves on lets the next one run in the same frame.
  if (st.stage == 0) {
    DrawScaled(graphics, 1, st.zoom_scale);
    st.zoom_speed = static_cast<float>(static_cast<double>(st.zoom_speed) + 0.002);
    st.background_offset -= 1;
    st.zoom_scale = st.zoom_scale + st.zoom_speed * st.zoom_speed;
    if (st.zoom_scale >= 2.5f) st.stage = 1;
  }
  if (st.stage == 1) {
    DrawScaled(graphics, 1, st.zoom_scale);
    st.hold[0] += 1;
    if (st.hold[0] >= 5) st.stage = 2;
  }
  if (st.stage == 2) {
    DrawScaled(graphics, 1, st.zoom_scale);
    st.zoom_scale = static_cast<float>(static_cast<double>(st.zoom_scale) - 0.05);
    if (st.zoom_scale <= 1.0f) {
      RestartZoom(st);
      PlayEffect(sounds, kLandingSlot);
      st.stage = 3;
    }
  }
  if (st.stage == 3) {
    DrawNatural(graphics, 1);
    DrawScaled(graphics, 2, st.zoom_scale);
    ZoomIn(st);
    if (st.zoom_scale <= 1.0f) {
      PlayEffect(sounds, kLandingSlot);
      st.stage = 4;
    }
  }
  if (st.stage == 4) {
    DrawNatural(graphics, 1);
    DrawScaled(graphics, 2, st.zoom_scale);
    st.hold[1] += 1;
    if (st.hold[1] >= 5) {
      RestartZoom(st);
      st.stage = 5;
    }
  }
  if (st.stage == 5) {
    DrawNatural(graphics, 1);
    DrawNatural(graphics, 2);
    DrawScaled(graphics, 3, st.zoom_scale);
    ZoomIn(st);
    if (st.zoom_scale <= 1.0f) {
      PlayEffect(sounds, kLandingSlot);
      st.stage = 6;
    }
  }
  if (st.stage == 6) {
    DrawNatural(graphics, 1);
    DrawNatural(graphics, 2);
    DrawScaled(graphics, 3, st.zoom_scale);
    st.hold[2] += 1;
    if (st.hold[2] >= 5) {
      RestartZoom(st);
      st.stage = 7;
    }
  }
  if (st.stage == 7) {
    DrawNatural(graphics, 4);
    DrawScaled(graphics, 5, st.zoom_scale);
    ZoomIn(st);
    if (st.zoom_scale <= 1.0f) {
      PlayEffect(sounds, kSubtitleSlot);
      st.stage = 8;
    }
  }
  if (st.stage == 8) {
    DrawNatural(graphics, 4);
    DrawScaled(graphics, 5, st.zoom_scale);
    st.hold[3] += 1;
    if (st.hold[3] >= 5) {
      RestartZoom(st);
      st.stage = 9;
    }
  }
  if (st.stage == 9) {
    DrawNatural(graphics, 4);
    DrawNatural(graphics, 5);
    return 1;
  }
  return 0;
}

int TITLE_MENU::UpdateTitleMenu(const WINDOW_IO& io, TITLE_STATE& st, RECORDS_PAGE& records,
                                int continue_flag) {
  MOUSE_INPUT* input = io.input;
  GRAPHIC_TABLE* graphics = io.graphics;
  SOUND_TABLE* sounds = io.sounds;
  continue_enabled = continue_flag;

  graphics->DrawCentered(kTitleBackgroundGroup, 0, kCentreX, kCentreY);
  if (sounds->ready[kTitleMusicSlot] == 1) {
    sounds->PlayLooped(kTitleMusicSlot);
    sounds->ready[kTitleMusicSlot] = 0;
  }
  graphics->DrawCentered(kTitleLogoGroup, 0, kCentreX, kCentreY);
  DrawTitleButtons(graphics, input->left);
  UpdateLanguageSwitch(input, graphics, sounds);
  // A small hint in the corner, below the buttons, and the records' button
  // in the other.
  DrawNote(graphics, 3, NoteWhite(), 80, 688, texts::kTitleHelpHint, 6, nullptr);
  int records_box[4];
  DrawNote(graphics, 3, NoteGold(), 1180, 688, texts::kRecordsButton, 6, records_box);
  const bool on_records = input->x >= records_box[0] && input->x < records_box[2] &&
                          input->y >= records_box[1] && input->y < records_box[3];
  if (platform::KeyPressed(platform::Key::kRecords) || (on_records && input->IsLeftClick())) {
    records.Open();
    return 1;
  }

  UpdateHover(input, sounds, kStartRect, &start_hover, &st.start_memory);
  if (continue_enabled == 1) {
    UpdateHover(input, sounds, kContinueRect, &continue_hover, &st.continue_memory);
  }
  UpdateHover(input, sounds, kExitRect, &exit_hover, &st.exit_memory);

  if (input->left == 1 && input->prev_left == 0) {
    if (PointerInside(input, kStartRect)) {
      PlayEffect(sounds, kClickSlot);
      // A saved town in play is replaced only after a question.
      if (continue_enabled == 1) return 5;
      sounds->StopSound(0, kTitleMusicSlot);
      return 2;
    }
    if (continue_enabled == 1 && PointerInside(input, kContinueRect)) {
      PlayEffect(sounds, kClickSlot);
      sounds->StopSound(0, kTitleMusicSlot);
      return 3;
    }
    if (PointerInside(input, kExitRect)) {
      sounds->StopSound(0, kTitleMusicSlot);
      return 4;
    }
  }
  return 1;
}

void TITLE_MENU::DrawTitleButtons(GRAPHIC_TABLE* graphics, int left_held) {
  DrawButton(graphics, kStartButtonGroup, 256, start_hover, left_held);
  if (continue_enabled == 1) DrawButton(graphics, kContinueButtonGroup, 640, continue_hover, left_held);
  DrawButton(graphics, kExitButtonGroup, 1024, exit_hover, left_held);
}

GAME_START::GAME_START(const SCENE_CONTEXT& context) : context_(context) {
  // The town record is about 130 KB: read it on the heap and keep only its flag.
  auto saved = std::make_unique<TOWN_DATA>();
  saved->LoadTown();
  continue_flag = saved->can_continue;
  menu = new TITLE_MENU{};
}

GAME_START::~GAME_START() {
  delete menu;
  delete talk;
}

int GAME_START::AskNewTown() {
  GRAPHIC_TABLE* graphics = context_.io.graphics;
  graphics->DrawCentered(kTitleBackgroundGroup, 0, kCentreX, kCentreY);
  graphics->DrawCentered(kTitleLogoGroup, 0, kCentreX, kCentreY);
  menu->DrawTitleButtons(graphics);
  talk->SetLine(99, texts::kAskNewTown);
  const int answer = talk->AskQuestion(-1);
  if (answer == -1) return 1;
  asking_new_town = 0;
  if (answer == 0) return 1;
  context_.io.sounds->StopSound(0, kTitleMusicSlot);
  return 2;
}

void GAME_START::Update() {
  const WINDOW_IO& io = context_.io;
  if (UpdateTitleLogo(*context_.title_state, io.graphics, io.sounds) == 1) {
    int a = 1;
    if (asking_new_town == 1) {
      a = AskNewTown();
    } else {
      a = menu->UpdateTitleMenu(io, *context_.title_state, *context_.records_page, continue_flag);
    }
    if (a == 5) {
      if (talk == nullptr) {
        talk = new TALK_WINDOW();
        talk->Construct(io, context_.talk_state);
      }
      // The buttons show at once: the click on the start button was the first.
      context_.talk_state->question_armed = 1;
      asking_new_town = 1;
      menu->start_hover = 0;
    } else if (a == 2) {
      context_.request->Change(SceneId::kNewTown);
    } else if (a == 3) {
      context_.request->Change(SceneId::kSavedTown);
    } else if (a == 4) {
      context_.request->Quit();
    }
  }
}
