/*
 * Reads the short text files of sysfs, turns millidegrees into degrees Celsius, and lists folder
 * entries in number order. A file is either opened, read and closed in one go, or opened once and
 * its descriptor read again and again; both ways share the size limit and the parser. Failures
 * come back as nullopt, -1 or a shorter list.
 */
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_sysfs.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "win16/hot.h"

namespace win16 {

namespace {

namespace fs = std::filesystem;

// Sysfs attributes are one short line; anything longer is not one of ours.
constexpr size_t kCpuSensorMaxFileSize = 128;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::string> CpuSensorReadLine(const fs::path& file) {
  // Non-blocking, so an odd file where a user or a test points cannot hang
  // the reader.
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // One byte over the limit, so a file that is too long shows as 129 bytes read and is refused,
  // not cut short.
  char buffer[kCpuSensorMaxFileSize + 1];
  ssize_t n;
  do {
    n = read(fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  close(fd);
  if (n < 0 || static_cast<size_t>(n) > kCpuSensorMaxFileSize) return std::nullopt;
  std::string_view text(buffer, static_cast<size_t>(n));
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  // A blank file gives an empty string, which callers can tell from the nullopt of a failed read.
  if (first == std::string_view::npos) return std::string();
  size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

std::optional<double> CpuSensorParseCelsius(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  int64_t millidegrees = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, millidegrees);
  // The whole text must be one integer: "45500" gives 45.5, while "45500 C" or a number too big
  // for 64 bits gives nullopt.
  if (error != std::errc() || stop != end) return std::nullopt;
  return static_cast<double>(millidegrees) / 1000;
}

std::optional<double> CpuSensorReadCelsius(const fs::path& file) {
  std::optional<std::string> text = CpuSensorReadLine(file);
  if (!text) return std::nullopt;
  return CpuSensorParseCelsius(*text);
}

int CpuSensorOpenForReading(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  // Non-blocking mode is wanted only for the open, which could otherwise wait on a pipe; clearing
  // the flags makes later reads wait for their data.
  if (fcntl(fd, F_SETFL, 0) < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

WIN16_HOT std::optional<double> CpuSensorReadCelsiusFrom(int fd) {
  char buffer[kCpuSensorMaxFileSize + 1];
  ssize_t n;
  do {
    // Reading at offset 0 leaves the file position alone, and makes sysfs produce the value afresh
    // each time.
    n = pread(fd, buffer, sizeof buffer, 0);
  } while (n < 0 && errno == EINTR);
  // A pipe has no offsets and fails with ESPIPE, so it is read in sequence instead.
  if (n < 0 && errno == ESPIPE) {
    do {
      n = read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
  }
  if (n < 0 || static_cast<size_t>(n) > kCpuSensorMaxFileSize) return std::nullopt;
  return CpuSensorParseCelsius(std::string_view(buffer, static_cast<size_t>(n)));
}

// Compares runs of digits by value and the rest by character, so "hwmon2" sorts before "hwmon10":
// the runs are 1 and 2 digits long.
bool CpuSensorNumberOrder(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t a_end = i;
      size_t b_end = j;
      while (a_end < a.size() && IsDigit(a[a_end])) ++a_end;
      while (b_end < b.size() && IsDigit(b[b_end])) ++b_end;
      // Without leading zeros the longer number is the larger one.
      size_t a_start = i;
      size_t b_start = j;
      while (a_start + 1 < a_end && a[a_start] == '0') ++a_start;
      while (b_start + 1 < b_end && b[b_start] == '0') ++b_start;
      std::string_view a_number = a.substr(a_start, a_end - a_start);
      std::string_view b_number = b.substr(b_start, b_end - b_start);
      if (a_number.size() != b_number.size()) return a_number.size() < b_number.size();
      // At equal length, text order is number order, so nothing is converted and no run of digits
      // can overflow.
      if (a_number != b_number) return a_number < b_number;
      i = a_end;
      j = b_end;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // equal as numbers ("hwmon01", "hwmon1"): any fixed order
}

std::vector<fs::path> CpuSensorList(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> found;
  std::error_code error;
  // A folder that cannot be opened gives an empty list; an error further on keeps the entries
  // found so far.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return CpuSensorNumberOrder(a.filename().string(), b.filename().string());
  });
  return found;
}

}  // namespace win16
