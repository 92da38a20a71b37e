# How the source folders become targets. Folders are globbed (CONFIGURE_DEPENDS, so a new
# file re-runs the configure step on the next build) and may still be empty.

# Sorted list of the .cpp files directly inside the given folders (relative to the source root).
function(turretdeck_glob out_var)
    set(_files "")
    foreach(_dir IN LISTS ARGN)
        file(GLOB _found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${_dir}/*.cpp")
        list(APPEND _files ${_found})
    endforeach()
    list(SORT _files)
    set(${out_var} "${_files}" PARENT_SCOPE)
endfunction()

# Unity builds: a target's .cpp files are compiled a few at a time, each group as one
# translation unit, which parses the shared headers (the engine's, the standard library's,
# gtest's, json's) once per group instead of once per file. Groups never cross a folder and
# follow the sorted file names, so a new file can only change the groups of its own folder.
# Files of one group share their file-scope names: two helpers of the same name in anonymous
# namespaces (or static) of one folder clash. Give them distinct names, share them through a
# header, or, where that cannot be, list the file as
#   set_source_files_properties(f.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# with a comment saying why. -DTURRETDECK_UNITY=OFF builds file by file.
option(TURRETDECK_UNITY "Compile each target's sources a few files at a time (unity build)" ON)
set(TURRETDECK_UNITY_BATCH 8 CACHE STRING "Most .cpp files in one unity translation unit")

function(turretdeck_unity target)
    if(NOT TURRETDECK_UNITY)
        return()
    endif()
    get_target_property(_sources ${target} SOURCES)
    set(_group_of_dir "")
    set(_counts "")
    foreach(_src IN LISTS _sources)
        if(NOT _src MATCHES "\\.cpp$")
            continue()
        endif()
        get_source_file_property(_skip "${_src}" SKIP_UNITY_BUILD_INCLUSION)
        if(_skip)
            continue()
        endif()
        get_filename_component(_dir "${_src}" DIRECTORY)
        file(RELATIVE_PATH _dir "${PROJECT_SOURCE_DIR}" "${_dir}")
        string(MAKE_C_IDENTIFIER "${_dir}" _dir_id)
        if(NOT DEFINED _n_${_dir_id})
            set(_n_${_dir_id} 0)
        endif()
        math(EXPR _batch "${_n_${_dir_id}} / ${TURRETDECK_UNITY_BATCH}")
        math(EXPR _n_${_dir_id} "${_n_${_dir_id}} + 1")
        set_property(SOURCE "${_src}" TARGET_DIRECTORY ${target}
                     PROPERTY UNITY_GROUP "${_dir_id}_${_batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# A static library that exists even while its folders hold only headers, so that whatever
# links it keeps building unchanged once the first source file lands.
function(turretdeck_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK")
    set(_sources ${ARG_SOURCES})
    if(NOT _sources)
        set(_placeholder "${CMAKE_BINARY_DIR}/generated/${name}_placeholder.cpp")
        file(CONFIGURE OUTPUT "${_placeholder}"
             CONTENT "// Generated: the ${name} library has no source files yet.\n")
        set(_sources "${_placeholder}")
    endif()
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    turretdeck_warnings(${name})
    turretdeck_unity(${name})
endfunction()

set(TURRETDECK_TEST_TIMEOUT 600 CACHE STRING "Seconds one test program may run before CTest stops it")

# Registers a test program with CTest. Natively the program runs as it is; a wasm build
# runs its .js under node, and the test's name carries "_wasm" so both suites can share one
# CTest run. The native and wasm runs of a suite go at the same time, so each test program
# gets a scratch folder of its own as TMPDIR (and as the per-user data folder), which keeps
# their files apart and out of the real home folder.
function(turretdeck_add_test name program)
    if(program MATCHES "\\.js$" OR EMSCRIPTEN)
        # The program sees a terminal through node, so gtest would colour the logs CTest keeps.
        add_test(NAME ${name} COMMAND "${TURRETDECK_NODE}" --no-experimental-fetch "${program}" --gtest_color=no)
    else()
        add_test(NAME ${name} COMMAND "${program}")
    endif()
    set(_scratch "${CMAKE_BINARY_DIR}/test-scratch/${name}")
    set_property(GLOBAL APPEND PROPERTY TURRETDECK_SCRATCH_DIRS "${_scratch}/tmp" "${_scratch}/data")
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED test_scratch
        TIMEOUT ${TURRETDECK_TEST_TIMEOUT}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        ENVIRONMENT "TMPDIR=${_scratch}/tmp;XDG_DATA_HOME=${_scratch}/data;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# A GoogleTest executable built from the given sources; nothing is defined when there are none.
function(turretdeck_test_suite name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK")
    if(NOT ARG_SOURCES)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY TURRETDECK_SUITES ${name})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main)
    # Helpers shared by the suites live in tests/support/.
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    # Tests find assets/ and fixtures from the source root, in both builds.
    target_compile_definitions(${name} PRIVATE TURRETDECK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    turretdeck_warnings(${name})
    turretdeck_unity(${name})
    if(EMSCRIPTEN)
        turretdeck_node_program(${name})
        turretdeck_add_test(${name}_wasm "$<TARGET_FILE:${name}>")
    else()
        turretdeck_add_test(${name} "$<TARGET_FILE:${name}>")
    endif()
endfunction()

# The CTest fixture that empties the scratch folders of every test registered above; call it
# once, after the last test.
function(turretdeck_add_scratch_reset)
    get_property(_dirs GLOBAL PROPERTY TURRETDECK_SCRATCH_DIRS)
    if(NOT _dirs)
        return()
    endif()
    add_test(NAME test_scratch
             COMMAND "${CMAKE_COMMAND}" "-DROOT=${CMAKE_BINARY_DIR}/test-scratch" "-DDIRS=${_dirs}"
                     -P "${PROJECT_SOURCE_DIR}/cmake/ResetScratch.cmake")
    set_tests_properties(test_scratch PROPERTIES FIXTURES_SETUP test_scratch)
endfunction()
