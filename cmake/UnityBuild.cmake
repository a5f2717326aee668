# SPDX-License-Identifier: MIT
# Unity builds (CMAKE_UNITY_BUILD, on in the release preset) compile a target's sources a few at a
# time in one translation unit, which more than halves the time a first build of the game takes.
# Sources in one unit share their anonymous namespaces: the files below define a constant of the
# same name as another file of their target and are compiled on their own. A new clash shows as
# "redefinition of ..." in a unity_*.cxx file (the clean-build test builds that way): add the
# file here, or give the constant a name of its own.

if(CMAKE_UNITY_BUILD)
  set_source_files_properties(
    engine/physics/Rigidbody2D.cpp
    TARGET_DIRECTORY lumiq_engine PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    Assets/GameData/Scripts/UI/Title/TitleTile.cpp
    Assets/GameData/Scripts/Controllers/ResultPopup.cpp
    Assets/GameData/Scripts/UI/ToggleButton/ToggleSwitch.cpp
    TARGET_DIRECTORY lumiq_game PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
