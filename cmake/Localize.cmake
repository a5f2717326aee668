# SPDX-License-Identifier: MIT
# Writes a desktop entry or an AppStream metadata file from its template with every translation of
# the game's phrase tables, so that the desktop speaks the languages the game speaks. Run at build
# time:
#
#   cmake -DTEMPLATE=x.desktop.in -DOUTPUT=x.desktop -DTABLES=.../Localization -DFORMAT=desktop -P Localize.cmake
#
# A template line holding "{{Phrase_Key}}" is written once with the English text (en.json) and
# once more for each other table (<code>.json, in the order of their codes):
#   desktop   "Comment={{App_Comment}}"        -> "Comment=..." and "Comment[de]=..."
#   xml       "<summary>{{App_Summary}}</summary>" -> "<summary>...</summary>" and
#             "<summary xml:lang=\"de\">...</summary>"
# "{{Phrase_Key|list}}" in an xml line takes the text as a list ended by ";" (as desktop Keywords
# are) and writes the line once per item. Every other line is copied as it is.

foreach(required TEMPLATE OUTPUT TABLES FORMAT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "Localize.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT FORMAT MATCHES "^(desktop|xml)$")
  message(FATAL_ERROR "Localize.cmake: FORMAT is desktop or xml, not '${FORMAT}'")
endif()

file(GLOB tables "${TABLES}/*.json")
set(languages "")
foreach(table ${tables})
  get_filename_component(code "${table}" NAME_WE)
  if(NOT code STREQUAL "en")
    list(APPEND languages "${code}")
  endif()
  file(READ "${table}" "json_${code}")
endforeach()
list(SORT languages)
if(NOT DEFINED json_en)
  message(FATAL_ERROR "Localize.cmake: no en.json in ${TABLES}")
endif()

# phrase(CODE KEY OUT): the text of KEY in the table CODE, escaped for the output's format.
function(phrase code key out)
  string(JSON text ERROR_VARIABLE problem GET "${json_${code}}" "${key}")
  if(problem OR text STREQUAL "")
    message(FATAL_ERROR "Localize.cmake: ${code}.json has no text for ${key} (${problem})")
  endif()
  if(FORMAT STREQUAL "xml")
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
  else()
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# line_for(LINE CODE OUT): one template line in the language CODE (one or more output lines).
function(line_for line code out)
  string(REGEX MATCH "{{([A-Za-z0-9_]+)(\\|list)?}}" placeholder "${line}")
  set(key "${CMAKE_MATCH_1}")
  set(is_list "${CMAKE_MATCH_2}")
  phrase("${code}" "${key}" text)
  if(NOT code STREQUAL "en")
    if(FORMAT STREQUAL "xml")
      string(REGEX REPLACE "^([ \t]*<[A-Za-z_]+)" "\\1 xml:lang=\"${code}\"" line "${line}")
    else()
      string(REGEX REPLACE "^([A-Za-z0-9-]+)=" "\\1[${code}]=" line "${line}")
    endif()
  endif()
  set(result "")
  if(is_list)
    string(REPLACE ";" "\n" items "${text}")  # not a CMake list: items may hold brackets
    string(REGEX REPLACE "\n$" "" items "${items}")
    string(REPLACE "\n" ";" items "${items}")
    foreach(item IN LISTS items)
      string(REPLACE "${placeholder}" "${item}" one "${line}")
      string(APPEND result "${one}\n")
    endforeach()
  else()
    string(REPLACE "${placeholder}" "${text}" one "${line}")
    string(APPEND result "${one}\n")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" template)
set(output "")
string(REPLACE ";" "\\;" template "${template}")
string(REPLACE "\n" ";" lines "${template}")
foreach(line IN LISTS lines)
  if(line MATCHES "{{[A-Za-z0-9_]+(\\|list)?}}")
    foreach(code en ${languages})
      line_for("${line}" "${code}" written)
      string(APPEND output "${written}")
    endforeach()
  else()
    string(APPEND output "${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n+$" "\n" output "${output}")
file(WRITE "${OUTPUT}.part" "${output}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
