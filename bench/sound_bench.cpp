// Wave cue playing: our own cost per call (recording and null drivers, and
// with no sound device at all), and, on a PulseAudio server of our own with a
// null sink, how soon a cue starts sounding and how long the call blocks
// against the cue's length.
#include <benchmark/benchmark.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "win16/mmsystem/wave/private_pulse_server.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/mmsystem/wave/sound.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ReadCue(int n) {
  std::ifstream in(std::string(THERMEON_SOURCE_DIR) + "/res/sound" + std::to_string(n) + ".wav",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// sndPlaySound's own work: header check, slicing and driver calls, with a
// driver that takes everything at once.
void BM_PlayCueOverhead(benchmark::State& state, const char* driver) {
  const auto image = ReadCue(static_cast<int>(state.range(0)));
  if (std::string(driver) == "recording") {
    win16::StartSoundRecording(win16::RecordingPace::kInstant);
  } else {
    win16::SelectSoundDriver(driver);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY));
    if (std::string(driver) == "recording") win16::TakeRecordedSounds();
  }
  win16::StopSoundRecording();
}
BENCHMARK_CAPTURE(BM_PlayCueOverhead, null, "null")->Arg(1)->Arg(3);
BENCHMARK_CAPTURE(BM_PlayCueOverhead, recording, "recording")->Arg(1)->Arg(3);

// With no server and no card: the whole automatic choice gives up.
void BM_PlayCueWithoutDevice(benchmark::State& state) {
  TempDir nowhere;
  setenv("PULSE_SERVER", ("unix:" + (nowhere.path() / "none").string()).c_str(), 1);
  setenv("ALSA_CONFIG_PATH", (nowhere.path() / "none.conf").c_str(), 1);
  win16::SelectSoundDriver(nullptr);
  const auto image = ReadCue(2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY));
  }
  unsetenv("PULSE_SERVER");
  unsetenv("ALSA_CONFIG_PATH");
}
BENCHMARK(BM_PlayCueWithoutDevice)->Unit(benchmark::kMillisecond);

// Records the null sink's monitor and notes when sound first arrives.
class MonitorListener {
 public:
  explicit MonitorListener(const std::string& server) {
    pa_sample_spec sample_format{PA_SAMPLE_U8, 11025, 1};
    pa_buffer_attr attr{static_cast<uint32_t>(-1), 0, 0, 0, 55};  // 5 ms fragments
    const std::string device = std::string(PrivatePulseServer::kSink) + ".monitor";
    stream_ = pa_simple_new(server.c_str(), "bench", PA_STREAM_RECORD, device.c_str(), "listen",
                            &sample_format, nullptr, &attr, nullptr);
    if (stream_ != nullptr) thread_ = std::thread([this] { Run(); });
  }
  ~MonitorListener() {
    quit_ = true;
    if (thread_.joinable()) thread_.join();
    if (stream_ != nullptr) pa_simple_free(stream_);
  }
  bool ok() const { return stream_ != nullptr; }
  void Arm() { heard_ = false; }
  // When sound was first heard since Arm.
  bool Heard(Clock::time_point* when) const {
    if (!heard_) return false;
    *when = heard_at_;
    return true;
  }

 private:
  void Run() {
    uint8_t buf[55];
    while (!quit_) {
      if (pa_simple_read(stream_, buf, sizeof buf, nullptr) < 0) return;
      const auto now = Clock::now();
      if (heard_) continue;
      for (uint8_t v : buf) {
        if (v > 132 || v < 124) {
          heard_at_ = now;
          heard_ = true;
          break;
        }
      }
    }
  }
  pa_simple* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> heard_{false};
  Clock::time_point heard_at_;
};

// The same cue written straight through libpulse-simple, with the stream
// settings of our driver: what the server and its null sink take by
// themselves, to hold our player against.
// Notes how long the stream took to open and the latency the server reports
// for it once the cue is queued.
struct BareTimes {
  double open_ms = 0;
  double server_latency_ms = 0;
};
bool PlayBare(const std::vector<uint8_t>& image, BareTimes* times) {
  const auto start = Clock::now();
  pa_sample_spec sample_format{PA_SAMPLE_U8, 11025, 1};
  pa_buffer_attr attr{static_cast<uint32_t>(-1), 11025 * 60 / 1000, static_cast<uint32_t>(-1),
                      static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
  pa_simple* s = pa_simple_new(nullptr, "bench", PA_STREAM_PLAYBACK, nullptr, "bare",
                               &sample_format, nullptr, &attr, nullptr);
  if (s == nullptr) return false;
  times->open_ms += Ms(Clock::now() - start);
  const size_t bytes = image.size() - 44 - (image.size() & 1);
  pa_simple_write(s, image.data() + 44, bytes, nullptr);
  times->server_latency_ms += static_cast<double>(pa_simple_get_latency(s, nullptr)) / 1000;
  pa_simple_drain(s, nullptr);
  pa_simple_free(s);
  return true;
}

// One cue on the null sink: start latency (call to first sound at the
// monitor, an upper bound: it includes the monitor's own latency), the time
// the call blocked, and how much of that is beyond the cue's own length.
void BM_PulseNullSinkCue(benchmark::State& state, bool bare) {
  PrivatePulseServer pulse;
  if (!pulse.ready()) {
    state.SkipWithError("pulseaudio did not start");
    return;
  }
  setenv("PULSE_SERVER", pulse.server().c_str(), 1);
  win16::SelectSoundDriver("pulse");
  MonitorListener listener(pulse.server());
  if (!listener.ok()) {
    state.SkipWithError("cannot record the null sink's monitor");
    return;
  }
  const auto image = ReadCue(static_cast<int>(state.range(0)));
  const double cue_ms =
      1000.0 * static_cast<double>(image.size() - 44 - (image.size() & 1)) / 11025;
  double start_ms = 0, blocked_ms = 0;
  BareTimes bare_times;
  int runs = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // silence between cues
    listener.Arm();
    const auto call = Clock::now();
    if (bare) {
      PlayBare(image, &bare_times);
    } else {
      sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY);
    }
    const auto returned = Clock::now();
    Clock::time_point heard;
    for (int i = 0; i < 400 && !listener.Heard(&heard); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (listener.Heard(&heard)) start_ms += Ms(heard - call);
    blocked_ms += Ms(returned - call);
    state.SetIterationTime(std::chrono::duration<double>(returned - call).count());
    ++runs;
  }
  state.counters["cue_ms"] = cue_ms;
  state.counters["start_ms"] = start_ms / runs;
  state.counters["blocked_ms"] = blocked_ms / runs;
  state.counters["beyond_cue_ms"] = blocked_ms / runs - cue_ms;
  if (bare) {
    state.counters["open_ms"] = bare_times.open_ms / runs;
    state.counters["server_latency_ms"] = bare_times.server_latency_ms / runs;
  }
  win16::SelectSoundDriver(nullptr);
  unsetenv("PULSE_SERVER");
}
// Every cue, the short ones first, for our player and for bare pa_simple.
void EveryCue(benchmark::internal::Benchmark* b) {
  b->Arg(3)->Arg(4)->Arg(2)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_PulseNullSinkCue, ours, false)->Apply(EveryCue);
BENCHMARK_CAPTURE(BM_PulseNullSinkCue, bare_pa_simple, true)->Apply(EveryCue);

}  // namespace

BENCHMARK_MAIN();
