# What the README's balance table depends on, as one hash: the path and contents of every file
# under src/ and assets/ (the game, the bots and the tuning files).
#   cmake -DROOT=<source folder> -P BalanceInputs.cmake             prints the hash
#   cmake -DROOT=... -DREADME=<README.md> -P BalanceInputs.cmake    compares it with the hash
#       the table was measured with, and says so when they differ; that is news, not a fault
#       (gameplay changes all the time), so the test run marks the test skipped, never failed.
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/src/*" "${ROOT}/assets/*")
list(SORT _files)
set(_all "")
foreach(_file IN LISTS _files)
    file(SHA256 "${ROOT}/${_file}" _hash)
    string(APPEND _all "${_file} ${_hash}\n")
endforeach()
string(SHA256 _inputs "${_all}")

if(NOT DEFINED README)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${_inputs}")
    return()
endif()

file(STRINGS "${README}" _line REGEX "^<!-- balance inputs: [0-9a-f]+ ")
file(STRINGS "${README}" _commit REGEX "^Measured at commit `[0-9a-f]+`")
string(REGEX REPLACE "^Measured at commit `([0-9a-f]+)`.*" "\\1" _commit "${_commit}")
string(REGEX REPLACE "^<!-- balance inputs: ([0-9a-f]+) .*" "\\1" _measured "${_line}")
if(_measured STREQUAL _inputs)
    message(STATUS "The README's balance table is current: measured with these src/ and assets/")
    return()
endif()
if(_measured STREQUAL "")
    set(_why "it names no hash of what it was measured with")
else()
    set(_why "src/ or assets/ changed since it was measured")
    if(NOT _commit STREQUAL "")
        string(APPEND _why " at commit ${_commit}")
    endif()
endif()
message(STATUS "warning: the README's balance table is stale: ${_why}; "
               "./turretdeck balance --readme measures it again (--jobs N shares the runs out)")
