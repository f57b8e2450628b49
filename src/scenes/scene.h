// A scene of the game (the title, the town's play, the ending), what it is
// handed when it is made, and how it asks for the scene that follows it.
#pragma once

#include "presentation/mouse_input.h"

class NOTICE_BOARD;
class RECORDS_PAGE;
class TOWN_RANDOM;
struct TALK_STATE;
struct TITLE_STATE;

// The game's scenes, by which a scene asks for its successor without knowing
// how that scene is made.
enum class SceneId {
  kTitle,
  kNewTown,    // the town's play on a new town
  kSavedTown,  // the town's play on the saved town
  kEnding,
};

// What a scene asks for at the end of its frame: nothing (it goes on), a
// successor, or the end of the game.
class SCENE_REQUEST {
 public:
  void Change(SceneId next) {
    kind_ = Kind::kChange;
    next_ = next;
  }
  void Quit() { kind_ = Kind::kQuit; }
  bool Pending() const { return kind_ != Kind::kNone; }
  bool Quitting() const { return kind_ == Kind::kQuit; }
  SceneId Next() const { return next_; }
  void Clear() { kind_ = Kind::kNone; }

 private:
  enum class Kind { kNone, kChange, kQuit };
  Kind kind_ = Kind::kNone;
  SceneId next_ = SceneId::kTitle;
};

// What a scene is handed when it is made: the input, pictures and sounds of
// its windows, the town's random generator, the notices, the records page,
// the state that outlives a scene (the talks', the title logo's), and where
// it asks for its successor. The shell owns all of it.
struct SCENE_CONTEXT {
  WINDOW_IO io;
  TOWN_RANDOM* town_random = nullptr;
  NOTICE_BOARD* notices = nullptr;
  RECORDS_PAGE* records_page = nullptr;
  TALK_STATE* talk_state = nullptr;
  TITLE_STATE* title_state = nullptr;
  SCENE_REQUEST* request = nullptr;
};

// A scene: Update draws the whole frame; a scene that is done asks its
// context's request for its successor (made by the shell after the frame).
class GAME_BASE {
 public:
  virtual ~GAME_BASE() = default;
  virtual void Update() = 0;
};

// Makes a new scene of the given kind with its context. The one list of the
// scenes (scenes/scene_list.cpp).
GAME_BASE* NewScene(SceneId id, const SCENE_CONTEXT& context);
