// Implements RegisterClass and UnregisterClass.
#include "win16/user/window/window_class.h"

#include <strings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "win16/user/window/window.h"

namespace win16 {

namespace {

struct RegisteredClass {
  std::string name;
  std::string menu_name;
  WNDCLASS wc;  // string names point into the members above
};

std::vector<std::unique_ptr<RegisteredClass>>& Classes() {
  static std::vector<std::unique_ptr<RegisteredClass>> classes;
  return classes;
}

}  // namespace

const WNDCLASS* FindWindowClass(LPCSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;  // atoms are not supported
  for (const auto& c : Classes()) {
    if (strcasecmp(c->name.c_str(), name) == 0) return &c->wc;
  }
  return nullptr;
}

}  // namespace win16

BOOL RegisterClass(const WNDCLASS* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr) return FALSE;
  LPCSTR name = lpWndClass->lpszClassName;
  if (name == nullptr || IS_INTRESOURCE(name) || name[0] == '\0') return FALSE;
  if (win16::FindWindowClass(name) != nullptr) return FALSE;  // already registered
  auto c = std::make_unique<win16::RegisteredClass>();
  c->name = name;
  c->wc = *lpWndClass;
  c->wc.lpszClassName = c->name.c_str();
  // The caller's strings need not outlive the call; a menu number stays as it is.
  if (lpWndClass->lpszMenuName != nullptr && !IS_INTRESOURCE(lpWndClass->lpszMenuName)) {
    c->menu_name = lpWndClass->lpszMenuName;
    c->wc.lpszMenuName = c->menu_name.c_str();
  }
  win16::Classes().push_back(std::move(c));
  return TRUE;
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance) {
  // Classes are not kept per module here, so the instance picks nothing.
  const WNDCLASS* wc = win16::FindWindowClass(lpClassName);
  // As on the original platform, a class stays while windows of it exist.
  if (wc == nullptr || win16::AnyWindowOfClass(wc)) return FALSE;
  auto& classes = win16::Classes();
  classes.erase(
      std::find_if(classes.begin(), classes.end(), [wc](const auto& c) { return &c->wc == wc; }));
  return TRUE;
}
