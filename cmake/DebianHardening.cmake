# Debian's hardening flags (dpkg-buildflags with every hardening feature: stack
# protector, fortified functions, read-only relocations bound at start-up), for
# a tree whose programs go into the Debian package.  The tests then run on the
# very objects the package carries.  The optimisation and debug levels stay the
# build type's: the package's programs are stripped, so -g would only cost
# compile time.
find_program(TESSELLON_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(tessellon_debian_flags variable name)
    # Run from the source tree, so that the file prefix map in the flags names it.
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${TESSELLON_DPKG_BUILDFLAGS}" --get ${name}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
    list(JOIN flags " " flags)
    set(${variable} "${flags}" PARENT_SCOPE)
endfunction()

tessellon_debian_flags(tessellon_cppflags CPPFLAGS)
tessellon_debian_flags(tessellon_cxxflags CXXFLAGS)
tessellon_debian_flags(tessellon_ldflags LDFLAGS)
string(APPEND CMAKE_CXX_FLAGS " ${tessellon_cppflags} ${tessellon_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${tessellon_ldflags}")
message(STATUS "Debian hardening flags: ${tessellon_cppflags} ${tessellon_cxxflags} ${tessellon_ldflags}")
