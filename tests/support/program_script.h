// The program's resource script, res/thermeon.rc, as the resource compiler
// reads it (its own reader, on the files beside the script): what the
// script says, for tests that hold the compiled tables, or what the program
// shows, against it.
#pragma once

#include <cstdint>
#include <string>

#include "script.h"

namespace program_script {

// The script, read once. A script that cannot be read throws, as does one
// the compiler refuses (its rc::ScriptError; the build would have stopped
// at it first).
const rc::Script& Script();

// The resource of `type` (win16::kType...) numbered `number`, or named
// `name`; nullptr when the script has none.
const rc::Resource* Find(uint16_t type, uint16_t number);
const rc::Resource* Find(uint16_t type, const std::string& name);

}  // namespace program_script
