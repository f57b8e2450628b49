// SOUND_TABLE: 200 sound slots (10 rows x 20 columns), each with a ready flag
// 200 places after its handle. The flags start sounds once per occasion.
#pragma once

#include <cstdint>

struct SOUND_TABLE {
  int32_t sound[200];  // handle of slot row * 20 + column; 0 = empty
  int32_t ready[200];  // ready flag of the same slot

  // Zero-fills, LoadSounds, then ready flags of slots 0..169 set to 1.
  void Create();
  // The start-up effects and music (slots 20..24, 0, 101..103, 121..123, 141..143).
  int LoadSounds();
  // The evaluation's effects (slots 80..93).
  int LoadEndingSounds();
  int ReleaseEndingSounds();
  // Plays slot 20 + i once when its ready flag is 1 (returns 1), else returns 0.
  int PlaySe(int i);
  // The same for slot 80 + i.
  int PlayEndingSe(int i);
  // Stops slot row * 20 + column and sets its ready flag to 1. Returns 1.
  int StopSound(int row, int column);
  // Plays a slot once / looped from its start (no flag test or change).
  void PlayOnce(int slot);
  void PlayLooped(int slot);
  // Starts a music slot when its flag is 1, then clears the flag.
  void StartMusic(int slot);
  // 1 playing, 0 not, -1 for an empty slot.
  int IsPlaying(int slot) const;
};

static_assert(sizeof(SOUND_TABLE) == 400 * 4);

// The effects PlaySe plays (slot 20 + effect).
inline constexpr int kClickSe = 0;
inline constexpr int kHoverSe = 1;
inline constexpr int kStepSe = 4;  // a tax step, a page turned

// Slots.
inline constexpr int kTitleMusicSlot = 0;
inline constexpr int kClickSlot = 20;
inline constexpr int kHoverSlot = 21;
inline constexpr int kLandingSlot = 22;
inline constexpr int kSubtitleSlot = 23;
