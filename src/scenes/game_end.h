// GAME_END: the ending movie and the secretary's evaluation of the town as
// last saved, then a fade to a new title.
#pragma once

#include <cstdint>

#include "shell/game_manager.h"
#include "town_state/town_data.h"

struct GRAPHIC_TABLE;
struct SOUND_TABLE;

class GAME_END : public GAME_BASE {
 public:
  TOWN_DATA* town = nullptr;
  int32_t fading_out = 0;

  // Plays the movie, loads the ending sounds and reads the saved town.
  explicit GAME_END(GAME_MANAGER* manager);
  ~GAME_END() override;
  GAME_BASE* Update(GAME_MANAGER* manager) override;
};

// The score of a town (0..100) from its economy points and population.
int EvaluationScore(int32_t economy_points, int32_t population);

// One frame of the evaluation: 0 while it runs, 1 in the frame it finished.
int UpdateResult(GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds, const TOWN_DATA* town);

// Program-wide evaluation state; zero when an evaluation starts and again
// when it finishes.
struct RESULT_STATE {
  int32_t score;
  int32_t score_ready;
  int32_t page;
  int32_t row_wait[12];
  int32_t page_wait;
  int32_t score_wait;
};
extern RESULT_STATE g_result_state;
void ResetResultState();
