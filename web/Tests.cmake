# SPDX-License-Identifier: MIT
# The desktop's headless-backend tests, compiled to WebAssembly and run under Node
# (tests/web/run_wasm_tests.mjs): the same test sources against the same engine, platform and
# game code as the page runs, reading the source tree's data through Node's file system. One
# program per folder, as on the desktop; folders whose tests need a window, threads, a server or
# child processes stay desktop-only.

set(LUMIQ_WASM_TEST_FOLDERS
  engine/audio engine/core engine/input engine/json engine/physics engine/render engine/resources
  engine/storage engine/text engine/tween engine/ui
  game/board game/idle game/play game/scenes game/snapshot game/tray
  nobrin/algorithms)
# Files of those folders that open SDL or test the SDL backend's own choices.
set(LUMIQ_WASM_TEST_EXCLUDED "SdlAudio_test\\.cpp$|sdl_graphics_test\\.cpp$|renderer_choice_test\\.cpp$")

set(gtest_root /usr/src/googletest)
add_library(lumiq_wasm_gtest STATIC
  "${gtest_root}/googletest/src/gtest-all.cc" "${gtest_root}/googlemock/src/gmock-all.cc"
  "${gtest_root}/googletest/src/gtest_main.cc")
target_include_directories(lumiq_wasm_gtest SYSTEM PUBLIC
  "${gtest_root}/googletest/include" "${gtest_root}/googlemock/include")
target_include_directories(lumiq_wasm_gtest PRIVATE "${gtest_root}/googletest" "${gtest_root}/googlemock")
# Test code builds quickly and runs well enough without the optimizer's longest passes.
target_compile_options(lumiq_wasm_gtest PRIVATE -O1)

add_library(lumiq_wasm_test_support STATIC "${LUMIQ_ROOT}/tests/support/TestWorld.cpp")
target_include_directories(lumiq_wasm_test_support PUBLIC "${LUMIQ_ROOT}" "${LUMIQ_ROOT}/tests")
target_link_libraries(lumiq_wasm_test_support PUBLIC lumiq_game lumiq_wasm_gtest PRIVATE lumiq_warnings)

set(lumiq_wasm_link_options
  -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0 -sTOTAL_STACK=1MB
  "--js-library=${LUMIQ_ROOT}/engine/backends/web/library_lumiq.js")

set(lumiq_wasm_tests "")
foreach(folder ${LUMIQ_WASM_TEST_FOLDERS} web)
  if(folder STREQUAL "web")
    file(GLOB sources CONFIGURE_DEPENDS "${LUMIQ_ROOT}/tests/web/wasm/*_test.cpp")
    set(name tests_web)
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${LUMIQ_ROOT}/tests/${folder}/*_test.cpp")
    list(FILTER sources EXCLUDE REGEX "${LUMIQ_WASM_TEST_EXCLUDED}")
    string(REPLACE "/" "_" name "tests_${folder}")
  endif()
  if(NOT sources)
    continue()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_options(${name} PRIVATE -O1)
  target_link_libraries(${name} PRIVATE lumiq_wasm_test_support lumiq_engine_web lumiq_warnings)
  target_link_options(${name} PRIVATE ${lumiq_wasm_link_options})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${LUMIQ_ROOT}/engine/backends/web/library_lumiq.js")
  list(APPEND lumiq_wasm_tests ${name})
endforeach()
add_custom_target(lumiq_web_tests DEPENDS ${lumiq_wasm_tests})
