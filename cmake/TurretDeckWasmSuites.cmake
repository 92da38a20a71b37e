# The native build also builds the test suites with emscripten, as a nested build in
# <build>/wasm, and runs them under node as tests of its own CTest run. One `ctest` then
# covers both, and a wasm build that breaks fails the native build instead of being skipped.

include(ExternalProject)

set(TURRETDECK_EMSCRIPTEN_TOOLCHAIN "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake"
    CACHE FILEPATH "Emscripten's CMake toolchain file (Debian's emscripten package)")

find_program(TURRETDECK_EMXX em++)
if(NOT TURRETDECK_EMXX OR NOT EXISTS "${TURRETDECK_EMSCRIPTEN_TOOLCHAIN}")
    message(FATAL_ERROR
        "The wasm test suites need emscripten (em++ and ${TURRETDECK_EMSCRIPTEN_TOOLCHAIN}).\n"
        "Install the Debian packages emscripten and node-acorn (./turretdeck test does), "
        "or configure with -DTURRETDECK_WASM_TESTS=OFF to build the native suites alone.")
endif()
find_program(TURRETDECK_NODE NAMES node nodejs)
if(NOT TURRETDECK_NODE)
    message(FATAL_ERROR "The wasm test suites run under node: install the Debian package nodejs")
endif()

set(TURRETDECK_WASM_BINARY_DIR "${CMAKE_BINARY_DIR}/wasm")
# The same suites the nested build defines (it globs the same folders).
get_property(_suites GLOBAL PROPERTY TURRETDECK_SUITES)
set(_native_targets ${_suites})
if(TARGET turretdeck_cli)
    list(APPEND _native_targets turretdeck_cli)
endif()
# What the native build compiles only to check it (the benchmarks, the fuzz targets' seed runs).
get_property(_checks GLOBAL PROPERTY TURRETDECK_BUILD_CHECKS)
list(APPEND _native_targets ${_checks})
set(TURRETDECK_WASM_BUILD_TYPE "Release" CACHE STRING "Build type of the nested wasm build")

ExternalProject_Add(wasm_suites
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${TURRETDECK_WASM_BINARY_DIR}"
    CMAKE_CACHE_ARGS
        "-DCMAKE_TOOLCHAIN_FILE:FILEPATH=${TURRETDECK_EMSCRIPTEN_TOOLCHAIN}"
        "-DCMAKE_BUILD_TYPE:STRING=${TURRETDECK_WASM_BUILD_TYPE}"
        # Optimised as the `wasm` preset (the browser's build) is, so that every test run
        # also checks that the optimised build of every source compiles and behaves: Debian's
        # emscripten has crashed on optimised coroutines before. It costs about a third more
        # build time than -O0 (measured: 330 s against 260 s of CPU for both suites), which
        # keeps `./turretdeck test` within ten minutes on two cores.
        "-DCMAKE_CXX_FLAGS_RELEASE:STRING=-O2 -DNDEBUG"
        # Without link-time optimisation and libc++'s templates made here, which together
        # cost about two minutes more on two cores (measured: suites 133 s, 175 s with our
        # own strings, 193 s with both); `ctest --preset wasm` runs the suites as the
        # browser's module is built.
        "-DTURRETDECK_WASM_LTO:STRING="
        -DTURRETDECK_WASM_OWN_STRINGS:BOOL=OFF
        -DTURRETDECK_TESTS:BOOL=ON
        -DTURRETDECK_BENCH:BOOL=OFF
    # The nested build tracks its own sources; always let it decide what is out of date.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    # Its build shows its own progress as it goes (the console pool), with the job count that
    # CMAKE_BUILD_PARALLEL_LEVEL gives `cmake --build` (./turretdeck sets it from
    # TURRETDECK_JOBS); it starts once the native build is done, so the two never run at once
    # and the count holds for the whole build.
    USES_TERMINAL_BUILD ON
    DEPENDS ${_native_targets}
    # Its configure step is quiet unless it fails; then CMake prints the step's log.
    LOG_CONFIGURE ON
    LOG_OUTPUT_ON_FAILURE ON)

foreach(_suite IN LISTS _suites)
    turretdeck_add_test(${_suite}_wasm "${TURRETDECK_WASM_BINARY_DIR}/${_suite}.js")
endforeach()
