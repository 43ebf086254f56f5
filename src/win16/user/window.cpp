// Implements CreateWindow, DestroyWindow, IsWindow, SendMessage and
// DefWindowProc.
#include "win16/user/window.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdint>
#include <unordered_map>

#include "win16/user/application.h"
#include "win16/user/posted_queue.h"
#include "win16/user/timers.h"
#include "win16/user/window_class.h"

namespace win16 {

namespace {

std::unordered_map<HWND, std::shared_ptr<Window>>& Windows() {
  static std::unordered_map<HWND, std::shared_ptr<Window>> windows;
  return windows;
}

// Handles are never reused, so a stale one stays invalid for good.
HWND NewHandle() {
  static std::uintptr_t next = 0x1000;
  next += 4;
  return reinterpret_cast<HWND>(next);
}

int dispatch_depth = 0;

bool OnGuiThread() {
  auto* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

std::shared_ptr<Window> LookUpWindow(HWND hwnd) {
  auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : it->second;
}

int DispatchDepth() { return dispatch_depth; }

LRESULT CallWindowProcedure(const std::shared_ptr<Window>& window, UINT msg, WPARAM wParam,
                            LPARAM lParam) {
  ++dispatch_depth;
  LRESULT result = window->proc(window->handle, msg, wParam, lParam);
  --dispatch_depth;
  return result;
}

}  // namespace win16

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  win16::EnsureApplication();
  const WNDCLASS* wc = win16::FindWindowClass(lpClassName);
  if (wc == nullptr) return nullptr;
  auto window = std::make_shared<win16::Window>();
  window->handle = win16::NewHandle();
  window->window_class = wc;
  window->proc = wc->lpfnWndProc;
  window->style = dwStyle;
  window->title = lpWindowName != nullptr ? lpWindowName : "";
  window->outer = {x, y, nWidth, nHeight};
  window->instance = hInstance;
  win16::Windows().emplace(window->handle, window);
  win16::PostedQueue::Instance().AddWindow(window->handle);

  // The creation data pointer does not fit the 32-bit lParam; nothing here
  // reads it, so WM_CREATE carries 0.
  if (win16::CallWindowProcedure(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window->handle);
    return nullptr;
  }
  // The window may have destroyed itself while it was being created.
  return IsWindow(window->handle) ? window->handle : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  auto window = win16::LookUpWindow(hwnd);
  if (window == nullptr || window->destroying) return FALSE;
  window->destroying = true;
  win16::KillWindowTimers(hwnd);
  win16::CallWindowProcedure(window, WM_DESTROY, 0, 0);
  win16::PostedQueue::Instance().RemoveWindow(hwnd);
  win16::Windows().erase(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return win16::LookUpWindow(hwnd) != nullptr ? TRUE : FALSE; }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The program has one thread; a send from anywhere else would have to wait
  // for the GUI thread, which nothing here needs.
  if (!win16::OnGuiThread()) return 0;
  auto window = win16::LookUpWindow(hwnd);
  if (window == nullptr) return 0;
  return win16::CallWindowProcedure(window, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0u) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      // WM_ERASEBKGND: no class here has a background brush, so there is
      // nothing to erase with and the background counts as not erased.
      return 0;
  }
}
