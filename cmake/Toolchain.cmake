if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR "GCC 12 miscompiles ordinary coroutine code (temporaries inside co_await are freed twice). "
                        "Use clang 19: cmake --preset release")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Werror -Wno-missing-designated-field-initializers
                    -Wno-missing-field-initializers)
# A battle must come out the same in every build, so no fused multiply-add behind our back.
add_compile_options(-ffp-contract=off)

if(VESK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(VESK_MOLD mold)
if(VESK_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(VESK_CCACHE ccache)
if(VESK_CCACHE)
    # Both settings are what ccache needs to work with a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                                    "${VESK_CCACHE}")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
