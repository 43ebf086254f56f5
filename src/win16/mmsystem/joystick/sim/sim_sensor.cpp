// Two slow waves of unrelated periods: the sum drifts up and down without
// repeating for a long while, like a machine whose load comes and goes.
#include "win16/mmsystem/joystick/sim/sim_sensor.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "win16/mmsystem/joystick/thermistor_port.h"

namespace win16 {

namespace {

constexpr char kSimWords[] = "the simulated sensor";
constexpr double kSimMiddle = (kSimCoolestCelsius + kSimHottestCelsius) / 2;
constexpr double kSimSwing = (kSimHottestCelsius - kSimCoolestCelsius) / 2;
constexpr double kSimSlowPeriod = 170.0;  // seconds
constexpr double kSimFastPeriod = 43.0;   // seconds
constexpr double kSimSlowShare = 0.7;     // of the swing; the fast wave has the rest

class SimDriver final : public JoystickDriver {
 public:
  bool Open(std::string*) override {
    start_ = std::chrono::steady_clock::now();
    std::fprintf(stderr, "thermeon: reading %s\n", kSimWords);
    return true;
  }

  // Made up as a temperature, not as a port's reading: nothing to calibrate,
  // and no chip with limits of its own.
  JoystickFacts Facts() const override { return {kSimWords, false, std::nullopt, std::nullopt}; }

  std::optional<JoyPosition> Poll() override {
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    JoyPosition position;
    position.x = ThermistorPositionForCelsius(SimCelsiusAt(elapsed.count()));
    return position;
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

double SimCelsiusAt(double seconds) {
  constexpr double kTau = 2 * std::numbers::pi;
  double slow = std::sin(kTau * seconds / kSimSlowPeriod);
  double fast = std::sin(kTau * seconds / kSimFastPeriod);
  return kSimMiddle + kSimSwing * (kSimSlowShare * slow + (1 - kSimSlowShare) * fast);
}

std::unique_ptr<JoystickDriver> SimCreate() { return std::make_unique<SimDriver>(); }

}  // namespace win16
