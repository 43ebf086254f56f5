// Helpers shared by the joystick tests: js_event records, a FIFO writer,
// a sysfs fixture tree, polling with a deadline and stderr kept aside.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Keeps what is written to stderr while it lives (the drivers' messages to
// the user) in a file of its own. Drivers that write must be gone before it.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string Text() const {
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(fileno(file_), buffer, sizeof buffer, at)) > 0; at += n) {
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

 private:
  std::FILE* file_;
  int saved_ = -1;
};

inline void MakeFifo(const std::filesystem::path& path) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

// A miniature /sys with hwmon chips and thermal zones, laid out as the
// kernel does it: each class entry a link to its device's folder.
class SysfsFixture {
 public:
  explicit SysfsFixture(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // hwmon<index> with its name file; returns its class entry.
  std::filesystem::path Chip(int index, const std::string& name) {
    const std::string number = std::to_string(index);
    return Entry("class/hwmon/hwmon" + number,
                 "devices/platform/" + name + "." + number + "/hwmon/hwmon" + number, "name", name);
  }

  // temp<n>_label (unless label is empty) and temp<n>_input holding `input`.
  static void Input(const std::filesystem::path& chip, int n, const std::string& label,
                    const std::string& input) {
    std::string stem = "temp" + std::to_string(n);
    if (!label.empty()) WriteFile(chip / (stem + "_label"), label + "\n");
    WriteFile(chip / (stem + "_input"), input + "\n");
  }

  // thermal_zone<index> of `type` at `temp` millidegrees; returns its class entry.
  std::filesystem::path Zone(int index, const std::string& type, const std::string& temp) {
    const std::string name = "thermal_zone" + std::to_string(index);
    std::filesystem::path entry =
        Entry("class/thermal/" + name, "devices/virtual/thermal/" + name, "type", type);
    WriteFile(entry / "temp", temp + "\n");
    return entry;
  }

  // Takes a chip or zone away, as unloading its driver does: the class entry
  // and the device's folder with everything in it. Its files are emptied
  // first, as the kernel fails every read of a gone device's files that a
  // reader still holds open.
  static void Remove(const std::filesystem::path& entry) {
    std::filesystem::path device = std::filesystem::canonical(entry);
    for (const auto& file : std::filesystem::recursive_directory_iterator(device)) {
      if (file.is_regular_file()) std::filesystem::resize_file(file.path(), 0);
    }
    std::filesystem::remove(entry);
    std::filesystem::remove_all(device);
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
  std::filesystem::path Entry(const std::string& entry, const std::string& device,
                              const char* name_file, const std::string& name) {
    std::filesystem::create_directories(root_ / device);
    std::filesystem::create_directories((root_ / entry).parent_path());
    std::filesystem::create_directory_symlink(root_ / device, root_ / entry);
    WriteFile(root_ / entry / name_file, name + "\n");
    return root_ / entry;
  }

  std::filesystem::path root_;
};

}  // namespace joytest
