// Numbers of the shell's resources in the resource script.
#pragma once

inline constexpr unsigned kClassNameString = 16;    // "ThermeonClass"
inline constexpr unsigned kWindowTitleString = 17;  // "Thermeon!"
inline constexpr unsigned kIniFileString = 19;      // "alarm.ini"
inline constexpr unsigned kMainMenu = 110;
inline constexpr unsigned kProgramIcon = 112;
