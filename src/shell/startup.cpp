// The window class and the making of the main window, in the order the
// monitor depends on: window first, then settings, then showing, then cues.
#include "platform/cues.h"
#include "platform/settings.h"
#include "res/resource_ids.h"
#include "shell/help_path.h"
#include "shell/instance.h"
#include "shell/sensor.h"
#include "shell/thermeon.h"

namespace {
// The main window: a fixed popup with caption, system menu and minimise box,
// sized so that its client area shows the panel's face.
constexpr DWORD kMainWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kMainWindowWidth = 194;
constexpr int kMainWindowHeight = 174;
constexpr int kNameBytes = 40;
}  // namespace

BOOL InitThermeon(HINSTANCE hInstance) {
  char szClassName[kNameBytes];
  if (LoadString(hInstance, IDS_CLASSNAME, szClassName, sizeof szClassName) == 0) return FALSE;
  WNDCLASS wc;
  wc.style = 0;
  wc.lpfnWndProc = WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIcon(hInstance, MAKEINTRESOURCE(IDI_THERMEON));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;  // the panel is the background
  wc.lpszMenuName = MAKEINTRESOURCE(IDR_MAINMENU);
  wc.lpszClassName = szClassName;
  return RegisterClass(&wc);
}

BOOL InitInstance(HINSTANCE hInstance, int cmdShow) {
  char szClassName[kNameBytes];
  char szWindowTitle[kNameBytes];
  if (LoadString(hInstance, IDS_CLASSNAME, szClassName, sizeof szClassName) == 0 ||
      LoadString(hInstance, IDS_TITLE, szWindowTitle, sizeof szWindowTitle) == 0 ||
      LoadString(hInstance, IDS_INIFILE, szIniFile, sizeof szIniFile) == 0) {
    return FALSE;
  }
  hInst = hInstance;
  const HWND hwnd =
      CreateWindow(szClassName, szWindowTitle, kMainWindowStyle, CW_USEDEFAULT, 0, kMainWindowWidth,
                   kMainWindowHeight, nullptr, nullptr, hInstance, nullptr);
  // Samples taken inside window creation used the start values; from here
  // on they use the user's.
  LoadSettings();
  // A new user's alarm works from the first start: the chip's own limits
  // until levels are saved.
  if (!LevelsInFile()) TakeLevelsFromSensor();
  if (hwnd == nullptr) return FALSE;
  ShowWindow(hwnd, cmdShow);
  UpdateWindow(hwnd);
  // Between the settings and here only showing and painting have run, so
  // no cue can have played before it was loaded.
  LoadCues(hInstance);
  MakeHelpPathName(szHelpFileName);
  return TRUE;
}
