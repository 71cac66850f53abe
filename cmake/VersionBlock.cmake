# The executable's own version block, generated from the project version.
#
# tessellon_embed_version_block(<target>) compiles the block into an executable.
# It is added to the executable itself, not to a library: the linker drops a
# library object that nothing refers to, and nothing refers to the block.

foreach(part MAJOR MINOR PATCH TWEAK)
    set(TESSELLON_VERSION_${part} "${PROJECT_VERSION_${part}}")
    if(TESSELLON_VERSION_${part} STREQUAL "")
        set(TESSELLON_VERSION_${part} 0)
    endif()
endforeach()
set(TESSELLON_FILE_VERSION_TEXT
    "${TESSELLON_VERSION_MAJOR}.${TESSELLON_VERSION_MINOR}.${TESSELLON_VERSION_PATCH}.${TESSELLON_VERSION_TWEAK}")
# The string table's product version is its own text, not the fixed product
# version: the program has always carried 1.0.0.0 there.
set(TESSELLON_PRODUCT_VERSION_TEXT "1.0.0.0")

set(TESSELLON_VERSION_BLOCK_SOURCE "${PROJECT_BINARY_DIR}/generated/VersionBlock.cpp")
configure_file("${PROJECT_SOURCE_DIR}/resources/VersionBlock.cpp.in" "${TESSELLON_VERSION_BLOCK_SOURCE}" @ONLY)

function(tessellon_embed_version_block target)
    target_sources(${target} PRIVATE "${TESSELLON_VERSION_BLOCK_SOURCE}")
    # The generated source includes version/VersionBlockLayout.h.
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()
