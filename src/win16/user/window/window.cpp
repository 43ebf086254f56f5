// Implements CreateWindow, DestroyWindow, IsWindow, SendMessage and
// DefWindowProc, and the window records behind the handles.
#include "win16/user/window/window.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPalette>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "win16/application.h"
#include "win16/gdi/window_surface.h"
#include "win16/hot.h"
#include "win16/user/window/class_menu.h"
#include "win16/user/window/icons.h"
#include "win16/user/window/posted_queue.h"
#include "win16/user/window/screen_update.h"
#include "win16/user/window/timers.h"
#include "win16/user/window/vanished_windows.h"
#include "win16/user/window/window_class.h"
#include "win16/user/window/window_metrics.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

// Never destroyed, like the Qt application the records' widgets belong to.
WIN16_HOT std::unordered_map<HWND, std::shared_ptr<Window>>& Windows() {
  static auto* windows = new std::unordered_map<HWND, std::shared_ptr<Window>>;
  return *windows;
}

// Handles are never reused, so a stale one stays invalid for good.
HWND NewHandle() {
  static std::uintptr_t next = 0x1000;
  next += 4;
  return reinterpret_cast<HWND>(next);
}

int dispatch_depth = 0;

void MakeWidgets(Window& window, const RECT& asked, bool has_menu) {
  const ClientSize client =
      ClientSizeFor(window.style, has_menu, asked.right - asked.left, asked.bottom - asked.top);
  window.frame = new FrameWidget(window.handle, window.style);
  window.client = new ClientWidget(window.handle, client.width, client.height, window.frame);
  window.frame->setCentralWidget(window.client);
  if (has_menu) AttachClassMenu(window);
  window.frame->layout()->activate();  // fixes the frame's size now, not at the first show
  window.frame->setWindowTitle(QString::fromUtf8(window.title.c_str()));
  if (window.window_class->hIcon != nullptr) {
    window.frame->setWindowIcon(IconOf(window.window_class->hIcon));
  }
  if (window.window_class->hCursor != nullptr) {
    window.client->setCursor(window.window_class->hCursor->shape);
  }
  // Where CW_USEDEFAULT asks for no position, the desktop places the window.
  if (asked.left != CW_USEDEFAULT) window.frame->move(asked.left, asked.top);
  // Until the window paints itself the surface shows the desktop's face colour.
  window.surface.image = QImage(client.width, client.height, QImage::Format_RGB32);
  window.surface.image.fill(window.frame->palette().color(QPalette::Window));
  // Another program destroyed the window on the desktop: the record goes
  // too, through WM_DESTROY, so the program ends as if the window had been
  // closed, instead of running on with nothing to show.
  const HWND hwnd = window.handle;
  OnWindowVanished(window.frame, [hwnd] { DestroyWindow(hwnd); });
}

}  // namespace

WIN16_HOT std::shared_ptr<Window> LookUpWindow(HWND hwnd) {
  auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : it->second;
}

bool AnyWindowOfClass(const WNDCLASS* wc) {
  return std::any_of(Windows().begin(), Windows().end(),
                     [wc](const auto& entry) { return entry.second->window_class == wc; });
}

WIN16_HOT Window* LiveWindow(HWND hwnd) {
  auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : it->second.get();
}

Window* WindowOfFrame(const void* frame) {
  for (auto& [hwnd, window] : Windows()) {
    if (window->frame == frame) return window.get();
  }
  return nullptr;
}

HWND OldestWindow() {
  HWND oldest = nullptr;
  for (const auto& [hwnd, window] : Windows()) {
    // Handles only grow, so the smallest is the oldest.
    if (window->destroying) continue;
    if (oldest == nullptr || std::less<HWND>()(hwnd, oldest)) oldest = hwnd;
  }
  return oldest;
}

WIN16_HOT int DispatchDepth() { return dispatch_depth; }

WIN16_HOT LRESULT CallWindowProcedure(const std::shared_ptr<Window>& window, UINT msg,
                                      WPARAM wParam, LPARAM lParam) {
  ++dispatch_depth;
  LRESULT result = window->proc(window->handle, msg, wParam, lParam);
  --dispatch_depth;
  return result;
}

namespace {

// Hands every window's changed rectangle to `show` and forgets it.
template <typename Show>
WIN16_HOT void ShowEachChangedSurface(Show show) {
  if (!TakeAnySurfaceChanged()) return;
  for (auto& [hwnd, window] : Windows()) {
    QRect& changed = window->surface.changed;
    if (changed.isEmpty()) continue;
    show(*window->client, changed);
    changed = QRect();
  }
}

}  // namespace

WIN16_HOT void ShowChangedSurfaces() {
  ShowEachChangedSurface([](auto& client, const QRect& rect) { client.ShowChanged(rect); });
}

void ShowChangedSurfacesNow() {
  ShowEachChangedSurface([](auto& client, const QRect& rect) { client.ShowChangedNow(rect); });
}

void AskHeldRepaints() {
  for (auto& [hwnd, window] : Windows()) window->client->AskHeldRepaint();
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
  const bool has_menu = hMenu != nullptr || wc->lpszMenuName != nullptr;
  win16::MakeWidgets(*window, RECT{x, y, x + nWidth, y + nHeight}, has_menu);
  win16::Windows().emplace(window->handle, window);
  win16::AttachSurface(window->handle, &window->surface);
  win16::PostedQueue::Instance().AddWindow(window->handle);

  // The creation data pointer does not fit the 32-bit lParam; nothing here
  // reads it, so WM_CREATE carries 0.
  if (win16::CallWindowProcedure(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window->handle);
    return nullptr;
  }
  // The window may have destroyed itself while it was being created.
  if (!IsWindow(window->handle)) return nullptr;
  if (dwStyle & WS_VISIBLE) ShowWindow(window->handle, SW_SHOW);
  return window->handle;
}

BOOL DestroyWindow(HWND hwnd) {
  auto window = win16::LookUpWindow(hwnd);
  if (window == nullptr || window->destroying) return FALSE;
  window->destroying = true;
  win16::KillWindowTimers(hwnd);
  window->frame->hide();
  win16::CallWindowProcedure(window, WM_DESTROY, 0, 0);
  win16::DetachSurface(hwnd, win16::SourceLocation::current());
  win16::PostedQueue::Instance().RemoveWindow(hwnd);
  win16::Windows().erase(hwnd);
  // A Qt event of this very frame may be what is running now.
  window->frame->deleteLater();
  window->frame = nullptr;
  window->client = nullptr;
  return TRUE;
}

WIN16_HOT BOOL IsWindow(HWND hwnd) { return win16::LiveWindow(hwnd) != nullptr ? TRUE : FALSE; }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The program has one thread; a send from anywhere else would have to wait
  // for the GUI thread, which nothing here needs.
  if (!win16::OnGuiThread()) return 0;
  auto window = win16::LookUpWindow(hwnd);
  if (window == nullptr) return 0;
  return win16::CallWindowProcedure(window, msg, wParam, lParam);
}

WIN16_HOT LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
      // WM_PAINT: the surface is the window's picture; nothing to validate.
      return 0;
  }
}
