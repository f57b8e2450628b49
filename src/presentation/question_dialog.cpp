// The yes/no question: the question is line 99 of character 0 in the talk
// window; a first click reveals the buttons, a click on one answers; Esc
// answers no.
#include "platform/platform.h"
#include "presentation/talk_window.h"
#include "resources/graphic_table.h"
#include "resources/sound_table.h"

namespace {

constexpr float kButtonRadiusSquared = 6241.25f;  // 79 px for integer positions

}  // namespace

int TALK_WINDOW::AskQuestion(int outfit) {
  ShowTalk(0, 99, outfit);
  TALK_STATE& s = *state;
  // Esc answers no at any time, as the no button would.
  if (platform::KeyPressed(platform::Key::kEscape)) {
    sounds->PlaySe(kClickSe);
    s.question_armed = 0;
    no_hover = 0;
    yes_hover = 0;
    return 0;
  }
  if (s.question_armed != 1) {
    if (input->IsLeftClick()) s.question_armed = 1;
    return -1;
  }

  // The buttons show the hover state of the previous test, smaller while
  // the left button holds the hovered one down.
  graphics->DrawCentered(kQuestionGroup, 0, 640, 260);
  auto draw = [&](int group, int32_t hover, int x) {
    if (hover == 1 && input->left == 1) {
      graphics->DrawCenteredScaled(group, 1, x, 250, MOUSE_INPUT::kPressedScale);
    } else {
      graphics->DrawCentered(group, hover == 1 ? 1 : 0, x, 250);
    }
  };
  draw(kYesButtonGroup, yes_hover, 540);
  draw(kNoButtonGroup, no_hover, 740);

  pointer_x = static_cast<float>(input->x);
  pointer_y = static_cast<float>(input->y);
  auto over = [this](float cx, float cy) {
    const float dx = cx - pointer_x;
    const float dy = cy - pointer_y;
    return dx * dx + dy * dy <= kButtonRadiusSquared;
  };
  const bool on_yes = over(yes_x, yes_y);
  const bool on_no = over(no_x, no_y);

  // The hover sound's ready flag carries "over the button" from the test to
  // the play, so the sound plays once per entry into a circle.
  auto hover = [this](bool on, int32_t* hover_flag, int32_t* entered) {
    if (on) {
      *hover_flag = 1;
      sounds->ready[kHoverSlot] = 1;
    } else {
      *hover_flag = 0;
      *entered = 0;
      sounds->ready[kHoverSlot] = 0;
    }
    if (sounds->ready[kHoverSlot] != 0 && *entered == 0) {
      sounds->PlaySe(kHoverSe);
      *entered = 1;
    }
  };
  hover(on_yes, &yes_hover, &s.yes_entered);
  hover(on_no, &no_hover, &s.no_entered);

  if (on_yes && input->IsLeftClick()) {
    sounds->PlaySe(kClickSe);
    s.question_armed = 0;
    return 1;
  }
  if (on_no && input->IsLeftClick()) {
    sounds->PlaySe(kClickSe);
    s.question_armed = 0;
    return 0;
  }
  return -1;
}
