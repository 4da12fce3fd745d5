// The ball colours: the code's list is the content's (Ball0 … Ball7), every colour has its own
// symbol, and the eight stay apart for the three common colour-vision deficiencies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "common/ColourSymbols.h"
#include "common/StoredKeys.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/World.h"

namespace pindrelle {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", severity 1.0, applied to linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Rows are the output channels and columns the input ones. Each row sums to 1 within rounding
// (0.367322 + 0.860646 - 0.227968 = 1.0), so a grey maps to itself; a mistyped coefficient would
// show as a row that does not.
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// The identity, so that unaltered sight goes through the same conversion as the three
// deficiencies.
constexpr Matrix kTypical{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The smallest CIE76 distance (in CIELAB, D65) allowed between two ball colours as seen.
constexpr double kMinimumDistance = 15.0;

// Undoes the sRGB curve, because the matrices and the XYZ weights below hold only for linear
// light. An encoded 0.5 comes out as about 0.214.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Converts an encoded colour to CIELAB as seen through `m`: linearise, apply the matrix, then XYZ
// and Lab. The clamp is needed because some coefficients are negative and some exceed 1: pure
// green under protanopia gives a red of 1.05, which is cut to 1.
std::array<double, 3> Lab(const pd::Color& colour, const Matrix& m) {
  const std::array<double, 3> rgb{Linear(colour.r), Linear(colour.g), Linear(colour.b)};
  std::array<double, 3> seen{};
  for (int r = 0; r < 3; ++r)
    seen[r] = std::clamp(m[r][0] * rgb[0] + m[r][1] * rgb[1] + m[r][2] * rgb[2], 0.0, 1.0);
  // Dividing x and z by the D65 white brings all three to about 1 for white, which therefore lands
  // at L 100 with a and b near 0.
  const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
  const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
  // The straight piece replaces the cube root near black, where the root is too steep. The two
  // meet at about 0.2069 for t = 0.008856, and t = 0 gives L = 0 exactly.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// Skips the first character and reads the six digits after it, so "#ff8000" becomes 1, 0.502, 0.
// Digits after those are ignored and alpha is always 1; an empty string throws.
pd::Color FromHex(const std::string& hex) {
  const unsigned long v = std::stoul(hex.substr(1, 6), nullptr, 16);
  return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
          static_cast<float>(v & 0xff) / 255.0f, 1.0f};
}

TEST(BallColoursTest, TheListIsTheColourOfEachBallTemplate) {
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    std::ifstream in(std::string(PINDRELLE_CONTENT_DIR) + "/templates/Ball" + std::to_string(i) + ".json");
    ASSERT_TRUE(in);
    const nlohmann::json ball = nlohmann::json::parse(in);
    // The colour must be in the template's first component: `at` throws if the entry or the key is
    // absent, which fails the test.
    const pd::Color colour = FromHex(ball.at("components").at(0).at("color").get<std::string>());
    EXPECT_EQ(BallColourIndexOf(colour), i);
  }
  // A colour outside the list has to give no index, not the nearest one.
  EXPECT_EQ(BallColourIndexOf({0.9f, 0.9f, 0.9f, 1.0f}), std::nullopt);
}

TEST(BallColoursTest, EveryPairStaysApartForTheCommonColourVisionDeficiencies) {
  struct Vision {
    const char* name;
    const Matrix* matrix;
  };
  for (const Vision& v : {Vision{"typical", &kTypical}, Vision{"protanopia", &kProtanopia},
                          Vision{"deuteranopia", &kDeuteranopia}, Vision{"tritanopia", &kTritanopia}}) {
    // Starts above any possible distance, so the first of the 28 pairs always replaces it.
    double smallest = 1e9;
    int a = 0, b = 0;
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j) {
        const auto p = Lab(BallColour(i), *v.matrix), q = Lab(BallColour(j), *v.matrix);
        const double d = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
        // The commas keep all three assignments under the `if`, so `a` and `b` name the pair that
        // `smallest` came from.
        if (d < smallest) smallest = d, a = i, b = j;
      }
    std::printf("%-12s smallest pair distance %.1f (colours %d and %d)\n", v.name, smallest, a, b);
    EXPECT_GE(smallest, kMinimumDistance) << v.name << ": colours " << a << " and " << b;
  }
}

class ColourSymbolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pd::engine::InstallPrefs(nullptr);
    pd::engine::RegisterRenderTypes();
  }
  pd::engine::World world;
};

TEST_F(ColourSymbolTest, EachColourShowsItsOwnSymbolOnlyWhileTheSwitchIsOn) {
  pd::SceneObject& ball = pd::CreateObject("Ball");
  ShowColourSymbol(ball, BallColour(3), 1.0f, 5);
  EXPECT_EQ(ball.FindChild("ColourSymbol"), nullptr) << "off by default: nothing is added";

  Write(kColourSymbols, 1);
  // Two symbols count as the same only if shape, points, height and rotation all agree, so a set
  // of eight entries proves eight distinct looks.
  std::set<std::tuple<int, int, int, float>> looks;
  for (int i = 0; i < 8; ++i) {
    ShowColourSymbol(ball, BallColour(i), 1.0f, 5);
    pd::SceneObject* symbol = ball.FindChild("ColourSymbol");
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->ActiveSelf());
    const auto* sprite = symbol->GetComponent<pd::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingOrder, 5);
    looks.insert({static_cast<int>(sprite->shape), sprite->points, static_cast<int>(sprite->size.y * 100),
                  symbol->GetTransform().LocalRotation()});
  }
  EXPECT_EQ(looks.size(), 8u) << "eight colours, eight different symbols";
  EXPECT_EQ(ball.Children().size(), 1u) << "repainting reuses the one symbol";

  ShowColourSymbol(ball, {0.95f, 0.9f, 0.8f, 1.0f}, 1.0f, 5);  // a pastel of the canvas: no symbol
  EXPECT_FALSE(ball.FindChild("ColourSymbol")->ActiveSelf());
  ShowColourSymbol(ball, BallColour(0), 1.0f, 5);
  // Changing the switch is followed by another call before the check, since it is the call that
  // brings the symbol up to date.
  Write(kColourSymbols, 0);
  ShowColourSymbol(ball, BallColour(0), 1.0f, 5);
  EXPECT_FALSE(ball.FindChild("ColourSymbol")->ActiveSelf());
}

TEST_F(ColourSymbolTest, ATileOrChoiceButtonShowsTheSymbolAsAnImageThatLetsPressesThrough) {
  pd::engine::RegisterUiTypes();
  pd::SceneObject& tile = pd::CreateObject("Color4");
  Write(kColourSymbols, 1);
  ShowColourSymbolImage(tile, 4, 80.0f);
  pd::SceneObject* symbol = tile.FindChild("ColourSymbol");
  ASSERT_NE(symbol, nullptr);
  const auto* image = symbol->GetComponent<pd::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->shape, pd::ImageShape::Triangle) << "the same symbol as colour 4 on a ball";
  EXPECT_FALSE(image->raycastTarget);
  ASSERT_NE(symbol->GetComponent<pd::UiRect>(), nullptr);
  EXPECT_GT(symbol->GetComponent<pd::UiRect>()->size.x, 0.0f);
  ShowColourSymbolImage(tile, 9, 80.0f);  // no such colour
  // `symbol` was fetched before this call, so the check also relies on the object being hidden in
  // place and not destroyed.
  EXPECT_FALSE(symbol->ActiveSelf());
  Write(kColourSymbols, 0);
}

}  // namespace
}  // namespace pindrelle
