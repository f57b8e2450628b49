// The language switch of the title: a small plate in the upper right corner,
// clear of the menu, reading "日本語 | English" with the edition in use lit.
// A click changes the edition at once (the pictures with words are loaded
// again in the other edition) and keeps the choice in settings.ini.
#pragma once

struct MOUSE_INPUT;
struct GRAPHIC_TABLE;
struct SOUND_TABLE;

// The plate's centre and half sizes (its picture is 224 x 48).
inline constexpr float kLanguageSwitchX = 1150.0f;
inline constexpr float kLanguageSwitchY = 44.0f;
inline constexpr float kLanguageSwitchHalfW = 112.0f;
inline constexpr float kLanguageSwitchHalfH = 24.0f;

// Draws the switch and answers a click on it. True on the frame the edition
// changed.
bool UpdateLanguageSwitch(MOUSE_INPUT* input, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds);

// Changes the edition in use to the other one: pictures, window title and
// settings.ini follow.
void SwitchEdition(GRAPHIC_TABLE* graphics);
