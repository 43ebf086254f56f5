// Helpers shared by the joystick tests: js_event records, a FIFO writer,
// a sysfs fixture tree and polling with a deadline.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace joytest {

// Long enough for any reopen or sensor read on a loaded machine; only a hang
// runs into it.
inline constexpr std::chrono::seconds kPatience{5};

inline constexpr size_t kRecordBytes = sizeof(js_event);

inline std::vector<uint8_t> Event(int16_t value, uint8_t type, uint8_t number, uint32_t time = 0) {
  js_event event{time, value, type, number};
  std::vector<uint8_t> bytes(sizeof event);
  std::memcpy(bytes.data(), &event, sizeof event);
  return bytes;
}

inline std::vector<uint8_t> Axis(uint8_t number, int16_t value) {
  return Event(value, JS_EVENT_AXIS, number);
}

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Polls until `done` holds for the result or the patience runs out; returns
// the last result.
inline std::optional<win16::JoyPosition> PollUntil(
    win16::JoystickDriver& driver,
    const std::function<bool(const std::optional<win16::JoyPosition>&)>& done) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<win16::JoyPosition> position = driver.Poll();
  while (!done(position) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    position = driver.Poll();
  }
  return position;
}

// The writing end of a FIFO, opened without blocking: the open only succeeds
// while a reader holds the other end.
class FifoWriter {
 public:
  explicit FifoWriter(std::filesystem::path path) : path_(std::move(path)) {}
  ~FifoWriter() { Close(); }

  bool TryOpen() {
    if (fd_ < 0) fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return fd_ >= 0;
  }
  // Asks for a pipe of `bytes`; gives the size the kernel granted, or -1.
  int Enlarge(int bytes) { return fd_ >= 0 ? fcntl(fd_, F_SETPIPE_SZ, bytes) : -1; }
  void Write(const std::vector<uint8_t>& bytes) {
    ASSERT_GE(fd_, 0);
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

inline void MakeFifo(const std::filesystem::path& path) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

// A miniature /sys with hwmon chips and thermal zones.
class SysfsFixture {
 public:
  explicit SysfsFixture(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // hwmon<index> with its name file; returns its folder.
  std::filesystem::path Chip(int index, const std::string& name) {
    std::filesystem::path dir = root_ / "class/hwmon" / ("hwmon" + std::to_string(index));
    std::filesystem::create_directories(dir);
    WriteFile(dir / "name", name + "\n");
    return dir;
  }

  // temp<n>_label (unless label is empty) and temp<n>_input holding `input`.
  static void Input(const std::filesystem::path& chip, int n, const std::string& label,
                    const std::string& input) {
    std::string stem = "temp" + std::to_string(n);
    if (!label.empty()) WriteFile(chip / (stem + "_label"), label + "\n");
    WriteFile(chip / (stem + "_input"), input + "\n");
  }

  std::filesystem::path Zone(int index, const std::string& type, const std::string& temp) {
    std::filesystem::path dir = root_ / "class/thermal" / ("thermal_zone" + std::to_string(index));
    std::filesystem::create_directories(dir);
    WriteFile(dir / "type", type + "\n");
    WriteFile(dir / "temp", temp + "\n");
    return dir;
  }

  static void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
  }

  // Swaps a file for a folder of the same name: reading it fails even for
  // root, who can read a file of any mode.
  static void MakeUnreadable(const std::filesystem::path& file) {
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace joytest
