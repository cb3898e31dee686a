# vesk_layer(<name> [ON <lower layers>...] [USES <libraries>...] [OPTIMISED])
#
# Makes src/<name>/ the library vesk-layer-<name>. Every .cpp below the folder belongs to it, but for Main.cpp.
# OPTIMISED keeps a layer that runs in every frame quick under the sanitizers too.
function(vesk_layer name)
    cmake_parse_arguments(LAYER "OPTIMISED" "" "ON;USES" ${ARGN})
    set(target vesk-layer-${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${name}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    list(TRANSFORM LAYER_ON PREPEND vesk-layer-)

    # Components and handlers register themselves, so nothing refers to their object files: link archives whole.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${LAYER_ON} ${LAYER_USES})
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    if(NOT sources)
        return()
    endif()

    add_library(vesk-${name}-code STATIC ${sources})
    target_link_libraries(vesk-${name}-code PRIVATE ${LAYER_ON} ${LAYER_USES})
    target_include_directories(vesk-${name}-code PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_precompile_headers(vesk-${name}-code PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h")
    if(LAYER_OPTIMISED AND VESK_SANITIZE)
        target_compile_options(vesk-${name}-code PRIVATE -O1)
    endif()
    target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,vesk-${name}-code>")
endfunction()

# vesk_program(<name> <layer>): the program made of src/<layer>/Main.cpp, with the content it runs on.
function(vesk_program name layer)
    file(GLOB main CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${layer}/Main.cpp")
    if(main)
        add_executable(${name} ${main})
        target_link_libraries(${name} PRIVATE vesk-layer-${layer})
        add_dependencies(${name} content)
    endif()
endfunction()

# vesk_tests(<folder> <libraries>...): makes tests/<folder>/ the program test-<folder>.
# Each test runs in a process of its own, so none sees another's singletons.
function(vesk_tests folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(test-${folder} ${sources})
    target_link_libraries(test-${folder} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    target_include_directories(test-${folder} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_precompile_headers(test-${folder} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h" <gmock/gmock.h>)
    gtest_discover_tests(test-${folder} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX ${folder}. NO_PRETTY_VALUES)
endfunction()

# vesk_tool(<name> <folder>): the program made of tests/<folder>/ (the benchmark, the gallery), on every layer, so a
# later screen or case joins it by adding a file there.
function(vesk_tool name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE vesk-layer-devtools)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h")
    add_dependencies(${name} content)
endfunction()
