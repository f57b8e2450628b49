// The postcard of a finished town: the whole map in one picture, every tile
// at its natural size with no scrolling, and a caption with the year and the
// score, saved in the player's pictures folder.
#pragma once

#include <string>

#include "town_state/town_data.h"

struct GRAPHIC_TABLE;

// The postcard's size: the 10 x 10 map of 256 x 512 tile pictures, and a
// band below it for the caption.
constexpr int kPostcardWidth = 2560;
constexpr int kPostcardMapHeight = 1664;
constexpr int kPostcardCaptionHeight = 160;
constexpr int kPostcardHeight = kPostcardMapHeight + kPostcardCaptionHeight;

// Draws the postcard of `town` and saves it as a PNG. Returns the path, or ""
// when it could not be drawn or written (logged; the game goes on). The
// screen, the town and the draw settings are left as they were.
std::string SavePostcard(GRAPHIC_TABLE* graphics, const TOWN_DATA& town, int score);
