# SPDX-License-Identifier: MIT
# Run by `cmake --install` before anything is installed (cmake/InstallFolders.cmake): notes in
# LUMIQ_INSTALL_RECORD which of the folders in LUMIQ_INSTALL_FOLDERS_FILE do not exist yet under
# the prefix. A later install to the same prefix adds to the note; one to another prefix starts a
# new one (as the install manifest does). The packages' staging installs, which name their
# components, leave the note alone.

if(CMAKE_INSTALL_COMPONENT)
  return()
endif()
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(STRINGS "${LUMIQ_INSTALL_FOLDERS_FILE}" candidates)

set(created "")
if(EXISTS "${LUMIQ_INSTALL_RECORD}")
  file(STRINGS "${LUMIQ_INSTALL_RECORD}" noted)
  list(POP_FRONT noted first)
  if(first STREQUAL "prefix ${root}")
    set(created ${noted})
  endif()
endif()
foreach(folder ${candidates})
  if(NOT IS_DIRECTORY "${root}/${folder}")
    list(APPEND created "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES created)
list(JOIN created "\n" lines)
file(WRITE "${LUMIQ_INSTALL_RECORD}" "prefix ${root}\n${lines}\n")
