# Installing the game like any Linux game (`make install`, `make package`):
#   PREFIX/bin/polonga                      the executable
#   PREFIX/share/polonga/                   the asset folders, read-only
#   PREFIX/share/applications/ID.desktop    the menu entry
#   PREFIX/share/icons/hicolor/.../ID.*     the icon, 48 to 512 px and SVG
#   PREFIX/share/metainfo/ID.metainfo.xml   what software centres show
#   PREFIX/share/man/man6/polonga.6         the manual page
# The executable finds the assets from its own path (../share/polonga), so a
# DESTDIR or a moved prefix works. The player's files never go under PREFIX.
include(GNUInstallDirs)

# The one reverse-DNS id of the game: desktop entry, icon and metainfo.
set(POLONGA_APP_ID jp.polonga.mirumeru)
set(POLONGA_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)

# The icon, rasterised from its SVG into each hicolor size.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(POLONGA_ICON_SIZES 48 64 128 256 512)
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/icon/icon.svg)
set(icon_pngs)
foreach(size ${POLONGA_ICON_SIZES})
  set(png ${POLONGA_DESKTOP_DIR}/icons/${size}/${POLONGA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${POLONGA_DESKTOP_DIR}/icons/${size}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${POLONGA_APP_ID}.svg)

install(TARGETS polonga RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The asset folders of the built game folder. The player's files of the
# portable game (data/savedata, log.txt, settings, screenshots) and the test
# media (qatu/test) stay behind.
set(game_share ${CMAKE_INSTALL_DATADIR}/polonga)
foreach(folder data qatu sound font en)  # en: the English edition's assets
  install(DIRECTORY ${POLONGA_GAME_DIR}/${folder} DESTINATION ${game_share}
          REGEX "/data/savedata(/.*)?$" EXCLUDE
          REGEX "/qatu/test(/.*)?$" EXCLUDE
          REGEX "\\.tmp$" EXCLUDE)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${POLONGA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${POLONGA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/polonga.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `make package`: a Debian package of the same tree under /usr. Library
# dependencies come from dpkg-shlibdeps (SDL2 and its image, font and mixer
# libraries, FFmpeg, fontconfig, the C and C++ runtimes); the fallback face is
# named by hand. The package ships no maintainer scripts: removing it leaves
# every player's saves alone.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME polonga)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Polonga team <games@polonga.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "town builder played with the mouse (Polonga -Mirumeru-)")
set(CPACK_PACKAGE_DESCRIPTION
    "Be the mayor of a 10 x 10 isometric town from 1965 to 2016: build one\n"
    "building a year, set the tax rate and an ordinance, watch the town grow,\n"
    "and be rated out of 100 at the end.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://polonga.jp/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-mplus")
include(CPack)
