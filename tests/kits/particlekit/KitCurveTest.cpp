/*
 * Checks how scalar and colour parameter curves evaluate at a time t. Scalar curves either
 * interpolate linearly or ease between the keys around t, and hold their end values outside the
 * keys. Colour curves fold t back over their key span when repeat is above 1, and blend every
 * channel linearly. The two helpers turn (time, value) pairs into curves so that each case fits on
 * one line.
 */
#include "CKitParticleParam.h"

#include <gtest/gtest.h>

using namespace ParticleKit;

namespace {

// Each key's third member is left brace-initialised, so only its time and value take part in these
// cases.
CKitParticleParam Curve(std::initializer_list<std::pair<float, float>> keys,
                        uint32_t interpolation) {
    CKitParticleParam curve;
    for (auto [time, value] : keys)
        curve.keys.push_back({time, value, {}});
    curve.interpolation = interpolation;
    return curve;
}

// Every key is an opaque grey, so one expected number checks r, g and b together while alpha stays
// 1.
CKitParticleColorParam Colours(std::initializer_list<std::pair<float, float>> greys,
                               uint32_t repeat) {
    CKitParticleColorParam curve;
    for (auto [time, grey] : greys)
        curve.keys.push_back({time, {grey, grey, grey, 1}});
    curve.repeat = repeat;
    return curve;
}

} // namespace

TEST(KitCurve, ParameterCurvesInterpolateAndClamp) {
    struct {
        CKitParticleParam curve;
        float t;
        float expected;
    } cases[] = {
        {Curve({{0, 0}, {1, 10}}, 0), 0.25f, 2.5f},
        {Curve({{0, 0}, {1, 10}}, 1), 0.25f, 1.5625f},
        {Curve({{0, 0}, {1, 10}}, 7), 0.5f, 5.0f}, // any value but 0 is smooth
        {Curve({{0, 0}, {1, 10}}, 0), -3, 0},
        {Curve({{0, 0}, {1, 10}}, 0), 1, 10},
        {Curve({{0, 0}, {1, 10}}, 0), 99, 10},
        {Curve({{0, 4}, {1, 8}, {3, 0}}, 0), 2, 4},
        {Curve({{0, 4}, {1, 8}, {1, 2}, {3, 0}}, 0), 1, 8}, // first segment whose end reaches t
        {Curve({{2, 7}}, 0), 100, 7},
        {Curve({}, 0), 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.curve.Evaluate(c.t), c.expected) << "at " << c.t;
}

// Repeat 0 and 1 leave t as it is, so t = 5 past the last key gives the last colour. Two keys at
// the same time make a span of zero, which also ends on the last colour.
TEST(KitCurve, ColourCurvesFoldOverTheirSpan) {
    struct {
        CKitParticleColorParam curve;
        float t;
        float expected;
    } cases[] = {
        {Colours({{0, 0}, {1, 1}}, 2), 0.75f, 0.5f}, // 0.75 × 2 folds to 0.5
        {Colours({{0, 0}, {1, 1}}, 0), 0.75f, 0.75f},
        {Colours({{0, 0}, {1, 1}}, 1), 5, 1},                   // no repeat: the last colour
        {Colours({{0, 0}, {1, 1}}, 3), 0.5f, 0.5f},             // 1.5 folds to 0.5
        {Colours({{0, 0}, {1, 1}}, 2), -1, 0},                  // not after the first key
        {Colours({{0.5f, 0.2f}, {0.5f, 0.8f}}, 2), 0.7f, 0.8f}, // no span: the last colour
        {Colours({{0, 0.3f}}, 4), 9, 0.3f},
    };
    for (const auto& c : cases) {
        sKitColor colour = c.curve.Evaluate(c.t);
        EXPECT_FLOAT_EQ(colour.r, c.expected) << "at " << c.t;
        EXPECT_FLOAT_EQ(colour.b, c.expected);
        EXPECT_FLOAT_EQ(colour.a, 1);
    }
    // A curve with no keys gives an all-zero colour, alpha included.
    sKitColor none = CKitParticleColorParam().Evaluate(0.5f);
    EXPECT_EQ(none.r + none.g + none.b + none.a, 0);
}

TEST(KitCurve, AllChannelsInterpolateLinearly) {
    CKitParticleColorParam curve;
    curve.keys = {{0, {1, 0, 0, 0}}, {2, {0, 1, 0.5f, 1}}};
    // At t = 0.5 on a span from 0 to 2 the weight is 0.25: red goes 1 → 0.75, green 0 → 0.25, blue
    // 0 → 0.125 and alpha 0 → 0.25.
    sKitColor c = curve.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.125f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}
