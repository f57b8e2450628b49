# The game's sources, named once, and the sources of each edition built from
# them. Included by the native (CMakeLists.txt), Windows (windows/) and
# browser (web/) projects, which each take one edition's list and add their
# own entry point:
#   POLONGA_LINUX_SOURCES    the game, the platform core, desktop/, sdl/,
#                            headless/, posix/ and linux/
#                                                      (entry point src/main.cpp)
#   POLONGA_WINDOWS_SOURCES  the same with windows/ in place of posix/ and linux/
#                                                      (entry point src/main.cpp)
#   POLONGA_WEB_SOURCES      the game, the platform core, posix/ and web/
#                                                      (entry point src/main_web.cpp)
# A new source goes into the one list below that names its folder; a source
# under src/ that no list names stops the configuration, so that no edition
# silently goes without it. Paths are absolute.
get_filename_component(POLONGA_SRC ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# The game itself: everything outside src/platform but the entry points.
set(POLONGA_GAME_SOURCES
  definitions/data_reader.cpp
  definitions/definitions.cpp
  presentation/admin_window.cpp
  presentation/help_page.cpp
  presentation/history_chart.cpp
  presentation/mouse_input.cpp
  presentation/notice.cpp
  presentation/panel.cpp
  presentation/postcard.cpp
  presentation/question_dialog.cpp
  presentation/records_page.cpp
  presentation/status_display.cpp
  presentation/talk_window.cpp
  resources/edition.cpp
  resources/graphic_table.cpp
  resources/sound_table.cpp
  rules/score.cpp
  rules/simulation.cpp
  scenes/game_end.cpp
  scenes/game_start.cpp
  scenes/language_switch.cpp
  scenes/scene_list.cpp
  shell/comforts.cpp
  shell/game_manager.cpp
  town_play/build_window.cpp
  town_play/game_main.cpp
  town_play/game_main_setup.cpp
  town_play/idle_view.cpp
  town_play/map_view.cpp
  town_play/year_cycle.cpp
  town_state/record_bytes.cpp
  town_state/town_data.cpp
  town_state/town_history.cpp
  town_state/town_records.cpp)

# The platform core: what depends on no back end and no system; every
# edition builds all of it.
set(POLONGA_PLATFORM_CORE_SOURCES
  platform/core/blit.cpp
  platform/core/drawn_texts.cpp
  platform/core/files.cpp
  platform/core/frame_recorder.cpp
  platform/core/game_paths.cpp
  platform/core/log.cpp
  platform/core/log_file.cpp
  platform/core/picture_decode.cpp
  platform/core/picture_pack.cpp
  platform/core/pictures.cpp
  platform/core/pixels.cpp
  platform/core/pixels_avx2.cpp
  platform/core/platform.cpp
  platform/core/png_file.cpp
  platform/core/process_times.cpp
  platform/core/random.cpp
  platform/core/settings.cpp
  platform/core/sjis.cpp
  platform/core/sound.cpp
  platform/core/text.cpp)

# What both desktop systems build: their devices' chooser, the SDL2 and
# headless back ends, the system language from the locale variables.
set(POLONGA_PLATFORM_DESKTOP_SOURCES
  platform/desktop/backends.cpp
  platform/desktop/system_language.cpp
  platform/desktop/tell_player.cpp
  platform/headless/audio.cpp
  platform/headless/headless.cpp
  platform/sdl/audio.cpp
  platform/sdl/face.cpp
  platform/sdl/movie.cpp
  platform/sdl/picture_file.cpp
  platform/sdl/window.cpp)

# Where files go by the XDG rules over POSIX calls: Linux's, and the
# browser's, whose page sets the XDG folders to its storage.
set(POLONGA_PLATFORM_POSIX_SOURCES
  platform/posix/home.cpp
  platform/posix/paths.cpp
  platform/posix/save_lock.cpp)

# Linux's own pieces.
set(POLONGA_PLATFORM_LINUX_SOURCES
  platform/linux/desktop_language.cpp
  platform/linux/display_loss.cpp
  platform/linux/gpu_probe.cpp
  platform/linux/installed_face.cpp
  platform/linux/process_times.cpp)

# Windows' own pieces, in place of posix/ and linux/.
set(POLONGA_PLATFORM_WINDOWS_SOURCES
  platform/windows/desktop_language.cpp
  platform/windows/display_loss.cpp
  platform/windows/gpu_probe.cpp
  platform/windows/installed_face.cpp
  platform/windows/paths_windows.cpp
  platform/windows/posix_compat.cpp
  platform/windows/save_lock.cpp
  platform/windows/process_times.cpp
  platform/windows/utf8_file_calls.cpp
  platform/windows/wide_path.cpp)

# The browser's back end and its system services.
set(POLONGA_PLATFORM_WEB_SOURCES
  platform/web/web_backend.cpp
  platform/web/web_language.cpp
  platform/web/web_movie.cpp
  platform/web/web_process_times.cpp
  platform/web/web_sound.cpp
  platform/web/web_text.cpp)

set(POLONGA_ENTRY_POINTS main.cpp main_web.cpp)

set(_polonga_named)
foreach(_list GAME PLATFORM_CORE PLATFORM_DESKTOP PLATFORM_POSIX PLATFORM_LINUX PLATFORM_WINDOWS PLATFORM_WEB)
  list(APPEND _polonga_named ${POLONGA_${_list}_SOURCES})
  list(TRANSFORM POLONGA_${_list}_SOURCES PREPEND ${POLONGA_SRC}/)
endforeach()

# Every source under src/ is named above.
file(GLOB_RECURSE _polonga_found CONFIGURE_DEPENDS RELATIVE ${POLONGA_SRC} ${POLONGA_SRC}/*.cpp)
list(REMOVE_ITEM _polonga_found ${_polonga_named} ${POLONGA_ENTRY_POINTS})
if(_polonga_found)
  list(TRANSFORM _polonga_found PREPEND src/)
  list(JOIN _polonga_found ", " _polonga_found)
  message(FATAL_ERROR "${_polonga_found}: in no source list of cmake/sources.cmake")
endif()

set(POLONGA_LINUX_SOURCES ${POLONGA_GAME_SOURCES} ${POLONGA_PLATFORM_CORE_SOURCES}
    ${POLONGA_PLATFORM_DESKTOP_SOURCES} ${POLONGA_PLATFORM_POSIX_SOURCES} ${POLONGA_PLATFORM_LINUX_SOURCES})
set(POLONGA_WINDOWS_SOURCES ${POLONGA_GAME_SOURCES} ${POLONGA_PLATFORM_CORE_SOURCES}
    ${POLONGA_PLATFORM_DESKTOP_SOURCES} ${POLONGA_PLATFORM_WINDOWS_SOURCES})
set(POLONGA_WEB_SOURCES ${POLONGA_GAME_SOURCES} ${POLONGA_PLATFORM_CORE_SOURCES}
    ${POLONGA_PLATFORM_POSIX_SOURCES} ${POLONGA_PLATFORM_WEB_SOURCES})
