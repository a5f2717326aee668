# SPDX-License-Identifier: MIT
# The game's data for the page, made as the desktop makes it: the sound synthesizer and the icon
# renderer are built and run natively, then everything the desktop installs (Resources and Art
# without the developers' notes, the sounds) is packed into lumiq.data.

find_program(LUMIQ_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(LUMIQ_PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(LUMIQ_LAME lame REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(native "${CMAKE_BINARY_DIR}/native")
set(gamedata "${CMAKE_BINARY_DIR}/gamedata")

# Sounds: sfxgen writes every effect and the music as WAV, the same files on every build.
add_custom_command(
  OUTPUT "${native}/lumiq_sfxgen"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${native}"
  COMMAND "${LUMIQ_HOST_CXX}" -O2 -std=c++20 "${LUMIQ_ROOT}/tools/sfxgen/sfxgen.cpp" -o "${native}/lumiq_sfxgen"
  DEPENDS "${LUMIQ_ROOT}/tools/sfxgen/sfxgen.cpp"
  COMMENT "Building the sound synthesizer (native)"
  VERBATIM)
add_custom_command(
  OUTPUT "${native}/Sounds/.made"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${native}/Sounds"
  COMMAND "${native}/lumiq_sfxgen" "${native}/Sounds"
  COMMAND "${CMAKE_COMMAND}" -E touch "${native}/Sounds/.made"
  DEPENDS "${native}/lumiq_sfxgen"
  COMMENT "Synthesizing the game's sounds (native)"
  VERBATIM)
# ... and MP3 for the page: the one compressed format every phone browser decodes (iOS Safari
# included). The music loop gets a little of itself on both sides so it loops without a seam
# whatever delay the browser's decoder adds.
add_custom_command(
  OUTPUT "${gamedata}/Sounds/sounds.json"
  COMMAND "${LUMIQ_PYTHON3}" "${CMAKE_CURRENT_SOURCE_DIR}/tools/encode_sounds.py" --lame "${LUMIQ_LAME}"
          "${native}/Sounds" "${gamedata}/Sounds"
  DEPENDS "${native}/Sounds/.made" "${CMAKE_CURRENT_SOURCE_DIR}/tools/encode_sounds.py"
  COMMENT "Encoding the sounds for the browser"
  VERBATIM)

# The application icon at the sizes a home screen asks for, by the desktop's own renderer.
set(LUMIQ_WEB_ICON_SIZES 180 192 512)
set(icon_files "")
foreach(size ${LUMIQ_WEB_ICON_SIZES})
  list(APPEND icon_files "${native}/icons/${size}x${size}/apps/lumiq.png")
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND sh -c "\"$0\" -O2 -std=c++20 \"$1\" -o \"$2\" $(pkg-config --cflags --libs sdl2 SDL2_image)"
          "${LUMIQ_HOST_CXX}" "${LUMIQ_ROOT}/packaging/iconpng/iconpng.cpp" "${native}/lumiq_iconpng"
  COMMAND "${native}/lumiq_iconpng" "${LUMIQ_ROOT}/packaging/games.nobrin.Lumiq.svg" "${native}/icons" lumiq
          ${LUMIQ_WEB_ICON_SIZES}
  DEPENDS "${LUMIQ_ROOT}/packaging/iconpng/iconpng.cpp" "${LUMIQ_ROOT}/packaging/games.nobrin.Lumiq.svg"
  COMMENT "Rendering the application icon (native)"
  VERBATIM)

# Everything the desktop installs, in one file the page unpacks into its file system.
file(GLOB_RECURSE lumiq_shipped_files CONFIGURE_DEPENDS
  "${LUMIQ_ROOT}/Assets/GameData/Resources/*" "${LUMIQ_ROOT}/Assets/GameData/Art/*")
add_custom_command(
  OUTPUT "${gamedata}/lumiq.data"
  COMMAND "${LUMIQ_PYTHON3}" "${CMAKE_CURRENT_SOURCE_DIR}/tools/pack_data.py" "${gamedata}/lumiq.data"
          "Resources=${LUMIQ_ROOT}/Assets/GameData/Resources" "Art=${LUMIQ_ROOT}/Assets/GameData/Art"
          "Sounds=${gamedata}/Sounds"
  DEPENDS ${lumiq_shipped_files} "${gamedata}/Sounds/sounds.json" "${CMAKE_CURRENT_SOURCE_DIR}/tools/pack_data.py"
  COMMENT "Packing the game's data"
  VERBATIM)
add_custom_target(lumiq_gamedata DEPENDS "${gamedata}/lumiq.data" ${icon_files})

# Where the tests under Node find the sounds (the page finds them in its package).
target_compile_definitions(lumiq_game PUBLIC LUMIQ_SOUND_DIR="${native}/Sounds")
add_dependencies(lumiq_game lumiq_gamedata)
