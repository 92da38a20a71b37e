# Run by CTest before the suites: give every test program an empty scratch folder, so no
# run sees files an earlier run left behind. Usage: cmake -DROOT=dir -DDIRS=a;b -P ResetScratch.cmake
if(NOT ROOT OR NOT DIRS)
    message(FATAL_ERROR "ResetScratch.cmake needs ROOT and DIRS")
endif()
file(REMOVE_RECURSE "${ROOT}")
foreach(_dir IN LISTS DIRS)
    file(MAKE_DIRECTORY "${_dir}")
endforeach()
