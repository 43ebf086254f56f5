// Reads the device without blocking at every poll. A read error (ENODEV when
// a stick is unplugged) closes it, and it is reopened, rate-limited, until it
// answers again. End of file (a FIFO's writer left) keeps the FIFO open for
// the next writer. Nothing is reported while the device is gone: the
// position is forgotten and must be sent anew.
#include "win16/mmsystem/joystick/linux_js/linux_js_driver.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "win16/hot.h"
#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

namespace win16 {

namespace {

// While the device is gone, reopen attempts come at most this often: an
// unplugged stick or an absent FIFO writer costs a few system calls a second.
constexpr std::chrono::milliseconds kLinuxJsReopenInterval{250};

// A poll reads at least this much when the device will not say how much is
// waiting (the joystick device's own buffer is far smaller).
constexpr size_t kLinuxJsMinBytesPerPoll = 64 * 1024;

const char* LinuxJsFileKind(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device of another kind";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// Opens `path` if it is a joystick device or a FIFO; otherwise returns -1
// and says why.
int LinuxJsOpenDevice(const std::string& path, std::string* why) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = "cannot open joystick device " + path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *why = "cannot examine joystick device " + path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  if (S_ISFIFO(st.st_mode)) return fd;
  int version = 0;
  if (S_ISCHR(st.st_mode) && ioctl(fd, JSIOCGVERSION, &version) == 0) return fd;
  *why = path + " is not a joystick device (it is " + LinuxJsFileKind(st.st_mode) + ")";
  close(fd);
  return -1;
}

enum class LinuxJsDrained {
  kCaughtUp,   // everything sent so far was read
  kMore,       // this poll's share was read; more waits
  kEndOfFile,  // no writer on the FIFO
  kError,      // gone (unplugged)
};

class LinuxJsDriver final : public JoystickDriver {
 public:
  explicit LinuxJsDriver(std::string path) : path_(std::move(path)) {}
  ~LinuxJsDriver() override { Close(); }

  bool Open(std::string* why) override {
    fd_ = LinuxJsOpenDevice(path_, why);
    if (fd_ < 0) return false;
    struct stat st;
    const bool fifo = fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode);
    words_ = (fifo ? "the FIFO " : "joystick device ") + path_;
    std::fprintf(stderr, "thermeon: reading %s\n", words_.c_str());
    return true;
  }

  // A joystick device or a FIFO speaking its protocol carries the port
  // interface's thermistor: calibration is what fits it.
  JoystickFacts Facts() const override { return {words_, true, std::nullopt, std::nullopt}; }

  WIN16_HOT std::optional<JoyPosition> Poll() override {
    if (fd_ < 0) {
      if (!ReopenDue()) return std::nullopt;
      fd_ = LinuxJsOpenQuietly(path_);
      if (fd_ < 0) return std::nullopt;
    }
    bool read_any = false;
    LinuxJsDrained drained = Drain(&read_any);
    // A writer stops at the end of a write, so a stop is a record boundary:
    // what the reader took since the last one counts now.
    if (drained != LinuxJsDrained::kMore) reader_.CaughtUp();
    std::optional<JoyPosition> position = reader_.Position();
    if (drained == LinuxJsDrained::kCaughtUp || drained == LinuxJsDrained::kMore) return position;
    reader_.Reset();
    if (drained == LinuxJsDrained::kEndOfFile) {
      RenewFifo();
    } else {
      Close();
    }
    // What arrived just before the device went is still a real reading.
    return read_any ? position : std::nullopt;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static int LinuxJsOpenQuietly(const std::string& path) {
    std::string ignored;  // the user heard why at capture; retries stay quiet
    return LinuxJsOpenDevice(path, &ignored);
  }

  bool ReopenDue() {
    Clock::time_point now = Clock::now();
    if (now < next_reopen_) return false;
    next_reopen_ = now + kLinuxJsReopenInterval;
    return true;
  }

  // A FIFO without a writer stays open, so a writer can connect at any time
  // and never finds the pipe without a reader. Now and then it is opened
  // anew, in case the path now names another FIFO; the new end is opened
  // before the old one is closed, so the pipe is never left readerless.
  void RenewFifo() {
    if (!ReopenDue()) return;
    int renewed = LinuxJsOpenQuietly(path_);
    Close();
    fd_ = renewed;
  }

  // Reads everything that was waiting when the poll began, however much a
  // writer queued (a pipe can be enlarged to megabytes), so the position
  // reported is the newest one sent, not one from seconds ago. What arrives
  // while we read waits for the next poll, so a writer that never stops
  // cannot hold the poll.
  WIN16_HOT LinuxJsDrained Drain(bool* read_any) {
    uint8_t buffer[16 * 1024];
    size_t budget = kLinuxJsMinBytesPerPoll;
    bool asked = false;
    for (size_t total = 0; total < budget;) {
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        reader_.Feed(buffer, static_cast<size_t>(n));
        *read_any = true;
        total += static_cast<size_t>(n);
        // Only a full buffer means there may be more than a poll's worth;
        // a quiet device costs one read.
        int waiting = 0;
        if (!asked && static_cast<size_t>(n) == sizeof buffer &&
            ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
          budget = std::max(budget, total + static_cast<size_t>(waiting));
        }
        asked = asked || static_cast<size_t>(n) == sizeof buffer;
      } else if (n == 0) {
        return LinuxJsDrained::kEndOfFile;  // no writer on the FIFO
      } else if (errno != EINTR) {
        // EAGAIN: all read. Anything else (ENODEV: unplugged) means gone.
        return errno == EAGAIN || errno == EWOULDBLOCK ? LinuxJsDrained::kCaughtUp
                                                       : LinuxJsDrained::kError;
      }
    }
    // The share read may have been all there was: then the writers stopped.
    int waiting = 0;
    return ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0 ? LinuxJsDrained::kCaughtUp
                                                               : LinuxJsDrained::kMore;
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::string path_;
  std::string words_;  // what Open found at path_, for the user
  int fd_ = -1;
  LinuxJsEventReader reader_;
  Clock::time_point next_reopen_{};
};

}  // namespace

std::unique_ptr<JoystickDriver> LinuxJsCreate(const std::string& path) {
  return std::make_unique<LinuxJsDriver>(path);
}

}  // namespace win16
