# The web player.
#
# In an emscripten build: src/app/Web*.cpp linked with the game into an ES module,
# game.mjs + game.wasm, that the page imports. The tuning files are packed into it, so the
# page needs nothing else from the server.
#
# In the native build: turretdeck_add_web_tests() registers the web player's tests with
# CTest; they use the nested wasm build's module (TurretDeckWasmSuites.cmake).

if(EMSCRIPTEN)
    file(GLOB _web_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/app/Web*.cpp")
    add_executable(turretdeck_web ${_web_sources})
    target_link_libraries(turretdeck_web PRIVATE app)
    turretdeck_warnings(turretdeck_web)
    set_target_properties(turretdeck_web PROPERTIES OUTPUT_NAME game SUFFIX ".mjs")
    file(GLOB _web_assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
    target_link_options(turretdeck_web PRIVATE
        -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createGame -sENVIRONMENT=web
        -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=HEAPU8,UTF8ToString
        "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/assets@/assets")
    set_property(TARGET turretdeck_web APPEND PROPERTY LINK_DEPENDS ${_web_assets})
endif()

function(turretdeck_add_web_tests)
    find_program(TURRETDECK_NODE_HOST NAMES node nodejs)
    if(NOT TURRETDECK_NODE_HOST)
        message(FATAL_ERROR "The web player's tests run under node: install the Debian package nodejs")
    endif()
    set(_e2e "${PROJECT_SOURCE_DIR}/tests/e2e")
    add_test(NAME web_server COMMAND "${TURRETDECK_NODE_HOST}" --test "${_e2e}/server.test.mjs")
    set_tests_properties(web_server PROPERTIES WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" TIMEOUT 60)
    # The page's own modules that need no browser. The snapshot decoder's test reads what
    # the engine writes: a native program builds a scene with every kind of record and prints
    # its snapshots beside what it built.
    add_executable(snapshot_scene "${PROJECT_SOURCE_DIR}/tests/web/SnapshotScene.cpp")
    target_link_libraries(snapshot_scene PRIVATE engine)
    turretdeck_warnings(snapshot_scene)
    file(GLOB _web_units CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/web/*.test.mjs")
    add_test(NAME web_units COMMAND "${TURRETDECK_NODE_HOST}" --test ${_web_units})
    set_tests_properties(web_units PROPERTIES WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" TIMEOUT 60
        ENVIRONMENT "TD_SNAPSHOT_SCENE=$<TARGET_FILE:snapshot_scene>")

    # The page assembled from the nested wasm build's module, then played in Chromium at a
    # phone's size with touch and at a desktop's with the mouse.
    set(_page "${CMAKE_BINARY_DIR}/web")
    add_test(NAME web_page COMMAND "${TURRETDECK_NODE_HOST}" "${PROJECT_SOURCE_DIR}/web/build.mjs"
             --wasm "${TURRETDECK_WASM_BINARY_DIR}" --out "${_page}")
    set_tests_properties(web_page PROPERTIES FIXTURES_SETUP web_page WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" TIMEOUT 120)
    # The longest tests of the run, started first (CTest runs higher costs first): on two
    # cores the rest of the run fits beside them.
    set(_cost_phone 1000)
    set(_cost_desktop 900)
    # The world from a stored veteran's profile: a level to its boss and end, and a lost run.
    add_test(NAME web_world COMMAND "${TURRETDECK_NODE_HOST}" --test "${_e2e}/world.test.mjs")
    set_tests_properties(web_world PROPERTIES
        COST 950
        FIXTURES_REQUIRED web_page
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        TIMEOUT 480
        ENVIRONMENT "TD_WEB_ROOT=${_page}")
    foreach(_profile phone desktop)
        add_test(NAME web_e2e_${_profile} COMMAND "${TURRETDECK_NODE_HOST}" --test "${_e2e}/play.test.mjs")
        set_tests_properties(web_e2e_${_profile} PROPERTIES
            COST ${_cost_${_profile}}
            FIXTURES_REQUIRED web_page
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            TIMEOUT 480
            ENVIRONMENT "TD_E2E_PROFILE=${_profile};TD_WEB_ROOT=${_page};TD_CLI=$<TARGET_FILE:turretdeck_cli>")
    endforeach()
    add_test(NAME web_e2e_storage COMMAND "${TURRETDECK_NODE_HOST}" --test "${_e2e}/storage.test.mjs")
    set_tests_properties(web_e2e_storage PROPERTIES
        COST 500
        FIXTURES_REQUIRED web_page
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        TIMEOUT 300
        ENVIRONMENT "TD_WEB_ROOT=${_page}")
endfunction()
