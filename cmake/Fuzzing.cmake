# libFuzzer targets, built with -DTESSELLON_FUZZ=ON by a compiler that has
# libFuzzer (clang).  The whole tree is then compiled with coverage
# instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer, so the
# fuzzers see into the libraries they call; the tests of the same tree link
# the sanitizers alone (the instrumentation's hooks are empty without the
# fuzzer), so one clang tree serves the fuzz targets and the sanitizer tests
# (the sanitize preset).  Any other compiler gets a warning and no fuzz
# targets, and the build goes on as usual.
#
#   tessellon_add_fuzz_target(<name> SOURCES <files...> LIBS <libraries...>)
#
# adds the executable <name> from tests/fuzz/<name>.cpp plus SOURCES, which
# defines LLVMFuzzerTestOneInput.  Its seed corpus is tests/fuzz/corpus/<name>/;
# scripts/fuzz.sh runs every target listed in TESSELLON_FUZZ_TARGETS.

include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] TESSELLON_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(NOT TESSELLON_HAVE_LIBFUZZER)
    message(WARNING "TESSELLON_FUZZ is on, but ${CMAKE_CXX_COMPILER_ID} cannot build libFuzzer targets; "
                    "configure with CMAKE_CXX_COMPILER=clang++ (scripts/fuzz.sh does)")
    return()
endif()

# Instrument everything for coverage and the sanitizers; only the fuzz targets
# link the fuzzer's own main.  A finding must stop the run, so nothing recovers.
target_compile_options(tessellon_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(tessellon_options INTERFACE -fsanitize=address,undefined)
# The suites' own code is never fuzzed: it takes the sanitizers alone, without
# the coverage counters that would only slow it down.
target_compile_options(tessellon_suite_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(tessellon_suite_options INTERFACE -fsanitize=address,undefined)

add_custom_target(tessellon_fuzz_targets)
set_property(GLOBAL PROPERTY TESSELLON_FUZZ_TARGETS "")

function(tessellon_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${name}.cpp ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tessellon_options ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tessellon_fuzz_targets ${name})
    set_property(GLOBAL APPEND PROPERTY TESSELLON_FUZZ_TARGETS ${name})
    # Replaying the seeds is a quick test of its own in this build.
    add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    set_tests_properties(${name}_seeds PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

set(TESSELLON_FUZZ_ENABLED ON)

# The targets' names, one a line, for scripts/fuzz.sh; written once every
# directory has added its targets.
function(tessellon_write_fuzz_target_list)
    get_property(targets GLOBAL PROPERTY TESSELLON_FUZZ_TARGETS)
    list(JOIN targets "\n" lines)
    file(WRITE "${PROJECT_BINARY_DIR}/fuzz-targets.txt" "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL tessellon_write_fuzz_target_list)
