# The content build and the Python that runs the repository's own tools.
#
# Debian's python3 is the one that sees Debian's python3-* packages (the builder composes pictures with python3-pil),
# so it is preferred over any other python3 on the path.
find_program(VESK_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VESK_PYTHON)
    find_program(VESK_PYTHON NAMES python3 REQUIRED)
endif()

add_custom_target(content)
