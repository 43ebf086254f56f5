/*
 * Gives tests windows whose procedure logs what it receives, and the loops that empty the queue
 * between steps. Both window classes share RecordingProc, which finds its log and the test's
 * behaviour through TestWindows::current. The constructor sets that pointer and the destructor
 * clears it, so one TestWindows should be alive at a time. Windows made through it are remembered
 * and destroyed with it.
 */
#include "test_window.h"

#include <gtest/gtest.h>

#include "test_resources.h"

TestWindows* TestWindows::current = nullptr;

namespace {

// Shared by all windows, so a message sent from one window's procedure to another counts as
// nested.
int depth = 0;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TestWindows* t = TestWindows::current;
  if (t == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Recorded before it is handled, so a message sent from inside the handler comes after its cause
  // in the list, with a depth one higher.
  t->received.push_back({hwnd, msg, wParam, lParam, depth});
  ++depth;
  LRESULT result = t->behaviour ? t->behaviour(hwnd, msg, wParam, lParam)
                                : DefWindowProc(hwnd, msg, wParam, lParam);
  --depth;
  return result;
}

// Differs from the sentinel in Pump, so one of those left in the queue cannot end the destructor's
// drain early.
constexpr UINT kDrained = WM_USER + 0x3FF;

}  // namespace

TestWindows::TestWindows() {
  // A second registration of the same name would be refused, so the first result is kept and
  // checked again by each later constructor.
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != FALSE;
  }();
  EXPECT_TRUE(registered);
  current = this;
}

TestWindows::~TestWindows() {
  // A behaviour often refers to locals declared after the TestWindows, which are already gone by
  // now, so it must not run for the messages that DestroyWindow sends.
  behaviour = nullptr;
  // Handles that the test has destroyed itself are still in the list; for those the call just
  // returns FALSE.
  for (HWND hwnd : windows_) DestroyWindow(hwnd);
  MSG msg;
  while (!PostMessage(nullptr, kDrained, 0, 0)) GetMessage(&msg, nullptr, 0, 0);  // a full queue
  for (;;) {
    // GetMessage returns FALSE for a quit request, which therefore does not end the loop; only the
    // marker does. What is taken out on the way is dropped without being dispatched.
    if (GetMessage(&msg, nullptr, 0, 0) && msg.message == kDrained) break;
  }
  current = nullptr;
}

HWND TestWindows::CreateMain() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = test_resources::Instance();
    wc.hIcon = LoadIcon(wc.hInstance, MAKEINTRESOURCE(test_resources::kIconNumber));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszMenuName = MAKEINTRESOURCE(110);
    wc.lpszClassName = kMainClassName;
    // A missing icon or cursor counts as a failed registration, so a fault in the test resources
    // is reported here.
    return wc.hIcon != nullptr && wc.hCursor != nullptr && RegisterClass(&wc) != FALSE;
  }();
  EXPECT_TRUE(registered);
  HWND hwnd = CreateWindow(kMainClassName, "Main", kMainStyle, CW_USEDEFAULT, 0, 194, 174, nullptr,
                           nullptr, test_resources::Instance(), nullptr);
  if (hwnd != nullptr) windows_.push_back(hwnd);
  return hwnd;
}

HWND TestWindows::CreateShownMain() {
  HWND hwnd = CreateMain();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  Pump();
  return hwnd;
}

HWND TestWindows::Create() {
  HWND hwnd = CreateWindow(kClassName, "test", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
  if (hwnd != nullptr) windows_.push_back(hwnd);
  return hwnd;
}

// The sentinel goes behind what is already posted, so those messages are dispatched before it
// turns up; it is not dispatched itself. A message that a handler posts meanwhile lands behind the
// sentinel and can wait for the next call. A quit request also ends the loop.
void Pump() {
  constexpr UINT kSentinel = WM_USER + 0x300;
  PostMessage(nullptr, kSentinel, 0, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kSentinel) DispatchMessage(&msg);
}

// Both ends are included, so the same number given twice picks out a single message.
std::vector<Received> Only(const std::vector<Received>& all, UINT min, UINT max) {
  std::vector<Received> out;
  for (const Received& r : all) {
    if (r.message >= min && r.message <= max) out.push_back(r);
  }
  return out;
}

std::vector<UINT> MessagesOf(const std::vector<Received>& received) {
  std::vector<UINT> out;
  for (const Received& r : received) out.push_back(r.message);
  return out;
}
