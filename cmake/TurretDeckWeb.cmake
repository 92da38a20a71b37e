# The game as the web page's module (emscripten builds only): src/app/Web*.cpp linked with
# the game into an ES module, game.mjs + game.wasm, that the page imports. The tuning files
# are packed into it, so the page needs nothing else from the server.
if(NOT EMSCRIPTEN)
    return()
endif()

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
