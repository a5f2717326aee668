# SPDX-License-Identifier: MIT
# The site: the page, its script, the manifest, the service worker and the icons from web/site,
# with the program and the data under names that carry their content's hash (so a page never
# loads a file of another version, cached or not). make_site.py writes it to build/web/site.

set(LUMIQ_SITE_DIR "${CMAKE_BINARY_DIR}/../site" CACHE PATH "Where the site is written")
file(GLOB lumiq_site_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/site/*")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/site.made"
  COMMAND "${LUMIQ_PYTHON3}" "${CMAKE_CURRENT_SOURCE_DIR}/tools/make_site.py"
          --pages "${CMAKE_CURRENT_SOURCE_DIR}/site" --program "$<TARGET_FILE_DIR:lumiq_web>/lumiq"
          --data "${gamedata}/lumiq.data" --icons "${native}/icons" --version "${PROJECT_VERSION}"
          --out "${LUMIQ_SITE_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/site.made"
  DEPENDS lumiq_web lumiq_gamedata ${lumiq_site_sources} "${CMAKE_CURRENT_SOURCE_DIR}/tools/make_site.py"
          "${gamedata}/lumiq.data"
  COMMENT "Writing the site"
  VERBATIM)
add_custom_target(lumiq_site ALL DEPENDS "${CMAKE_BINARY_DIR}/site.made")
