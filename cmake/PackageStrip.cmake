# SPDX-License-Identifier: MIT
# Run by CPack on the package's staging tree, after its install stripped the program
# (CPACK_STRIP_FILES) and before the package is made: takes out the sections dh_strip takes out
# too, the compilers' version notes (.comment) and the notes no tool reads at run time.

find_program(strip_program NAMES strip)
if(NOT strip_program)
  return()
endif()
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/games/*")
foreach(program ${programs})
  execute_process(COMMAND "${strip_program}" --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip could not clean ${program}")
  endif()
endforeach()
