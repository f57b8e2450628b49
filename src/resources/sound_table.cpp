/*
 * Loads the game's effects and music into numbered slots and plays them. Each slot has a ready
 * flag that lets a sound start once until the flag is set again. StartMusic and the evaluation
 * clear a flag when a sound starts, and StopSound sets it back to 1. The ending's effects use
 * slots 80..93; LoadEndingSounds loads them and ReleaseEndingSounds frees them.
 */
#include "resources/sound_table.h"

#include <cstring>

#include "platform/platform.h"

namespace {

struct SoundRow {
  int slot;
  const char* path;
  bool music;  // streamed while it plays
};

// The start-up sounds in loading order.
constexpr SoundRow kStartupSounds[] = {
    {20, "sound\\SE\\test_SE4.data", false},
    {21, "sound\\SE\\test_SE3.data", false},
    {22, "sound\\SE\\test_SE1.data", false},
    {23, "sound\\SE\\test_SE6.data", false},
    {24, "sound\\SE\\test_SE2.data", false},
    {0, "sound\\BGM\\test_BGM1.data", true},
    {101, "sound\\BGM\\1965~\\2009_0227.data", true},
    {102, "sound\\BGM\\1965~\\momijidoori.data", true},
    {103, "sound\\BGM\\1965~\\sawayakanaasa.data", true},
    {121, "sound\\BGM\\1980~\\breinnekusasaizu.data", true},
    {122, "sound\\BGM\\1980~\\kafeoreoreo.data", true},
    {123, "sound\\BGM\\1980~\\souruthu-redhio.data", true},
    {141, "sound\\BGM\\2000~\\nv_24.data", true},
    {142, "sound\\BGM\\2000~\\TALK_and_WALK.data", true},
    {143, "sound\\BGM\\2000~\\tw062.data", true},
};

constexpr SoundRow kEndingSounds[] = {
    {91, "sound\\SE\\snareroll.data", false},
    {92, "sound\\SE\\announce.data", false},
    {93, "sound\\SE\\hito_ge_kansei02.data", false},
};
constexpr char kRowSound[] = "sound\\SE\\button02.data";

// Guards every index into sound and ready; any slot outside 0..199 is ignored.
bool ValidSlot(int slot) { return slot >= 0 && slot < 200; }

}  // namespace

void SOUND_TABLE::Create() {
  std::memset(this, 0, sizeof(*this));
  LoadSounds();
  // Slots 170..199 keep flag 0, so PlaySe and StartMusic refuse them until StopSound sets it.
  for (int s = 0; s < 170; ++s) ready[s] = 1;
}

int SOUND_TABLE::LoadSounds() {
  for (const SoundRow& row : kStartupSounds) {
    const int handle = row.music ? platform::LoadMusic(row.path) : platform::LoadSound(row.path);
    // A failed load leaves its slot at 0.
    if (handle != -1) sound[row.slot] = handle;
  }
  return 1;
}

int SOUND_TABLE::LoadEndingSounds() {
  // Each of slots 80..90 gets its own handle of the same file.
  for (int slot = 80; slot <= 90; ++slot) {
    const int handle = platform::LoadSound(kRowSound);
    if (handle != -1) sound[slot] = handle;
  }
  for (const SoundRow& row : kEndingSounds) {
    const int handle = platform::LoadSound(row.path);
    if (handle != -1) sound[row.slot] = handle;
  }
  return 1;
}

int SOUND_TABLE::ReleaseEndingSounds() {
  // The slots are emptied as well, so that a sound that fails to load at the
  // next ending leaves its slot silent instead of holding a deleted handle.
  for (int slot = 80; slot <= 93; ++slot) {
    platform::DeleteSound(sound[slot]);
    sound[slot] = 0;
  }
  return 1;
}

int SOUND_TABLE::PlaySe(int i) {
  // Effect 4 gives slot 24. The flag is tested but not cleared, so the effect may play again on
  // the next call.
  const int slot = 20 + i;
  if (!ValidSlot(slot) || ready[slot] != 1) return 0;
  PlayOnce(slot);
  return 1;
}

int SOUND_TABLE::PlayEndingSe(int i) {
  const int slot = 80 + i;
  if (!ValidSlot(slot) || ready[slot] != 1) return 0;
  PlayOnce(slot);
  return 1;
}

int SOUND_TABLE::StopSound(int row, int column) {
  // Row 5, column 2 gives slot 102.
  const int slot = row * 20 + column;
  if (!ValidSlot(slot)) return 1;
  platform::StopSound(sound[slot]);
  ready[slot] = 1;
  return 1;
}

void SOUND_TABLE::PlayOnce(int slot) {
  if (ValidSlot(slot)) platform::PlaySound(sound[slot], false);
}

void SOUND_TABLE::PlayLooped(int slot) {
  if (ValidSlot(slot)) platform::PlaySound(sound[slot], true);
}

void SOUND_TABLE::StartMusic(int slot) {
  if (!ValidSlot(slot) || ready[slot] != 1) return;
  PlayLooped(slot);
  // Clearing the flag keeps a call made every frame from restarting the tune; StopSound sets it to
  // 1 again.
  ready[slot] = 0;
}

int SOUND_TABLE::IsPlaying(int slot) const {
  // -1 here means only a slot outside 0..199; otherwise the platform's answer is returned.
  if (!ValidSlot(slot)) return -1;
  return platform::IsSoundPlaying(sound[slot]);
}
