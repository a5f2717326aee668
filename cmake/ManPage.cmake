# SPDX-License-Identifier: MIT
# Writes the manual page lumiq(6) from the program's own --help, so that the page and the program
# cannot disagree. Run at build time:
#
#   cmake -DLUMIQ_EXE=path/to/lumiq -DOUTPUT=lumiq.6 -DVERSION=0.1.0 -DDATE=2026-12-23 -P ManPage.cmake
#
# The help is read as plain text: "Usage: ..." first, then a description up to the first heading
# ("Options:"); each heading becomes a section; an indented line with a term, two or more spaces
# and its text ("  --seed N   seed the ...", "  Esc   close ...") becomes a tagged paragraph,
# more deeply indented lines after it continue its text; other lines are running text.

foreach(required LUMIQ_EXE OUTPUT VERSION DATE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ManPage.cmake needs -D${required}=...")
  endif()
endforeach()

execute_process(COMMAND "${LUMIQ_EXE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "'${LUMIQ_EXE} --help' failed (${status}); no manual page written")
endif()

# Text for roff: backslashes and hyphens escaped, no line taken for a request.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Cuts the text in the variable named `text_var` at the first `separator`: `out` gets what comes
# before it and the variable keeps what follows (all of it goes to `out` when there is none).
function(take_until text_var separator out)
  string(FIND "${${text_var}}" "${separator}" at)
  if(at EQUAL -1)
    set(${out} "${${text_var}}" PARENT_SCOPE)
    set(${text_var} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${${text_var}}" 0 ${at} head)
    string(LENGTH "${separator}" skip)
    math(EXPR after "${at} + ${skip}")
    string(SUBSTRING "${${text_var}}" ${after} -1 tail)
    set(${out} "${head}" PARENT_SCOPE)
    set(${text_var} "${tail}" PARENT_SCOPE)
  endif()
endfunction()

# A term in bold; the argument of an option ("--seed N") in italics; "-h, --help" part by part.
function(roff_term term out)
  set(result "")
  set(rest "${term}")
  while(NOT rest STREQUAL "")
    take_until(rest ", " part)
    if(NOT result STREQUAL "")
      string(APPEND result ", ")
    endif()
    if(part MATCHES "^(-[^ ]+) (.+)$")
      roff_escape("${CMAKE_MATCH_1}" name)
      roff_escape("${CMAKE_MATCH_2}" argument)
      string(APPEND result "\\fB${name}\\fR \\fI${argument}\\fR")
    else()
      roff_escape("${part}" name)
      string(APPEND result "\\fB${name}\\fR")
    endif()
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(page "")
set(synopsis "")
set(in_item FALSE)       # the last line written belongs to a tagged paragraph
set(paragraph FALSE)     # a running paragraph is open
set(terms 0)
set(rest "${help}")
# Line by line (the text is not made a CMake list: brackets in it would bend the list's rules).
while(NOT rest STREQUAL "")
  take_until(rest "\n" line)
  string(STRIP "${line}" text)
  set(indent 0)
  if(NOT text STREQUAL "")
    string(FIND "${line}" "${text}" indent)
  endif()

  if(synopsis STREQUAL "")
    if(NOT text MATCHES "^Usage: ([^ ]+)(.*)$")
      message(FATAL_ERROR "'${LUMIQ_EXE} --help' does not begin with 'Usage: '; no manual page written")
    endif()
    roff_escape("${CMAKE_MATCH_1}" program)
    roff_escape("${CMAKE_MATCH_2}" arguments)
    set(synopsis "\\fB${program}\\fR${arguments}")
    string(APPEND page ".SH DESCRIPTION\n")
    continue()
  endif()

  if(text STREQUAL "")
    set(in_item FALSE)
    set(paragraph FALSE)
  elseif(indent EQUAL 0 AND text MATCHES "^([A-Z][A-Za-z ]*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    string(APPEND page ".SH ${heading}\n")
    set(in_item FALSE)
    set(paragraph TRUE)
  else()
    string(FIND "${text}" "  " gap)
    if(indent GREATER 0 AND gap GREATER 0)
      string(SUBSTRING "${text}" 0 ${gap} term)
      string(SUBSTRING "${text}" ${gap} -1 what)
      string(STRIP "${what}" what)
      roff_term("${term}" term)
      roff_escape("${what}" what)
      string(APPEND page ".TP\n${term}\n${what}\n")
      set(in_item TRUE)
      set(paragraph FALSE)
      math(EXPR terms "${terms} + 1")
    else()
      if(NOT (in_item AND indent GREATER 4))
        # Running text: a paragraph of its own unless one is open.
        if(NOT paragraph)
          string(APPEND page ".PP\n")
        endif()
        set(in_item FALSE)
        set(paragraph TRUE)
      endif()
      roff_escape("${text}" text)
      string(APPEND page "${text}\n")
    endif()
  endif()
endwhile()
if(terms EQUAL 0)
  message(FATAL_ERROR "no options found in the output of '${LUMIQ_EXE} --help'; no manual page written")
endif()

file(WRITE "${OUTPUT}" ".TH LUMIQ 6 \"${DATE}\" \"Lumiq ${VERSION}\" \"Games\"
.SH NAME
lumiq \\- tile\\-matching puzzle game
.SH SYNOPSIS
${synopsis}
${page}.SH SEE ALSO
https://nobrin.games/lumiq
")
