# SPDX-License-Identifier: MIT
# The hardening flags a Debian package is built with, taken from dpkg-buildflags with every
# hardening feature on: stack protector, format checks, _FORTIFY_SOURCE, a read-only relocation
# table bound at start (relro, bindnow). Only the hardening flags are taken: the optimization and
# debug flags stay those of the build type.
#
# Applied to every target of optimized builds (_FORTIFY_SOURCE needs the optimizer), never with
# the sanitizers or the fuzzers, which bring checks of their own. Without dpkg-buildflags (not a
# Debian system, or dpkg-dev missing) the build goes on without them and says so.

set(LUMIQ_HARDENING_FLAGS "")
if(LUMIQ_HARDENING AND NOT LUMIQ_SANITIZE AND NOT LUMIQ_FUZZ AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  find_program(LUMIQ_DPKG_BUILDFLAGS dpkg-buildflags)
  if(LUMIQ_DPKG_BUILDFLAGS)
    # hardening_flags(KIND OUT): dpkg-buildflags' flags of one kind, less optimization and debug flags.
    function(hardening_flags kind out)
      execute_process(COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              "${LUMIQ_DPKG_BUILDFLAGS}" --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        set(flags "")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O|f(file|debug|macro)-prefix-map)")
      set(${out} ${flags} PARENT_SCOPE)
    endfunction()
    hardening_flags(CPPFLAGS cppflags)
    hardening_flags(CXXFLAGS cxxflags)
    hardening_flags(CFLAGS cflags)
    hardening_flags(LDFLAGS ldflags)
    add_compile_options(${cppflags} "$<$<COMPILE_LANGUAGE:CXX>:${cxxflags}>" "$<$<COMPILE_LANGUAGE:C>:${cflags}>")
    add_link_options(${ldflags})
    set(LUMIQ_HARDENING_FLAGS ${cppflags} ${cxxflags} ${ldflags})
    list(REMOVE_DUPLICATES LUMIQ_HARDENING_FLAGS)
    message(STATUS "Hardening flags: ${LUMIQ_HARDENING_FLAGS}")
  else()
    message(STATUS "Hardening flags: none (dpkg-buildflags not found; it comes with dpkg-dev)")
  endif()
endif()
