// Checks that a statement breaks one of GDI's balance rules: debug builds
// abort on the spot (a death test), other builds count the fault.
#pragma once

#include <gtest/gtest.h>

#include "win16/kernel/balance_check.h"

#define EXPECT_BALANCE_FAULT(statement, message)              \
  do {                                                        \
    if (::win16::kBalanceFaultAborts) {                       \
      GTEST_FLAG_SET(death_test_style, "threadsafe");         \
      EXPECT_DEATH(statement, message);                       \
    } else {                                                  \
      const int faults_before = ::win16::BalanceFaults();     \
      statement;                                              \
      EXPECT_EQ(::win16::BalanceFaults(), faults_before + 1); \
    }                                                         \
  } while (0)
