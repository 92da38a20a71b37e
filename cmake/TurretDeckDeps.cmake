# Third-party libraries, all from Debian packages.
#
# Natively they come through their installed CMake packages. The wasm build must not see the
# host's /usr/include (its libc and C++ headers would shadow emscripten's), so the
# header-only libraries reach it through a build-tree folder that holds only symlinks to them.

add_library(turretdeck_sysdeps INTERFACE)

if(EMSCRIPTEN)
    set(_sysdeps_include "${CMAKE_BINARY_DIR}/sysdeps/include")
    file(MAKE_DIRECTORY "${_sysdeps_include}")
    # name in the include path | a header that proves it is installed | Debian package
    foreach(_dep "nlohmann|json.hpp|nlohmann-json3-dev" "glm|glm.hpp|libglm-dev")
        string(REPLACE "|" ";" _dep "${_dep}")
        list(GET _dep 0 _name)
        list(GET _dep 1 _probe)
        list(GET _dep 2 _package)
        set(_host_dir "/usr/include/${_name}")
        if(NOT EXISTS "${_host_dir}/${_probe}")
            message(FATAL_ERROR "${_host_dir}/${_probe} not found: install the Debian package ${_package}")
        endif()
        file(CREATE_LINK "${_host_dir}" "${_sysdeps_include}/${_name}" SYMBOLIC)
    endforeach()
    target_include_directories(turretdeck_sysdeps SYSTEM INTERFACE "${_sysdeps_include}")
else()
    find_package(nlohmann_json 3 REQUIRED CONFIG)
    find_package(glm REQUIRED CONFIG)
    find_package(Threads REQUIRED)
    target_link_libraries(turretdeck_sysdeps INTERFACE nlohmann_json::nlohmann_json glm::glm Threads::Threads)
endif()

if(TURRETDECK_TESTS)
    if(EMSCRIPTEN)
        # Debian's googletest package ships its sources; build them with the wasm toolchain.
        set(TURRETDECK_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "googletest sources for the wasm build")
        if(NOT EXISTS "${TURRETDECK_GOOGLETEST_SOURCE}/CMakeLists.txt")
            message(FATAL_ERROR "${TURRETDECK_GOOGLETEST_SOURCE} has no googletest sources: install the Debian package googletest")
        endif()
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
        set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
        add_subdirectory("${TURRETDECK_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
        # Newer googletest defines these aliases itself.
        foreach(_lib gtest gtest_main gmock)
            if(NOT TARGET GTest::${_lib})
                add_library(GTest::${_lib} ALIAS ${_lib})
            endif()
        endforeach()
    else()
        find_package(GTest REQUIRED CONFIG)
    endif()
endif()

if(TURRETDECK_BENCH AND NOT EMSCRIPTEN)
    find_package(benchmark REQUIRED CONFIG)
endif()
