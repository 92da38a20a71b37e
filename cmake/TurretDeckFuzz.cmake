# The fuzz targets (fuzz/<Name>Fuzz.cpp) in the native test build: each linked from the sources
# its comment lists (cmake/FuzzSources.cmake, as `./turretdeck fuzz` links it) with
# fuzz/SeedMain.cpp in place of libFuzzer, under this build's sanitizers, and one CTest test,
# fuzz_seeds, that runs each over its seed corpus (fuzz/corpus/<Name>/) and over the shipped
# tuning file of each seed's name. A listed source is compiled once for all targets.

include(FuzzSources)

function(turretdeck_add_fuzz_seeds)
    file(GLOB _targets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/*Fuzz.cpp")
    if(NOT _targets)
        return()
    endif()
    list(SORT _targets)
    set(_runs "")
    foreach(_target IN LISTS _targets)
        get_filename_component(_name "${_target}" NAME_WE)
        turretdeck_fuzz_sources("${_target}" _sources)
        set(_objects "")
        foreach(_source IN LISTS _sources)
            if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${_source}")
                message(FATAL_ERROR "fuzz/${_name}.cpp lists ${_source}, which does not exist")
            endif()
            string(MAKE_C_IDENTIFIER "fuzz_src_${_source}" _object)
            if(NOT TARGET ${_object})
                # Compiled through a file that includes it: the unity build marks the game's
                # .cpp files as headers for every other target of this folder.
                set(_unit "${CMAKE_BINARY_DIR}/fuzz-sources/${_object}.cpp")
                file(RELATIVE_PATH _rel "${CMAKE_BINARY_DIR}/fuzz-sources" "${PROJECT_SOURCE_DIR}/${_source}")
                file(CONFIGURE OUTPUT "${_unit}" CONTENT "// Generated (cmake/TurretDeckFuzz.cmake).\n#include \"${_rel}\"\n" @ONLY)
                add_library(${_object} OBJECT "${_unit}")
                target_include_directories(${_object} PRIVATE "${PROJECT_SOURCE_DIR}/src")
                target_link_libraries(${_object} PRIVATE turretdeck_sysdeps)
            endif()
            list(APPEND _objects "$<TARGET_OBJECTS:${_object}>")
        endforeach()
        set(_exe fuzz_seeds_${_name})
        add_executable(${_exe} "${_target}" "${PROJECT_SOURCE_DIR}/fuzz/SeedMain.cpp" ${_objects})
        target_include_directories(${_exe} PRIVATE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${_exe} PRIVATE turretdeck_sysdeps)
        turretdeck_warnings(${_exe})
        set_property(GLOBAL APPEND PROPERTY TURRETDECK_BUILD_CHECKS ${_exe})

        set(_seeds "")
        if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/fuzz/corpus/${_name}")
            list(APPEND _seeds "${PROJECT_SOURCE_DIR}/fuzz/corpus/${_name}")
            file(GLOB _corpus CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/corpus/${_name}/*")
            foreach(_seed IN LISTS _corpus)
                get_filename_component(_file "${_seed}" NAME)
                if(EXISTS "${PROJECT_SOURCE_DIR}/assets/${_file}")
                    list(APPEND _seeds "${PROJECT_SOURCE_DIR}/assets/${_file}")
                endif()
            endforeach()
        endif()
        list(JOIN _seeds "|" _seeds)
        list(APPEND _runs "$<TARGET_FILE:${_exe}>|${_seeds}")
    endforeach()
    add_test(NAME fuzz_seeds
             COMMAND "${CMAKE_COMMAND}" "-DRUNS=${_runs}" -P "${PROJECT_SOURCE_DIR}/cmake/RunFuzzSeeds.cmake")
    set_tests_properties(fuzz_seeds PROPERTIES
        TIMEOUT 300
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
