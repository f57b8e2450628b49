// The edition of the game in play: Japanese or English. Every word the player
// reads comes from the edition in use: the code's texts (game_texts.h), the
// definition files and the pictures that carry words. The English edition's
// assets sit in the game folder's "en" folder under the same game paths; a
// file without an English version (a picture without words) is shared.
// The save and the history are the same files in both editions.
#pragma once

#include <string>

enum class Edition { kJapanese, kEnglish };

// The edition in use; Japanese until SetEdition says otherwise (tests and the
// replay tool play Japanese whatever the machine's language).
Edition CurrentEdition();
void SetEdition(Edition edition);
inline bool EnglishEdition() { return CurrentEdition() == Edition::kEnglish; }

// "ja" or "en", as settings.ini writes it.
const char* EditionCode(Edition edition);

// The edition a player gets: `setting` (settings.ini's language, "ja" or
// "en") when it names one, else the system's language (a POSIX locale name
// such as "en_GB.UTF-8" or a browser's "en-US"): Japanese for "ja...",
// English for any other language, Japanese when none is set ("", "C",
// "C.UTF-8", "POSIX").
Edition ChooseEdition(const std::string& setting, const std::string& system_language);

// At the start of the game (after platform::Init): the edition of the
// settings' language, else of the system's language. Logs the choice.
void ChooseEditionAtStart();

// The game path of `game_path` in the edition in use: "en\\" + game_path in
// the English edition when that file exists, else `game_path` itself.
std::string EditionPath(const char* game_path);

// A whole number as the edition writes it: "12345" in Japanese, "12,345"
// in English (thousands separated by commas wherever the Japanese uses plain
// figures or 万 units: talk, status bar, evaluation and chart).
std::string FormatFigure(long long value);
