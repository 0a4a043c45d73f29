#include "world/motion_helpers.h"

#include <cmath>

#include "core/world_math.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;

}  // namespace

int HblToDot(std::int8_t halfBlocks) { return halfBlocks * 16; }

double PercentToAccel(std::int16_t percent, double subStepsSquared) { return percent * 0.01 / subStepsSquared; }

double PerSecondToPerStep(double value, double subSteps) { return value / subSteps / 60; }

double JumpSpeedFromDots(double dots, double g) {
  // A negative height (a height byte above 127) is taken as it is, and so is a negative
  // gravity. Where either leaves the root's operand below 0 there is no real root: the root
  // counts as 0 rather than NaN, so such a jump starts at -g / 2, the speed the formula itself
  // reaches where its operand comes to 0; a negative height short of that keeps the formula's
  // own speed.
  const double radicand = g * (g + 8 * dots);
  return (-g - (radicand > 0 ? std::sqrt(radicand) : 0.0)) * 0.5;
}

int ApexSubSteps(double v, double g, int subSteps) {
  const double fall = g != 0.0 ? v / g : 0.0;
  return TruncToInt(subSteps - fall);
}

int ApexTenths(double v, double g, int subSteps) {
  // A stage without gravity has no apex: the rise counts as no time, and the command lasts the
  // one tenth every jump gets, instead of dividing by zero. No sub-steps at all (a stage not set
  // up) gives that tenth too.
  const int n = ApexSubSteps(v, g, subSteps);
  if (subSteps == 0) return 1;
  return n / subSteps / 6 + 1;
}

void ImpactVelocity(double& vx, double& vy, int t, double dx, double dy, double subSteps) {
  if (t == 0) return;
  const double f = std::fabs(dx) + std::fabs(dy);
  if (f == 0) {
    vx = 0;
    vy = 0;
    return;
  }
  const double strength = static_cast<std::int8_t>(t);
  const auto speed = [subSteps](double u) {
    if (u > 0) return (std::sqrt(1 + 128 * subSteps * u) - 1) / (2 * subSteps);
    if (u < 0) return -(std::sqrt(1 - 128 * subSteps * u) - 1) / (2 * subSteps);
    return 0.0;
  };
  vx = speed(dx * strength / f);
  vy = speed(dy * strength / f);
}

void GaugeAnim::Start(std::int32_t change, std::int32_t value, std::int32_t maximum) {
  // A maximum of 0 or less has no bar to show a share of (and would divide by zero): no gauge.
  if (change == 0 || maximum <= 0) return;
  nFrames = 120;
  nBar = static_cast<std::int32_t>(static_cast<std::int64_t>(value) * 50 / maximum);
  dChange = static_cast<double>(change) * 50 / maximum;
  dChangePerFrame = dChange * 0.016666666666666666;
}

namespace {

double AdvancePhase(double& phase, double phaseStep, double subSteps) {
  const double old = phase;
  phase += phaseStep;
  if (phase >= 360 * subSteps) phase -= 360 * subSteps;
  return old;
}

}  // namespace

double WaveVelocity(double amplitude, double angularStep, double& phase, double phaseStep, double startAngle,
                    double subSteps) {
  const double r = angularStep * kDegToRad;
  const double p0 = AdvancePhase(phase, phaseStep, subSteps);
  return r * WorldCos(r * (p0 / subSteps + startAngle)) * amplitude / subSteps;
}

double WaveVelocityY(double amplitude, double angularStep, double& phase, double phaseStep, double startAngle,
                     double subSteps) {
  const double r = angularStep * kDegToRad;
  const double p0 = AdvancePhase(phase, phaseStep, subSteps);
  return -(r * WorldSin(r * (p0 / subSteps + startAngle)) * (r / subSteps) * amplitude) / subSteps;
}

void MakeRange(int& lo, int& hi, int position, int size, int back, int front, int wholeSpan) {
  const int half = size >> 1;
  const int c = position + half;
  lo = c;
  hi = c;
  if (back != 0) lo = position - back;
  if (front != 0) hi = c + half + front;
  if (back == 0 && front == 0 && wholeSpan != 0) {
    lo = position;
    hi = c + half;
  }
}
