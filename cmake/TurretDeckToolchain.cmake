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

if(EMSCRIPTEN)
    # Everything, googletest included, must agree on the exception model.
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)

    # Debian's emscripten (clang 14) crashes splitting a coroutine at -O2 and -O3 when
    # SimplifyCFG has hoisted the common start of two awaits in different branches
    # (`if (x) co_await A; else co_await B;`, or a switch of awaits) above the branch.
    # Without that hoisting every shape builds; tests/platform/RoutineTest.cpp keeps both.
    add_compile_options("SHELL:-mllvm -simplifycfg-hoist-common=false")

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
