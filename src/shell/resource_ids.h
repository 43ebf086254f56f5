// Numbers of the shell's resources in the resource script, and the ids of
// the menu's commands and the dialogs' controls.
#pragma once

inline constexpr unsigned kClassNameString = 16;    // "ThermeonClass"
inline constexpr unsigned kWindowTitleString = 17;  // "Thermeon!"
inline constexpr unsigned kIniFileString = 19;      // "alarm.ini"
inline constexpr unsigned kMainMenu = 110;
inline constexpr unsigned kProgramIcon = 112;

// Dialog templates.
inline constexpr unsigned kConfigureDialog = 101;     // Temperature levels
inline constexpr unsigned kSettingsDialog = 103;      // Alarm settings
inline constexpr unsigned kAboutDialog = 114;         // About box
inline constexpr unsigned kCalibrateStep1 = 119;      // plug in
inline constexpr unsigned kCalibrateStep2 = 120;      // sensor back
inline constexpr unsigned kCalibrateDone = 121;       // completion
inline constexpr unsigned kIntroductionDialog = 125;  // welcome notice

// Menu commands (WM_COMMAND's wParam).
inline constexpr unsigned kCmdConfigure = 40004;      // Options > Configuration...
inline constexpr unsigned kCmdAlarmSettings = 40005;  // Options > Alarm Settings...
inline constexpr unsigned kCmdTurnOffAlarm = 40006;   // Options > Turn Off Alarm
inline constexpr unsigned kCmdHelpContents = 40007;   // Help > Contents
inline constexpr unsigned kCmdExit = 40009;           // File > Exit
inline constexpr unsigned kCmdAbout = 40010;          // Help > About Thermeon!...
inline constexpr unsigned kCmdCalibrate = 40013;      // Options > Calibrate...

// The buttons every dialog shares.
inline constexpr unsigned kOkButton = 1;
inline constexpr unsigned kCancelButton = 2;
inline constexpr unsigned kHelpButton = 3;

// Temperature levels dialog.
inline constexpr int kLevel2Edit = 1003;
inline constexpr int kLevel1Edit = 1004;
inline constexpr int kNormalEdit = 1006;

// Alarm settings dialog.
inline constexpr int kEnableRadio = 1005;
inline constexpr int kDisableRadio = 1007;
inline constexpr int kWaveCheck = 1008;
inline constexpr int kInterruptLevel1Check = 1009;
inline constexpr int kInterruptLevel2Check = 1010;
inline constexpr int kContinuousCheck = 1011;

// Help contexts of the help file.
inline constexpr unsigned kHelpLevels = 2;
inline constexpr unsigned kHelpCalibration = 3;
inline constexpr unsigned kHelpAlarmSettings = 4;
inline constexpr unsigned kHelpContents = 5;
