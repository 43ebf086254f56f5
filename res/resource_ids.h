// The numbers of the program's resources, of its menu's commands and of its
// dialogs' controls, written here alone: thermeon.rc includes this file, and
// so do the program and its tests. Only "#define NAME number" lines, which
// both the C++ compiler and the resource compiler (tools/rc) read. OK and
// Cancel are the dialog manager's IDOK and IDCANCEL.
#pragma once

// Strings.
#define IDS_CLASSNAME 16  // "ThermeonClass"
#define IDS_TITLE 17      // "Thermeon!"
#define IDS_INIFILE 19    // "alarm.ini"

// The main window's menu and icon.
#define IDR_MAINMENU 110
#define IDI_THERMEON 112

// The readout's glyphs: the digits 0 to 9, and the star for a digit out of
// range. The panels and the cues are named resources ("ControlPanel",
// "ControlPanelCelsius", "SOUND1" to "SOUND4").
#define IDB_DIGIT0 115
#define IDB_DIGIT1 102
#define IDB_DIGIT2 104
#define IDB_DIGIT3 105
#define IDB_DIGIT4 106
#define IDB_DIGIT5 107
#define IDB_DIGIT6 108
#define IDB_DIGIT7 109
#define IDB_DIGIT8 111
#define IDB_DIGIT9 113
#define IDB_STAR 117

// Dialog templates.
#define IDD_CONFIGURE 101        // Temperature levels
#define IDD_ALARMSETTINGS 103    // Alarm settings
#define IDD_ABOUT 114            // About box
#define IDD_CALIBRATE_STEP1 119  // calibration: the plug goes in
#define IDD_CALIBRATE_STEP2 120  // calibration: the sensor goes back
#define IDD_CALIBRATE_DONE 121   // calibration: done
#define IDD_INTRODUCTION 125     // welcome notice

// Menu commands (WM_COMMAND's wParam).
#define IDM_CONFIGURE 40004      // Options > Configuration...
#define IDM_ALARMSETTINGS 40005  // Options > Alarm Settings...
#define IDM_TURNOFFALARM 40006   // Options > Turn Off Alarm
#define IDM_HELPCONTENTS 40007   // Help > Contents
#define IDM_EXIT 40009           // File > Exit
#define IDM_ABOUT 40010          // Help > About Thermeon!...
#define IDM_CALIBRATE 40013      // Options > Calibrate...
#define IDM_STARTATLOGIN 40014   // Options > Start at Login
#define IDM_CELSIUS 40015        // Options > Degrees Celsius, checked while it is on

// The Help button of the dialogs that have one.
#define IDHELP 3

// Temperature levels dialog.
#define IDC_LEVEL2 1003
#define IDC_LEVEL1 1004
#define IDC_NORMAL 1006

// Alarm settings dialog. Enable and Disable are one radio group, checked by
// their range: no other control of the dialog may have an id between them.
#define IDC_ENABLE 1005
#define IDC_DISABLE 1007
#define IDC_WAVE 1008
#define IDC_INTLEVEL1 1009
#define IDC_INTLEVEL2 1010
#define IDC_CONTINUOUS 1011
