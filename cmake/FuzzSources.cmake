# The sources a fuzz target (fuzz/<Name>Fuzz.cpp) is linked from, besides itself: the paths on
# its "// sources:" comment line and on the comment lines right after it that hold only paths
# (a formatter may wrap a long list). One reading, for both of its builds: `./turretdeck fuzz`
# (clang, libFuzzer) and the test run's seed check (cmake/TurretDeckFuzz.cmake).
#
#   include(FuzzSources) + turretdeck_fuzz_sources(<target file> <out var>)
#   cmake -DFUZZ_TARGET=<target file> -P cmake/FuzzSources.cmake   prints them, one a line

function(turretdeck_fuzz_sources target out_var)
    file(STRINGS "${target}" _lines)
    set(_sources "")
    set(_in_list OFF)
    foreach(_line IN LISTS _lines)
        if(_line MATCHES "^// sources:(.*)$")
            set(_in_list ON)
            set(_paths "${CMAKE_MATCH_1}")
        elseif(_in_list AND _line MATCHES "^//(( +[^ ]+\\.cpp)+) *$")
            set(_paths "${CMAKE_MATCH_1}")
        elseif(_in_list)
            break()
        else()
            continue()
        endif()
        string(STRIP "${_paths}" _paths)
        string(REGEX REPLACE " +" ";" _paths "${_paths}")
        list(APPEND _sources ${_paths})
    endforeach()
    if(NOT _sources)
        message(FATAL_ERROR "${target} names no sources (a \"// sources: src/...cpp ...\" line)")
    endif()
    set(${out_var} "${_sources}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FUZZ_TARGET)
    turretdeck_fuzz_sources("${FUZZ_TARGET}" _sources)
    list(JOIN _sources "\n" _text)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${_text}")
endif()
