#pragma once
// What tells two builds of the command line apart: the GNU build ID the linker gives the
// program (a hash of what it linked), in hex. Parts of one balance sweep must come from one
// build; a build without one (the wasm test build) is "unknown".
#include <string>

const std::string& BuildIdentity();
