# SPDX-License-Identifier: MIT
# The music as Ogg Vorbis: the synthesized music.wav (tools/CMakeLists.txt runs sfxgen) is encoded
# into music.ogg beside it, the file the game plays and ships. A step of its own, so that the
# synthesis and the encoding change independently. Included from the top-level CMakeLists.txt
# after tools/, where LUMIQ_SOUND_FILES lists the synthesized files.

pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

add_executable(lumiq_oggenc "${CMAKE_CURRENT_LIST_DIR}/oggenc.cpp")
target_link_libraries(lumiq_oggenc PRIVATE PkgConfig::VORBISENC lumiq_warnings)
target_compile_options(lumiq_oggenc PRIVATE -O2)  # minutes of music, also in debug builds

set(lumiq_music_wav ${LUMIQ_SOUND_FILES})
list(FILTER lumiq_music_wav INCLUDE REGEX "/music\\.wav$")
if(NOT lumiq_music_wav)
  message(FATAL_ERROR "tools/CMakeLists.txt synthesizes no music.wav to encode")
endif()
get_filename_component(lumiq_sound_dir "${lumiq_music_wav}" DIRECTORY)
set(LUMIQ_MUSIC_FILE "${lumiq_sound_dir}/music.ogg")
# Quality 0.3 (about 55 kbit/s for this mono arrangement): background music under the effects,
# with the whole 200 s loop near 1.4 MB.
set(LUMIQ_MUSIC_QUALITY 0.3)
add_custom_command(
  OUTPUT "${LUMIQ_MUSIC_FILE}"
  COMMAND lumiq_oggenc "${lumiq_music_wav}" "${LUMIQ_MUSIC_FILE}" ${LUMIQ_MUSIC_QUALITY}
  DEPENDS lumiq_oggenc "${lumiq_music_wav}"
  COMMENT "Encoding the music as Ogg Vorbis"
  VERBATIM)
add_custom_target(lumiq_music ALL DEPENDS "${LUMIQ_MUSIC_FILE}")
add_dependencies(lumiq_sound_files lumiq_music)  # as the other sounds: before what runs the game
install(FILES "${LUMIQ_MUSIC_FILE}" DESTINATION share/lumiq/Sounds COMPONENT data)
