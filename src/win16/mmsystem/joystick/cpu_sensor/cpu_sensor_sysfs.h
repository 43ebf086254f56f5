// Reading sysfs the way the CPU sensor needs it: one short attribute at a
// time, without blocking on a path, a kept-open temperature file read again
// in place, and folders listed in the kernel's number order.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

// The attribute's text without surrounding white space, or nullopt when it
// cannot be read or is longer than any attribute the sensor reads.
std::optional<std::string> CpuSensorReadLine(const std::filesystem::path& file);

// Degrees Celsius held in a sysfs temperature file, or nullopt when it
// cannot be read or does not hold a whole number of millidegrees.
std::optional<double> CpuSensorReadCelsius(const std::filesystem::path& file);

// Degrees Celsius in the text of a sysfs temperature file, or nullopt when
// it is not a whole number of millidegrees.
std::optional<double> CpuSensorParseCelsius(std::string_view text);

// A temperature file opened to be read again and again with
// CpuSensorReadCelsiusFrom, or -1. Its reads wait, as a sysfs read may (a
// slow sensor is the reader's to take off the GUI thread), but the open
// itself does not.
int CpuSensorOpenForReading(const std::filesystem::path& file);

// Degrees Celsius the opened file holds now: one read from its start (or
// the next line of a pipe, which has no start). Nullopt as for
// CpuSensorReadCelsius.
std::optional<double> CpuSensorReadCelsiusFrom(int fd);

// True when `a` comes before `b` with runs of digits compared as numbers:
// hwmon2 before hwmon10, temp9_input before temp10_input.
bool CpuSensorNumberOrder(std::string_view a, std::string_view b);

// Entries of `dir` whose names start with `prefix`, in number order; none
// when `dir` cannot be listed.
std::vector<std::filesystem::path> CpuSensorList(const std::filesystem::path& dir,
                                                 std::string_view prefix);

}  // namespace win16
