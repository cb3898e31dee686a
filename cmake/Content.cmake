# The content build and the Python that runs the repository's own tools.
#
# Debian's python3 is the one that sees Debian's python3-* packages (the builder composes pictures with python3-pil),
# so it is preferred over any other python3 on the path.
find_program(VESK_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VESK_PYTHON)
    find_program(VESK_PYTHON NAMES python3 REQUIRED)
endif()

set(VESK_CONTENT_JOBS 0 CACHE STRING "Processes the content build may use (0: every core)")

# The builder keeps its own record of what is up to date, so it runs every time and does nothing when nothing changed.
add_custom_target(
    content ALL
    COMMAND "${VESK_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/content/build.py" --source "${PROJECT_SOURCE_DIR}/content"
            --out "${CMAKE_BINARY_DIR}/content" --cache "${CMAKE_BINARY_DIR}/content-cache" --jobs ${VESK_CONTENT_JOBS}
    COMMENT "Building the content"
    USES_TERMINAL
    VERBATIM)
