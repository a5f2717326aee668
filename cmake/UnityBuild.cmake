# SPDX-License-Identifier: MIT
# Unity builds (CMAKE_UNITY_BUILD, on in the release preset) compile a target's sources in one
# translation unit (CMAKE_UNITY_BUILD_BATCH_SIZE 0: all of them together), so that the headers
# are read once per target, not once per file: a first build of the game takes a quarter of the
# processor time. All of a target's sources in one unit, not a few at a time, so that whether two
# files clash does not depend on which ones happen to share a unit.
#
# Sources in one unit share their anonymous namespaces: the files below define something of the
# same name as another file of their target and are compiled on their own. A new clash shows as
# "redefinition of ..." in a unity_*.cxx file (the play-build test builds this way): add the file
# here, or give the name a name of its own.

if(CMAKE_UNITY_BUILD)
  set_source_files_properties(
    engine/physics/Rigidbody2D.cpp
    TARGET_DIRECTORY lumiq_engine PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    Assets/GameData/Scripts/Controllers/ResultPopup.cpp
    Assets/GameData/Scripts/InGame/Layer.cpp
    Assets/GameData/Scripts/UI/Buttons/ImageButton.cpp
    Assets/GameData/Scripts/UI/Title/TitleTile.cpp
    Assets/GameData/Scripts/UI/ToggleButton/ToggleSwitch.cpp
    TARGET_DIRECTORY lumiq_game PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
