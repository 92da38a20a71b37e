// Linked into the wasm programs that run under node: emscripten gives a program a fixed,
// made-up environment, so copy node's into it. The suites then see TMPDIR, HOME and the
// game's own settings exactly as their native builds do.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    if (typeof ENV === 'undefined' || typeof process === 'undefined') return;
    for (var name in process.env) ENV[name] = process.env[name];
});
