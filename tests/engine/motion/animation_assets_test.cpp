// Clip and controller assets: sampling, and what malformed or mistyped JSON gives.

#include "engine/motion/animation_clip.h"
#include "engine/motion/animator_controller.h"
#include "tests/support/log_capture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Body's keys stand out of order, and the length of 2 goes past every key, so the tests can check
// both the sorting and the holding of the last value. The three curves cover the three ways to
// sample: linear, spherical and stepped.
const char* kClip = R"({"name": "Run_1", "loop": true, "length": 2, "curves": [
  {"path": "Body", "property": "localPosition", "keys": [{"t": 1, "v": [2, 0, 0]}, {"t": 0, "v": [0, 0, 0]}]},
  {"path": "Body/Head", "property": "localRotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]},
  {"path": "Hat", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.5, "v": false}]}
]})";

TEST(AnimationClip, SamplesKeysLinearlySphericallyAndStepped) {
    auto clip = parseAnimationClip(kClip, "Player/Anim/Run_1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Run_1");
    EXPECT_FLOAT_EQ(clip->length(), 2);
    ASSERT_EQ(clip->curves().size(), 3u);
    const auto& position = clip->curves()[0];
    // Sorted, the keys run from x 0 at 0 s to x 2 at 1 s, so a quarter of the way gives 0.5.
    EXPECT_FLOAT_EQ(position.sample(0.25f).x, 0.5f); // keys were out of order in the file
    EXPECT_FLOAT_EQ(position.sample(1.5f).x, 2);     // held after the last key
    // A rotation sample is a quaternion stored x, y, z, w, while Quat takes w first. The keys are
    // Euler angles in degrees, and half way from 0 to 90 about y is 45.
    Vec4 r = clip->curves()[1].sample(0.5f);
    EXPECT_NEAR(quatToEuler(Quat(r.w, r.x, r.y, r.z)).y, 45, 1e-3f);
    // A flag is never blended: it keeps the value of the key before until the next key's exact
    // time, so it is still 1 at 0.49 and already 0 at 0.5.
    EXPECT_EQ(clip->curves()[2].sample(0.49f).x, 1);
    EXPECT_EQ(clip->curves()[2].sample(0.5f).x, 0);
}

TEST(AnimationClip, LoopingWrapsAndOtherwiseHoldsTheEnd) {
    auto clip = parseAnimationClip(kClip, "clip");
    ASSERT_TRUE(clip);
    // In this 2 s clip 2.5 s wraps to 0.5 or is held at 2, and a negative time wraps up from the
    // end: -0.5 gives 1.5. The caller's flag decides between wrapping and holding, not the loop
    // flag in the file.
    EXPECT_FLOAT_EQ(clip->localTime(2.5, true), 0.5f);
    EXPECT_FLOAT_EQ(clip->localTime(2.5, false), 2.0f);
    EXPECT_FLOAT_EQ(clip->localTime(-0.5, true), 1.5f);
}

TEST(AnimationClip, QuaternionKeysAndLengthFromTheLastKey) {
    // Four numbers make a quaternion key, where three make Euler angles. The file gives no name,
    // length or loop flag, so the checks below show what stands in for each.
    auto clip = parseAnimationClip(R"({"curves": [{"path": "", "property": "localRotation",
        "keys": [{"t": 0, "v": [0, 0, 0, 1]}, {"t": 3, "v": [0, 0.7071068, 0, 0.7071068]}]}]})",
                                   "Anim/Turn");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Turn"); // from the path when the file names none
    EXPECT_FLOAT_EQ(clip->length(), 3);
    EXPECT_FALSE(clip->loop());
}

// A curve that holds still is kept as one key; the clip still lasts to its last key.
TEST(AnimationClip, AStillCurveKeepsTheClipsLengthAndValue) {
    auto clip = parseAnimationClip(R"({"curves": [{"path": "Body", "property": "localPosition",
        "keys": [{"t": 0, "v": [1, 2, 3]}, {"t": 1, "v": [1, 2, 3]}, {"t": 2.5, "v": [1, 2, 3]}]}]})",
                                   "Anim/Still");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 2.5f);
    // The times lie on the first key, between keys, on the last and far past it. A position fills
    // only x, y and z, so w must be 0.
    for (float t : {0.0f, 1.2f, 2.5f, 9.0f})
        EXPECT_EQ(clip->curves()[0].sample(t), Vec4(1, 2, 3, 0)) << t;
}

// A sample found from the key pair of the sample before (a clip played on, looped, jumped about) is the
// value the search gives, bit for bit, whatever the hint was.
TEST(AnimationClip, SamplingFromTheLastKeyPairGivesTheSearchedValue) {
    // The curves hold the awkward cases: two keys at the same time (a jump at 0.25), rotations
    // only 0.01 degrees apart, a first key later than 0, a stepped flag and a curve with a single
    // key.
    auto clip = parseAnimationClip(R"({"curves": [
      {"path": "a", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.1, "v": [1, 2, 3]},
        {"t": 0.25, "v": [-1, 0, 2]}, {"t": 0.25, "v": [4, 4, 4]}, {"t": 0.6, "v": [0, 1, 0]}, {"t": 1, "v": [2, 0, 0]}]},
      {"path": "a", "property": "localRotation", "keys": [{"t": 0.2, "v": [0, 0, 0]}, {"t": 0.4, "v": [0, 90, 0]},
        {"t": 0.5, "v": [0, 90.01, 0]}, {"t": 0.9, "v": [30, -45, 10]}]},
      {"path": "a", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.3, "v": false}, {"t": 0.7, "v": true}]},
      {"path": "a", "property": "localScale", "keys": [{"t": 0.5, "v": [2, 2, 2]}]}
    ]})",
                                   "Anim/Keys");
    ASSERT_TRUE(clip);
    std::vector<float> times;
    for (int step = -3; step < 200; ++step) // on at 60 steps a second, past the end
        times.push_back(step / 60.0f);
    for (int step = 0; step < 150; ++step) // looping round four times
        times.push_back(clip->localTime(step / 37.0, true));
    for (float t : {0.25f, 0.1f, 0.0999f, 0.6f, 0.6001f, 0.2f, 0.95f, 0.05f, 1.0f, 0.4f, 0.4f, -1.0f})
        times.push_back(t); // back and forth, on keys and beside them
    for (const AnimationCurve& curve : clip->curves()) {
        SCOPED_TRACE(static_cast<int>(curve.property));
        // Hint 3 lies inside the first curve, on the last of the rotation's four keys and past the
        // end of the other two curves. The largest value is out of range for all of them, and
        // adding one to it wraps round to 0.
        for (std::uint32_t start : {0u, 3u, 0xffffffffu}) {
            // Declared outside the loop over times, so each call starts from the hint the call
            // before left behind, as in playback.
            std::uint32_t key = start;
            for (float t : times) {
                Vec4 hinted = curve.sample(t, key);
                Vec4 searched = curve.sample(t);
                // The bytes are compared because == would take 0 and -0 for the same value.
                ASSERT_EQ(std::memcmp(&hinted, &searched, sizeof(Vec4)), 0)
                    << "at " << t << " from " << start;
            }
        }
    }
}

// A looping clip's time is the remainder of the time since it began, exactly as fmod gives it, with or
// without the count of passes of the call before.
TEST(AnimationClip, LoopingTimeIsTheExactRemainder) {
    // A fixed seed repeats the same times on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> seconds(0, 4000), shortSeconds(0, 3);
    // Some of these lengths are exact in binary (0.5, 1, 7.25) and the others are rounded, so the
    // multiples below are whole passes of the stored float, not of the decimal written here.
    for (float length : {0.5f, 1.0f / 3.0f, 0.8333333f, 1.0f, 2.9f, 7.25f}) {
        AnimationClip clip("loop", length, true, {});
        // fmod keeps the sign of the time, so a negative remainder is moved up by one length:
        // -0.25 in a loop of 0.5 gives 0.25. The sum is done in double and rounded to float once,
        // at the end.
        auto expected = [&](double t) {
            double r = std::fmod(t, static_cast<double>(length));
            return static_cast<float>(r < 0 ? r + length : r);
        };
        std::vector<double> times = {0,    length, 2.0 * length, 3.0 * length, 1e6 * length,
                                     1e15, -0.25,  -3 * length};
        for (double k : {1.0, 2.0, 59.0, 600.0, 12345.0}) { // beside whole passes
            // The nearest doubles on either side of k whole passes. Just below, the time is almost
            // the full length; just above, it is almost 0. A pass count rounded the wrong way
            // would swap the two.
            times.push_back(std::nextafter(k * length, 0.0));
            times.push_back(std::nextafter(k * length, 1e300));
        }
        for (int i = 0; i < 20000; ++i)
            times.push_back(i % 2 ? seconds(random) : shortSeconds(random));
        double stepped = 0; // as an animator adds its steps
        for (int i = 0; i < 20000; ++i)
            times.push_back(stepped += 1.0 / 60.0);
        // The count of passes an animator carries from step to step only tells where to look first:
        // right or wrong (the times jump about here), the time is the same.
        float passes = 0;
        for (double t : times) {
            ASSERT_EQ(clip.localTime(t, true), expected(t)) << t << " in a loop of " << length;
            ASSERT_EQ(clip.localTime(t, true, passes), expected(t)) << t << " after " << passes << " passes";
        }
    }
}

// curves is looked at only when none is false, so it is 0 in the rows that give no clip.
struct Malformed {
    const char* text;
    bool none;          // whether no clip comes back at all
    const char* error;  // a part of the error line
    std::size_t curves; // curves kept when a clip comes back
};

TEST(AnimationClip, MalformedJsonIsAnErrorLineAndNoneOrADefault) {
    // Well-formed JSON, nested 200 arrays deep. Its row asks only that no clip comes back and that
    // the line names the asset. The string must outlive the table, which keeps a pointer into it.
    std::string deep = std::string(200, '[') + std::string(200, ']');
    // Text that is not a JSON object gives no clip at all, while a bad part inside one costs only
    // that part. The position curve goes because its one key has two numbers; the scale curve
    // survives its bad first key because the second is good. A length of 0.5 with a key at 1 is
    // reported, yet the curve stays.
    const Malformed cases[] = {
        {"{\"curves\": [", true, "Anim/Bad", 0},
        {"[1, 2]", true, "is a JSON object", 0},
        {deep.c_str(), true, "Anim/Bad", 0},
        {R"({"loop": "yes", "curves": []})", false, "\"loop\"", 0},
        {R"({"curves": {"path": "a"}})", false, "\"curves\": expected an array", 0},
        {R"({"curves": [{"path": "a", "property": "colour", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})", false,
         "\"colour\" is none of", 0},
        {R"({"curves": [{"path": "a", "property": "localPosition", "keys": [{"t": 0, "v": [1, 1]}]}]})",
         false, "no keys", 0},
        {R"({"curves": [{"path": "a", "property": "localScale", "keys": [{"t": "x", "v": [1, 1, 1]},
            {"t": 1, "v": [2, 2, 2]}]}]})",
         false, "key 0: \"t\"", 1},
        {R"({"curves": [{"path": "a", "property": "active", "keys": [{"t": -1, "v": true}]}]})", false,
         "negative time", 0},
        {R"({"length": 0.5, "curves": [{"path": "a", "property": "active", "keys": [{"t": 1, "v": true}]}]})",
         false, "ends before the last key", 1},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        auto clip = parseAnimationClip(c.text, "Anim/Bad");
        EXPECT_EQ(clip == nullptr, c.none);
        EXPECT_TRUE(log.hasError(c.error)) << (log.errors().empty() ? "no error line" : log.errors().front());
        // The line must also name the asset, or nobody could tell which file to mend.
        EXPECT_TRUE(log.hasError("Anim/Bad"));
        if (clip) {
            EXPECT_EQ(clip->curves().size(), c.curves);
        }
    }
}

TEST(AnimatorController, ReadsStatesTransitionsAndTriggers) {
    auto controller = parseAnimatorController(R"({"name": "npc", "defaultState": "Idle_2",
      "triggers": ["idleKiss"],
      "states": [{"name": "Idle_1", "clip": "Npc/Idle_1", "speed": 0.5}, {"name": "Idle_2", "loop": true},
                 {"name": "kiss_3", "clip": {"length": 1, "curves": []}}],
      "transitions": [{"from": "*", "to": "kiss_3", "trigger": "Result_2", "duration": 0.25},
                      {"from": "kiss_3", "to": "Idle_1", "exitTime": 0.9, "offset": 0.5}]})",
                                              "Npc/npc", [](std::string_view path) {
                                                  // This function supplies the clips that states name
                                                  // by path. Only Idle_1 needs it: Idle_2 has no clip,
                                                  // and kiss_3 carries its own as an object.
                                                  return path == "Npc/Idle_1"
                                                             ? parseAnimationClip(R"({"loop": true})", path)
                                                             : nullptr;
                                              });
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->name(), "npc");
    ASSERT_EQ(controller->states().size(), 3u);
    // States are numbered in the order of the file, so "Idle_2" is 1. The transitions below use
    // the same numbers.
    EXPECT_EQ(controller->defaultState(), 1);
    const AnimatorState& idle = controller->states()[0];
    ASSERT_TRUE(idle.clip);
    EXPECT_TRUE(idle.loop); // the clip's own flag
    EXPECT_FLOAT_EQ(idle.speed, 0.5f);
    EXPECT_FALSE(controller->states()[1].clip);
    // "Result_2" is missing from the "triggers" list but used by a transition, so it is added
    // after the listed ones and gets index 1.
    EXPECT_EQ(controller->triggers(), (std::vector<std::string>{"idleKiss", "Result_2"}));
    ASSERT_EQ(controller->transitions().size(), 2u);
    const AnimatorTransition& any = controller->transitions()[0];
    EXPECT_EQ(any.from, AnimatorTransition::kAnyState);
    EXPECT_EQ(any.trigger, 1);
    EXPECT_FLOAT_EQ(any.duration, 0.25f);
    const AnimatorTransition& back = controller->transitions()[1];
    EXPECT_EQ(back.from, 2);
    EXPECT_EQ(back.to, 0);
    // exitTime is optional, since a transition may wait for a trigger alone, so it has to be
    // dereferenced.
    EXPECT_FLOAT_EQ(*back.exitTime, 0.9f);
    EXPECT_FLOAT_EQ(back.offset, 0.5f);
    // The ways out of each state, from any state first: none back into kiss_3 from itself.
    ASSERT_EQ(controller->transitionsFrom(0).size(), 1u);
    EXPECT_EQ(controller->transitionsFrom(0)[0].to, 2);
    ASSERT_EQ(controller->transitionsFrom(2).size(), 1u);
    EXPECT_EQ(controller->transitionsFrom(2)[0].to, 0);
    // There are only states 0 to 2; a number past the end gives an empty list.
    EXPECT_TRUE(controller->transitionsFrom(3).empty());
    // Idle_1 can be left only by the trigger, while kiss_3 has a transition with exit time 0.9.
    EXPECT_FALSE(controller->exitsByTime(0));
    EXPECT_TRUE(controller->exitsByTime(2));
}

TEST(AnimatorController, MalformedJsonIsAnErrorLineAndNoneOrADefault) {
    struct Case {
        const char* text;
        bool none;
        const char* error;
        std::size_t states, transitions;
    };
    // As with clips, only what is wrong is dropped. The nameless state and the second "A" go,
    // leaving 1; a missing clip or a bad speed costs no state. A transition with neither trigger
    // nor exit time is dropped, as nothing could ever start it.
    const Case cases[] = {
        {"{\"states\": [}", true, "Anim/ctl", 0, 0},
        {"\"Idle\"", true, "is a JSON object", 0, 0},
        {R"({"states": 3})", false, "\"states\": expected an array", 0, 0},
        {R"({"states": [{"clip": "x"}, {"name": "A"}, {"name": "A"}]})", false, "a second state \"A\"", 1, 0},
        {R"({"states": [{"name": "A", "clip": "Anim/missing"}]})", false, "no clip \"Anim/missing\"", 1, 0},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", false, "\"speed\"", 1, 0},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]})", false,
         "no state \"B\"", 1, 0},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", false,
         "could never fire", 1, 0},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", false, "no state \"Z\"", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        // No clip function is passed here, so "Anim/missing" cannot be found, and its state is
        // kept without a clip.
        auto controller = parseAnimatorController(c.text, "Anim/ctl");
        EXPECT_EQ(controller == nullptr, c.none);
        EXPECT_TRUE(log.hasError(c.error)) << (log.errors().empty() ? "no error line" : log.errors().front());
        if (controller) {
            EXPECT_EQ(controller->states().size(), c.states);
            EXPECT_EQ(controller->transitions().size(), c.transitions);
        }
    }
}

} // namespace
