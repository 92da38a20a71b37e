# The order of the folders of src/, lowest first (docs/ARCHITECTURE.md, Layers): a folder
# uses its own code and that of the folders before it, never one after it. Read by the
# include check (cmake/CheckLayers.cmake), which runs in the test run.
set(TURRETDECK_LAYERS platform core util fx units combat board economy ui abilities level onboarding content app)

# The include check of one folder as a step of its library's build: an include against the
# order fails the build, naming the include. It runs again when a file of the folder changes.
function(turretdeck_layer_check target folder)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.h"
         "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    set(_stamp "${CMAKE_BINARY_DIR}/layers/${folder}.checked")
    add_custom_command(
        OUTPUT "${_stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DSRC=${PROJECT_SOURCE_DIR}/src" "-DLAYERS=${TURRETDECK_LAYERS}"
                "-DFOLDERS=${folder}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
        COMMAND "${CMAKE_COMMAND}" -E touch "${_stamp}"
        DEPENDS ${_files} "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake" "${PROJECT_SOURCE_DIR}/cmake/TurretDeckLayers.cmake"
        COMMENT "Checking the includes of src/${folder} against the order of the folders"
        VERBATIM)
    add_custom_target(${target}_layer_check DEPENDS "${_stamp}")
    add_dependencies(${target} ${target}_layer_check)
endfunction()

# The include check as a test: fails naming each include that points up the order.
function(turretdeck_add_layer_check)
    add_test(NAME layer_order
             COMMAND "${CMAKE_COMMAND}" "-DSRC=${PROJECT_SOURCE_DIR}/src"
                     "-DLAYERS=${TURRETDECK_LAYERS}"
                     -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake")
    # The check itself, on a small tree (tests/layers/src) with one include pointing up and
    # one folder left out: it must name both, and neither of the includes that point down.
    add_test(NAME layer_order_names_the_edge
             COMMAND "${CMAKE_COMMAND}" "-DSRC=${PROJECT_SOURCE_DIR}/tests/layers/src" "-DLAYERS=core;ui"
                     -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake")
    set_tests_properties(layer_order_names_the_edge PROPERTIES
        PASS_REGULAR_EXPRESSION "2 faults in the order of the folders.*src/stray is not in the order.*src/core/Rules.h includes \"ui/Panel.h\": core may not use ui"
        FAIL_REGULAR_EXPRESSION "src/ui/|core/State.h\"")
endfunction()
