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

  // Runs before the message is recorded as handled; its result is the
  // procedure's. Unset: DefWindowProc.
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> behaviour;
  std::vector<Received> received;

  static TestWindows* current;
  static constexpr const char* kClassName = "TestWindowClass";

 private:
  std::vector<HWND> windows_;
};

// Messages in the test's own range, so window housekeeping does not mix in.
std::vector<Received> Only(const std::vector<Received>& all, UINT min, UINT max);
