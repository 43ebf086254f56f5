// A window class for tests whose procedure records every message and can be
// given a behaviour per test.
#pragma once

#include <functional>
#include <vector>

#include "win16/windows.h"

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int depth;  // how many window procedure calls were active around it

  bool operator==(const Received&) const = default;
};

class TestWindows {
 public:
  // Registers the class once per process.
  TestWindows();
  // Destroys what is left, then drains the queue so the next test starts
  // with nothing pending and no quit request.
  ~TestWindows();

  HWND Create();
  // A window like the program's main one: caption, system menu, minimise
  // box, a class menu, icon 112 of the test resources, the arrow cursor;
  // outer size 194 x 174.
  HWND CreateMain();
  // The same, shown, painted and with the queue drained.
  HWND CreateShownMain();

  // Runs before the message is recorded as handled; its result is the
  // procedure's. Unset: DefWindowProc.
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> behaviour;
  std::vector<Received> received;

  static TestWindows* current;
  static constexpr const char* kClassName = "TestWindowClass";
  static constexpr const char* kMainClassName = "TestMainClass";
  static constexpr DWORD kMainStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

 private:
  std::vector<HWND> windows_;
};

// Runs the loop, Qt's events included, until everything posted so far has
// been dispatched.
void Pump();

// Messages in the test's own range, so window housekeeping does not mix in.
std::vector<Received> Only(const std::vector<Received>& all, UINT min, UINT max);

// Just the message numbers, in the order received.
std::vector<UINT> MessagesOf(const std::vector<Received>& received);
