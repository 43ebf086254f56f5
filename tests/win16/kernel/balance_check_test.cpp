// One balance check for GDI and KERNEL: a broken rule names the file and
// line of the call that broke it, here this file's, not the stand-in's.
#include "win16/kernel/balance_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "win16/windows.h"

namespace {

int stranger = 0;

TEST(BalanceCheckTest, AFaultNamesTheCallersFileAndLine) {
  const auto bogus_object = reinterpret_cast<HGDIOBJ>(&stranger);
  const auto bogus_handle = reinterpret_cast<HGLOBAL>(&stranger);
  // Each case makes one faulty call, on the line the case is written on.
  const struct {
    const char* what;
    int line;
    void (*fault)(HGDIOBJ, HGLOBAL);
  } kCases[] = {
      // clang-format off
      {"a GDI object that is none", __LINE__, [](HGDIOBJ o, HGLOBAL) { DeleteObject(o); }},
      {"a device context that is none", __LINE__, [](HGDIOBJ o, HGLOBAL) { DeleteDC(reinterpret_cast<HDC>(o)); }},
      {"a resource handle that is none", __LINE__, [](HGDIOBJ, HGLOBAL h) { FreeResource(h); }},
      {"an unlock of a resource that is none", __LINE__, [](HGDIOBJ, HGLOBAL h) { GlobalUnlock(h); }},
      // clang-format on
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string place = std::string(__FILE__) + ":" + std::to_string(c.line) + ": ";
    if (win16::kBalanceFaultAborts) {
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      EXPECT_DEATH(c.fault(bogus_object, bogus_handle), testing::HasSubstr(place));
      continue;
    }
    const int faults = win16::BalanceFaults();
    testing::internal::CaptureStderr();
    c.fault(bogus_object, bogus_handle);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(win16::BalanceFaults(), faults + 1);
    EXPECT_NE(said.find(place), std::string::npos) << said;
  }
}

}  // namespace
