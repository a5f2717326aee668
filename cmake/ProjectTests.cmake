# SPDX-License-Identifier: MIT
# Tests of the project rather than of the game: the licence line of the sources and the set-up a
# player runs first. (The package's own tests are tests/package/*_test.cpp.)

if(NOT LUMIQ_BUILD_TESTS)
  return()
endif()

find_program(LUMIQ_PYTHON3 python3)
if(LUMIQ_PYTHON3)
  # tools/spdx.py itself, on a tree of its own.
  add_test(NAME spdx_script COMMAND "${LUMIQ_PYTHON3}" "${PROJECT_SOURCE_DIR}/tests/licence/spdx_test.py")
  # Every source names its licence (tools/spdx.py adds the line where it is missing).
  if(LUMIQ_CHECK_SPDX)
    add_test(NAME sources_carry_their_licence_line
             COMMAND "${LUMIQ_PYTHON3}" "${PROJECT_SOURCE_DIR}/tools/spdx.py" --check)
  endif()
endif()

# tools/play.sh's build in a fresh folder, with the test and benchmark packages made unfindable:
# the game builds and plays without them. Not under the sanitizers (it builds the release preset
# anyway, so a second run would prove nothing new). A build of its own: minutes, labelled slow.
if(NOT LUMIQ_SANITIZE AND NOT LUMIQ_FUZZ)
  add_test(NAME play_build_needs_no_test_packages
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/package/play_build_test.sh" "${CMAKE_BINARY_DIR}/play-build-test")
  set_tests_properties(play_build_needs_no_test_packages PROPERTIES TIMEOUT 1200 LABELS slow)
endif()
