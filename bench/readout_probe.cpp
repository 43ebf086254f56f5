// Times a new value from the moment it is written to the first changed
// pixel of the monitor's window: it writes a reading that changes the
// readout at a random moment of the poll, then reads the window's pixels
// from the X server every millisecond until they change.
//
//   readout_probe WINDOW joystick FIFO [trials]   js_event records, readings 500 and 510
//   readout_probe WINDOW cpu FILE [trials]        millidegrees for the same two readings
//
// WINDOW is the X window id of the monitor's client window; it must be on
// top. Prints every latency in milliseconds, then the median, the worst and
// how many took over 300 ms.
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kGiveUp = 3s;
constexpr auto kLate = 300ms;

// Readings 500 and 510: 077 and 076 on the readout with the default
// calibration, as a joystick axis record and as the processor's sensor.
const char kJoystickRecords[2][8] = {{0, 0, 0, 0, '\040', '\375', 2, 0},
                                     {0, 0, 0, 0, '\240', '\377', 2, 0}};
const char* const kMillidegrees[2] = {"25178\n", "24748\n"};

std::vector<uint8_t> Pixels(xcb_connection_t* x, xcb_window_t window) {
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
  if (!geometry) return {};
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      x,
      xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height,
                    ~0u),
      nullptr);
  std::free(geometry);
  if (!image) return {};
  const uint8_t* data = xcb_get_image_data(image);
  std::vector<uint8_t> pixels(data, data + xcb_get_image_data_length(image));
  std::free(image);
  return pixels;
}

bool Write(int fd, bool joystick, int which) {
  if (joystick) return write(fd, kJoystickRecords[which], 8) == 8;
  const size_t length = std::strlen(kMillidegrees[which]);
  return pwrite(fd, kMillidegrees[which], length, 0) == static_cast<ssize_t>(length);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: readout_probe WINDOW joystick|cpu PATH [trials]\n");
    return 2;
  }
  const xcb_window_t window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const bool joystick = std::strcmp(argv[2], "joystick") == 0;
  const int trials = argc > 4 ? std::atoi(argv[4]) : 30;
  // The file is written in place, never truncated: a reader that keeps it
  // open must never find it empty.
  const int fd = open(argv[3], O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[3]);
    return 1;
  }
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "readout_probe: no X display\n");
    return 1;
  }
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> pause_ms(600, 1600);
  std::vector<double> latencies;
  int which = 0;
  Write(fd, joystick, which);
  for (int trial = 0; trial < trials; ++trial) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
    const std::vector<uint8_t> before = Pixels(x, window);
    if (before.empty()) {
      std::fprintf(stderr, "readout_probe: cannot read window %s\n", argv[1]);
      return 1;
    }
    which = 1 - which;
    const Clock::time_point written = Clock::now();
    if (!Write(fd, joystick, which)) {
      std::perror("write");
      return 1;
    }
    double latency = -1;
    while (Clock::now() - written < kGiveUp) {
      if (Pixels(x, window) != before) {
        latency = std::chrono::duration<double, std::milli>(Clock::now() - written).count();
        break;
      }
      std::this_thread::sleep_for(1ms);
    }
    if (latency < 0) {
      std::fprintf(stderr, "readout_probe: the readout did not change within 3 s\n");
      return 1;
    }
    latencies.push_back(latency);
  }
  xcb_disconnect(x);
  for (double latency : latencies) std::printf("%.0f ", latency);
  std::printf("\n");
  std::sort(latencies.begin(), latencies.end());
  const long late = std::count_if(latencies.begin(), latencies.end(), [](double latency) {
    return latency > std::chrono::duration<double, std::milli>(kLate).count();
  });
  std::printf("median %.0f ms, worst %.0f ms, %ld of %zu over 300 ms\n",
              latencies[latencies.size() / 2], latencies.back(), late, latencies.size());
  return 0;
}
