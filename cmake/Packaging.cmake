# SPDX-License-Identifier: MIT
# Installing the game the way a desktop game is laid out, and the Debian package.
#
#   cmake --install BUILD --prefix PREFIX [--strip]
#                               PREFIX/bin/lumiq, its data in PREFIX/share/lumiq, the desktop
#                               entry, icons, AppStream metadata, manual page, licence and changelog
#   cmake -P BUILD/uninstall.cmake
#                               removes all of it again, with the folders the install made
#   cpack -G DEB (in BUILD)     BUILD/deb/lumiq_VERSION_ARCH.deb, the program in /usr/games
#   ninja -C BUILD lumiq_deb    the same .deb, rebuilt only when something in it changed
#
# The layout is fixed (bin/ or games/ beside share/lumiq/): the installed program finds its data
# through it, wherever the prefix is (app/AssetRoot.cpp). The executable and the sounds are
# installed from app/ and tools/; everything else here.

set(LUMIQ_APP_ID "games.nobrin.Lumiq")
set(LUMIQ_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(LUMIQ_DATA_DESTINATION "share/lumiq")
set(LUMIQ_ICON_SIZES 48 64 128 256 512)

# The game data: levels, phrase tables, settings and art. Notes for developers stay behind.
install(DIRECTORY "${LUMIQ_SOURCE_ASSETS}/Resources" "${LUMIQ_SOURCE_ASSETS}/Art"
        DESTINATION "${LUMIQ_DATA_DESTINATION}"
        PATTERN "*.md" EXCLUDE)

# The desktop entry and the AppStream metadata, named by the application id, in every language of
# the game's phrase tables (their templates take the texts from there: cmake/Localize.cmake).
set(LUMIQ_PHRASE_DIR "${LUMIQ_SOURCE_ASSETS}/Resources/Localization")
file(GLOB LUMIQ_PHRASE_TABLES CONFIGURE_DEPENDS "${LUMIQ_PHRASE_DIR}/*.json")
set(LUMIQ_DESKTOP_FILE "${CMAKE_BINARY_DIR}/generated/packaging/${LUMIQ_APP_ID}.desktop")
set(LUMIQ_METAINFO_FILE "${CMAKE_BINARY_DIR}/generated/packaging/${LUMIQ_APP_ID}.metainfo.xml")
foreach(kind desktop metainfo)
  if(kind STREQUAL "desktop")
    set(output "${LUMIQ_DESKTOP_FILE}")
    set(format desktop)
  else()
    set(output "${LUMIQ_METAINFO_FILE}")
    set(format xml)
  endif()
  get_filename_component(name "${output}" NAME)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${LUMIQ_PACKAGING_DIR}/${name}.in" "-DOUTPUT=${output}"
            "-DTABLES=${LUMIQ_PHRASE_DIR}" "-DFORMAT=${format}" -P "${CMAKE_SOURCE_DIR}/cmake/Localize.cmake"
    DEPENDS "${LUMIQ_PACKAGING_DIR}/${name}.in" ${LUMIQ_PHRASE_TABLES} "${CMAKE_SOURCE_DIR}/cmake/Localize.cmake"
    COMMENT "Writing ${name} in every language of the game"
    VERBATIM)
endforeach()
add_custom_target(lumiq_desktop_files ALL DEPENDS "${LUMIQ_DESKTOP_FILE}" "${LUMIQ_METAINFO_FILE}")
install(FILES "${LUMIQ_DESKTOP_FILE}" DESTINATION share/applications)
install(FILES "${LUMIQ_METAINFO_FILE}" DESTINATION share/metainfo)
install(FILES "${LUMIQ_PACKAGING_DIR}/${LUMIQ_APP_ID}.svg" DESTINATION share/icons/hicolor/scalable/apps)

# The licence and the history, where Debian keeps them for every package: the copyright file in
# the machine-readable format, the changelog compressed (a package without a Debian revision keeps
# it as changelog.gz).
find_program(LUMIQ_GZIP gzip)
set(LUMIQ_DOC_FILES "${LUMIQ_PACKAGING_DIR}/copyright")
if(LUMIQ_GZIP)
  set(changelog "${CMAKE_BINARY_DIR}/generated/doc/changelog.gz")
  add_custom_command(
    OUTPUT "${changelog}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${LUMIQ_PACKAGING_DIR}/changelog" "${CMAKE_BINARY_DIR}/generated/doc/changelog"
    COMMAND "${LUMIQ_GZIP}" -9nf "${CMAKE_BINARY_DIR}/generated/doc/changelog"
    DEPENDS "${LUMIQ_PACKAGING_DIR}/changelog"
    COMMENT "Compressing the changelog"
    VERBATIM)
  add_custom_target(lumiq_changelog ALL DEPENDS "${changelog}")
  list(APPEND LUMIQ_DOC_FILES "${changelog}")
else()
  list(APPEND LUMIQ_DOC_FILES "${LUMIQ_PACKAGING_DIR}/changelog")
endif()
install(FILES ${LUMIQ_DOC_FILES} DESTINATION share/doc/lumiq)

# The icon's PNG sizes, rendered from the SVG at build time by the same rasterizer the game uses.
add_executable(lumiq_iconpng "${LUMIQ_PACKAGING_DIR}/iconpng/iconpng.cpp")
target_link_libraries(lumiq_iconpng PRIVATE SDL2::SDL2 SDL2_image::SDL2_image lumiq_warnings)
set(LUMIQ_ICON_OUTPUT_DIR "${CMAKE_BINARY_DIR}/generated/icons")
set(LUMIQ_ICON_FILES "")
foreach(size ${LUMIQ_ICON_SIZES})
  set(png "${LUMIQ_ICON_OUTPUT_DIR}/${size}x${size}/apps/${LUMIQ_APP_ID}.png")
  list(APPEND LUMIQ_ICON_FILES "${png}")
  install(FILES "${png}" DESTINATION "share/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_command(
  OUTPUT ${LUMIQ_ICON_FILES}
  COMMAND lumiq_iconpng "${LUMIQ_PACKAGING_DIR}/${LUMIQ_APP_ID}.svg" "${LUMIQ_ICON_OUTPUT_DIR}" "${LUMIQ_APP_ID}"
          ${LUMIQ_ICON_SIZES}
  DEPENDS lumiq_iconpng "${LUMIQ_PACKAGING_DIR}/${LUMIQ_APP_ID}.svg"
  COMMENT "Rendering the application icon"
  VERBATIM)
add_custom_target(lumiq_icons ALL DEPENDS ${LUMIQ_ICON_FILES})

# The newest release of the AppStream metadata dates the manual page; the package test checks
# that it is this version, and that the changelog's newest entry is too.
set(metainfo_template "${LUMIQ_PACKAGING_DIR}/${LUMIQ_APP_ID}.metainfo.xml.in")
file(READ "${metainfo_template}" lumiq_metainfo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${metainfo_template}")
if(lumiq_metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([0-9-]+)\"")
  set(LUMIQ_RELEASE_DATE "${CMAKE_MATCH_2}")
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(WARNING "The newest release in ${LUMIQ_APP_ID}.metainfo.xml.in is ${CMAKE_MATCH_1}, the project is "
                    "${PROJECT_VERSION}: add a <release> for this version")
  endif()
else()
  message(FATAL_ERROR "${LUMIQ_APP_ID}.metainfo.xml.in lists no <release version=... date=...>")
endif()

# The manual page, lumiq(6), with the options from the program's own --help.
if(NOT CMAKE_CROSSCOMPILING)
  set(man "${CMAKE_BINARY_DIR}/generated/man/lumiq.6")
  set(man_commands COMMAND "${CMAKE_COMMAND}" "-DLUMIQ_EXE=$<TARGET_FILE:lumiq>" "-DOUTPUT=${man}"
                   "-DVERSION=${PROJECT_VERSION}" "-DDATE=${LUMIQ_RELEASE_DATE}"
                   -P "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake")
  if(LUMIQ_GZIP)
    # Compressed as Debian keeps manual pages; -n leaves out the name and time, so the file
    # only changes when the page does.
    list(APPEND man_commands COMMAND "${LUMIQ_GZIP}" -9nf "${man}")
    set(man "${man}.gz")
  endif()
  add_custom_command(
    OUTPUT "${man}"
    ${man_commands}
    DEPENDS lumiq "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
    COMMENT "Writing the manual page"
    VERBATIM)
  add_custom_target(lumiq_manpage ALL DEPENDS "${man}")
  install(FILES "${man}" DESTINATION share/man/man6)
  set(LUMIQ_MAN_FILE "${man}")
endif()

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "lumiq")
set(CPACK_PACKAGE_VENDOR "Nobrin")
set(CPACK_PACKAGE_CONTACT "Nobrin <support@nobrin.games>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-matching puzzle game")
# Lines of at most 79 characters: the package managers show the description as it is written.
set(CPACK_PACKAGE_DESCRIPTION
    "Lumiq is a tile-matching puzzle. A level is a board of square tiles
stacked in layers; a tile is free when no tile of a higher layer covers it.
Take a free tile and it flies into the tray below the board, next to the
tiles of its own picture; three alike leave the tray. Clear the board to win;
a full tray with nothing to match loses the level.

Undo, Shuffle and an extra tray slot help when you are stuck. The game has a
light and a dark theme, music and sound effects, speaks English, Spanish,
French, German and Portuguese, and keeps your progress between runs.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://nobrin.games/lumiq")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/deb")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
# Libraries through dpkg-shlibdeps; the fonts are opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
# One package of the game's data and the program as Debian keeps games, in /usr/games (app/).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL data games)
# What dh_strip does beyond stripping: the compiler's notes (.comment) leave the program too.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/PackageStrip.cmake")
# No source packages from a tree that holds build folders.
set(CPACK_SOURCE_GENERATOR "TXZ")
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/" "__pycache__")
include(CPack)

# lumiq_deb: the .deb as a build product, remade only when one of its files changed. The package
# test depends on it, so CI packs once and the test unpacks that file.
find_program(LUMIQ_DPKG dpkg)
if(LUMIQ_DPKG)
  execute_process(COMMAND "${LUMIQ_DPKG}" --print-architecture OUTPUT_VARIABLE LUMIQ_DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE dpkg_status)
endif()
if(LUMIQ_DPKG AND dpkg_status EQUAL 0 AND CMAKE_GENERATOR MATCHES "Ninja")
  set(LUMIQ_DEB_FILE "${CPACK_PACKAGE_DIRECTORY}/lumiq_${PROJECT_VERSION}_${LUMIQ_DEB_ARCH}.deb")
  file(GLOB_RECURSE lumiq_packed_data CONFIGURE_DEPENDS "${LUMIQ_SOURCE_ASSETS}/Resources/*"
       "${LUMIQ_SOURCE_ASSETS}/Art/*")
  # cpack installs the build tree as `cmake --install` does; with Ninja it builds nothing itself
  # (the Makefile generators would run a build from inside this one: no target for them).
  add_custom_command(
    OUTPUT "${LUMIQ_DEB_FILE}"
    COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB --config "${CMAKE_BINARY_DIR}/CPackConfig.cmake"
    DEPENDS lumiq ${LUMIQ_SOUND_FILES} "${LUMIQ_MUSIC_FILE}" ${LUMIQ_ICON_FILES} ${LUMIQ_MAN_FILE}
            ${lumiq_packed_data} "${LUMIQ_DESKTOP_FILE}" "${LUMIQ_METAINFO_FILE}" ${LUMIQ_DOC_FILES}
            "${LUMIQ_PACKAGING_DIR}/${LUMIQ_APP_ID}.svg" "${CMAKE_BINARY_DIR}/CPackConfig.cmake"
            "${CMAKE_SOURCE_DIR}/cmake/PackageStrip.cmake"
            # What goes where: a changed install rule makes a new package too.
            "${CMAKE_BINARY_DIR}/cmake_install.cmake" "${CMAKE_BINARY_DIR}/tools/cmake_install.cmake"
            "${CMAKE_BINARY_DIR}/app/cmake_install.cmake"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Packing ${LUMIQ_DEB_FILE}"
    VERBATIM)
  add_custom_target(lumiq_deb DEPENDS "${LUMIQ_DEB_FILE}")
else()
  set(LUMIQ_DEB_FILE "")
endif()

if(TARGET tests_package)
  target_compile_definitions(tests_package PRIVATE LUMIQ_DEB_FILE="${LUMIQ_DEB_FILE}"
                             LUMIQ_APP_ID="${LUMIQ_APP_ID}" LUMIQ_VERSION="${PROJECT_VERSION}"
                             LUMIQ_MUSIC_FILE="${LUMIQ_MUSIC_FILE}" LUMIQ_PACKAGING_DIR="${LUMIQ_PACKAGING_DIR}"
                             LUMIQ_SANITIZED=$<BOOL:${LUMIQ_SANITIZE}>)
  if(TARGET lumiq_deb)
    add_dependencies(tests_package lumiq_deb)
  endif()
endif()

# The folders the install writes into (cmake/InstallFolders.cmake) and the uninstall script.
foreach(folder bin share/applications share/metainfo share/icons/hicolor/scalable/apps share/man/man6 share/doc)
  lumiq_install_folder("${folder}")
endforeach()
foreach(size ${LUMIQ_ICON_SIZES})
  lumiq_install_folder("share/icons/hicolor/${size}x${size}/apps")
endforeach()
lumiq_write_install_folders()
configure_file("${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake.in" "${CMAKE_BINARY_DIR}/uninstall.cmake" @ONLY)
