# Compiler settings shared by every build: ccache, warnings, and the flags the wasm build
# needs so exceptions, files and memory behave as they do natively.

find_program(TURRETDECK_CCACHE ccache)
if(TURRETDECK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${TURRETDECK_CCACHE}")
endif()

# Warnings for our own targets only; third-party code built here (googletest) keeps its own.
function(turretdeck_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(EMSCRIPTEN)
        # Emscripten's libc++ only ships <experimental/coroutine>, which clang 14 flags as
        # deprecated on every coroutine; there is nothing else to use on this toolchain.
        target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
    endif()
endfunction()

# No fused multiply-adds natively either: x86-64's baseline has none, but a build for a newer
# processor (-march=native) would fuse, and a replay recorded elsewhere would drift.
if(NOT EMSCRIPTEN)
    add_compile_options(-ffp-contract=off)
endif()

if(EMSCRIPTEN)
    # Everything, googletest included, must agree on the exception model.
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)

    # Debian's emscripten (clang 14) crashes splitting a coroutine at -O2 and -O3 when
    # SimplifyCFG has hoisted the common start of two awaits in different branches
    # (`if (x) co_await A; else co_await B;`, or a switch of awaits) above the branch.
    # Without that hoisting every shape builds; tests/platform/RoutineTest.cpp keeps both.
    add_compile_options("SHELL:-mllvm -simplifycfg-hoist-common=false")

    # Speed. A call costs much more in a wasm engine than natively, and node's engine does
    # not inline one wasm function into another, so what the compiler leaves as a call
    # stays slow (docs/ARCHITECTURE.md, "Wasm speed", has the measurements):
    # - link-time optimisation inlines across files (a Ref read, a transform's getters, the
    #   engine's small accessors), as a unity group does within itself. It makes the links
    #   slow (game_tests: 20 s to 72 s), so the nested build of the test suites turns it off
    #   (TurretDeckWasmSuites.cmake); the browser's module and the benchmarks keep it.
    #   Only full LTO: Debian's emscripten ships no ThinLTO system libraries.
    # - emscripten's libc++ is built for size, without inlining, and a std::string's members
    #   (append, compare, push_back) come from it; without its extern templates they are
    #   made in our code, optimised as the rest.
    set(TURRETDECK_WASM_LTO "-flto" CACHE STRING "Link-time optimisation of optimised wasm builds: -flto, or empty for none")
    if(TURRETDECK_WASM_LTO)
        set(_optimised "$<NOT:$<CONFIG:Debug>>")
        add_compile_options("$<${_optimised}:${TURRETDECK_WASM_LTO}>")
        add_link_options("$<${_optimised}:${TURRETDECK_WASM_LTO}>")
    endif()
    # Own strings make every compile about a third slower: the nested test build turns them off too.
    option(TURRETDECK_WASM_OWN_STRINGS "Instantiate libc++'s templates in our code (no extern templates)" ON)
    if(TURRETDECK_WASM_OWN_STRINGS)
        add_compile_definitions(_LIBCPP_DISABLE_EXTERN_TEMPLATE)
    endif()
    # Floats as natively: clang would fuse a*b+c where it can fold it at build time (and
    # whole-program optimisation folds more), g++ on x86-64 never fuses; wasm has no fused
    # instruction to lose.
    add_compile_options(-ffp-contract=off)

    # emcc's JavaScript optimiser needs acorn at link time; Debian keeps it in its own
    # node module folder, so every link runs with that on NODE_PATH.
    set(TURRETDECK_NODE_MODULES "/usr/share/nodejs" CACHE PATH "Folder holding Debian's acorn module for emcc")
    set(_node_path "${TURRETDECK_NODE_MODULES}")
    if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
        string(APPEND _node_path ":$ENV{NODE_PATH}")
    endif()
    set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${_node_path}")

    find_program(TURRETDECK_NODE NAMES node nodejs REQUIRED)
endif()

# A program that runs under node against the real file system and environment, so that
# tests behave as natively (they write under TMPDIR).
function(turretdeck_node_program target)
    set(_env_js "${PROJECT_SOURCE_DIR}/cmake/NodeEnv.js")
    target_link_options(${target} PRIVATE
        -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 "SHELL:--pre-js ${_env_js}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_env_js}")
endfunction()
