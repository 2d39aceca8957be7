#include "core/utils/ContrastColors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWeights[3] = {0.764706f, 1.529410f, 0.254902f};
// A full channel in the weighted space.
constexpr float kRanges[3] = {195.0f, 390.0f, 65.0f};
// Black to white, rounded up: the brightest any colour can be.
constexpr float kBrightest = 442.0f;

int Channel(TColor c, int i) { return int((c >> (8 * i)) & 0xFF); }

TColor FromChannels(const int ch[3]) {
  return RGBToColor(std::uint8_t(ch[0]), std::uint8_t(ch[1]), std::uint8_t(ch[2]));
}

}  // namespace

TColor Blend(TColor a, TColor b, int weight) {
  a = ColorToRGB(a);
  b = ColorToRGB(b);
  const int scale = weight < 100 ? 100 : 1000;
  int ch[3];
  for (int i = 0; i < 3; ++i) {
    const long long mixed =
        (static_cast<long long>(Channel(a, i)) * weight + static_cast<long long>(Channel(b, i)) * (scale - weight) +
         scale / 2) /
        scale;
    // A weight above the scale (or below 0) would give a share above 100 %.
    ch[i] = int(std::clamp<long long>(mixed, 0, 255));
  }
  return FromChannels(ch);
}

float ColourDistance(TColor a, TColor b) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = float(Channel(a, i) - Channel(b, i)) * kWeights[i];
    sum += d * d;
  }
  return std::sqrt(sum);
}

float ContrastThreshold(float minDistance, float brightness) {
  if (brightness >= 220.0f) return minDistance;
  return minDistance * (2.0f - brightness / 220.0f);
}

bool HasContrast(TColor color, TColor background, bool adjust, float minDistance) {
  if (adjust) minDistance = ContrastThreshold(minDistance, ColourDistance(background, clBlack));
  return ColourDistance(background, color) > minDistance;
}

void ShiftForContrast(TColor& color, TColor background, float minDistance) {
  const float b = ColourDistance(color, clBlack);
  const float c = ColourDistance(background, clBlack);
  const float d = ContrastThreshold(minDistance, c);
  const bool darken = b > c ? c >= kBrightest - d : c >= d;

  // From black when darkening, from white when lightening.
  float u[3], r[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = float(Channel(color, i)) * kWeights[i];
    r[i] = float(Channel(background, i)) * kWeights[i];
    if (!darken) {
      u[i] = kRanges[i] - u[i];
      r[i] = kRanges[i] - r[i];
    }
  }
  // A colour at the origin has no direction and stays there.
  const float length = std::max(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), 0.01f);
  float dir[3];
  for (int i = 0; i < 3; ++i) dir[i] = u[i] / length;
  const float p = r[0] * dir[0] + r[1] * dir[1] + r[2] * dir[2];
  float q2 = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float qi = r[i] - p * dir[i];
    q2 += qi * qi;
  }
  // No point of the line is that far from the background: NaN, clamped to 0 below.
  const float t = p - std::sqrt(d * d - q2);

  int ch[3];
  for (int i = 0; i < 3; ++i) {
    float v = t * dir[i];
    if (!darken) v = kRanges[i] - v;
    if (std::isnan(v)) v = 0.0f;
    v = std::clamp(v, 0.0f, kRanges[i]);
    ch[i] = std::clamp(int(v / kWeights[i] + 0.5f), 0, 255);
  }
  color = FromChannels(ch);
}

void EnsureContrast(TColor& color, TColor background, int minDistance) {
  color = ColorToRGB(color);
  background = ColorToRGB(background);
  if (!HasContrast(color, background, true, float(minDistance)))
    ShiftForContrast(color, background, float(minDistance));
}
