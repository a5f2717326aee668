# SPDX-License-Identifier: MIT
# Which folders `cmake --install` creates, so that the uninstall removes the folders it made and
# no other (cmake/Uninstall.cmake). Included before any other install rule: its rule runs first,
# while the folders the game is about to be installed into still are as the install found them.
#
# Other files add the folders they install into with lumiq_install_folder(DESTINATION); the list
# is written at the end of the configuration (lumiq_write_install_folders, cmake/Packaging.cmake).
# Folders that hold only the game's own files (share/lumiq, share/doc/lumiq) need no note: the
# uninstall removes them whenever they are left empty.

set(LUMIQ_INSTALL_FOLDERS_FILE "${CMAKE_BINARY_DIR}/lumiq_install_folders.txt")
set(LUMIQ_INSTALL_RECORD "${CMAKE_BINARY_DIR}/install_folders.txt")
set_property(GLOBAL PROPERTY LUMIQ_INSTALL_FOLDERS ".")

# lumiq_install_folder(DESTINATION): the folder and every folder above it, up to the prefix.
function(lumiq_install_folder destination)
  set(folder "${destination}")
  while(NOT folder STREQUAL "" AND NOT folder STREQUAL ".")
    set_property(GLOBAL APPEND PROPERTY LUMIQ_INSTALL_FOLDERS "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endfunction()

function(lumiq_write_install_folders)
  get_property(folders GLOBAL PROPERTY LUMIQ_INSTALL_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  list(JOIN folders "\n" text)
  file(WRITE "${LUMIQ_INSTALL_FOLDERS_FILE}" "${text}\n")
endfunction()

install(CODE "set(LUMIQ_INSTALL_FOLDERS_FILE \"${LUMIQ_INSTALL_FOLDERS_FILE}\")
set(LUMIQ_INSTALL_RECORD \"${LUMIQ_INSTALL_RECORD}\")")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake")
