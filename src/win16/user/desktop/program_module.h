// How the monitor's executable and the program meet: the executable links
// the C library alone and loads the program, with Qt and everything else it
// needs, from a module beside itself (entry_point.cpp); the module's entry
// is the stand-in's start-up (program_start.cpp). Internal to USER.
#pragma once

namespace win16 {

// The module's file, looked for beside the running executable only.
inline constexpr char kProgramModule[] = "thermeon-program.so";
inline constexpr char kProgramEntry[] = "Win16Start";

}  // namespace win16

// Catches the signals that end the program, connects to the desktop, finds
// out whether another copy runs, registers the program's compiled resources
// and calls WinMain, whose result it returns.
extern "C" int Win16Start(int argc, char** argv);
