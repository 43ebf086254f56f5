// Implements screen_reader.h on the window's client area.
#include "win16/user/screen_reader.h"

#include "win16/hot.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

// Gives null for a handle with no live window, so the three setters below then do nothing; a
// window still handling WM_DESTROY is found, as its record goes only afterwards.
WIN16_HOT ClientAccessibility* AccessibilityOf(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr || window->client == nullptr) return nullptr;
  return &window->client->accessibility();
}

}  // namespace

WIN16_HOT void SetAccessibleName(HWND hwnd, const char* words) {
  // A null pointer becomes an empty name, so SetName never receives null.
  if (words == nullptr) words = "";
  if (ClientAccessibility* client = AccessibilityOf(hwnd)) client->SetName(words);
}

void SetAccessibleDescription(HWND hwnd, const char* words) {
  if (ClientAccessibility* client = AccessibilityOf(hwnd))
    client->SetDescription(words ? words : "");
}

void AnnounceAlert(HWND hwnd, const char* summary, const char* body) {
  ClientAccessibility* client = AccessibilityOf(hwnd);
  if (client == nullptr) return;
  // Each text is replaced on its own: a null summary with body "x" is announced as "" and "x".
  client->Announce(summary != nullptr ? summary : "", body != nullptr ? body : "");
}

}  // namespace win16
