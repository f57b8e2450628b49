// GAME_END: the ending movie and the secretary's evaluation of the town as
// last saved, then a fade to a new title.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "scenes/scene.h"
#include "town_state/town_data.h"
#include "town_state/town_history.h"

struct GRAPHIC_TABLE;
struct SOUND_TABLE;

// The evaluation's progress: zero when an evaluation starts and again when
// it finishes.
struct RESULT_STATE {
  int32_t score = 0;
  int32_t score_ready = 0;
  int32_t page = 0;
  int32_t row_wait[12] = {};
  int32_t page_wait = 0;
  int32_t score_wait = 0;
};

class GAME_END : public GAME_BASE {
 public:
  TOWN_DATA* town = nullptr;
  int32_t fading_out = 0;
  // The town's history, shown as a chart when the player clicks once the
  // score is on screen; the next click leaves for the title.
  int32_t showing_chart = 0;
  TOWN_HISTORY history;
  std::vector<ORDINANCE_DATA> ordinances;  // read when the chart first shows
  std::string postcard;                    // the path of the town's postcard, "" when none was saved
  RESULT_STATE result;

  // Plays the movie, loads the ending sounds and reads the saved town.
  explicit GAME_END(const SCENE_CONTEXT& context);
  ~GAME_END() override;
  GAME_END(const GAME_END&) = delete;
  GAME_END& operator=(const GAME_END&) = delete;
  void Update() override;

 private:
  // Adds the finished town to the records of towns.
  void RecordFinishedTown();
  // Draws the chart of the whole town with its final score.
  void ShowChart();

  SCENE_CONTEXT context_;
};

// One frame of the evaluation: 0 while it runs, 1 in the frame it finished.
int UpdateResult(RESULT_STATE& state, GRAPHIC_TABLE* graphics, SOUND_TABLE* sounds, const TOWN_DATA* town);
// True once the score has been drawn (from the frame after it first shows
// until the evaluation finishes).
bool IsScoreShown(const RESULT_STATE& state);
// Ends the evaluation where it stands: the ending sounds ready again, the
// evaluation state back to zero (as when it finishes by itself).
void FinishEvaluation(RESULT_STATE& state, SOUND_TABLE* sounds);
