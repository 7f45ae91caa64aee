/*
 * Pins down what one Step does in a frame: pending Starts, then the fixed steps, Update, due
 * sequences and LateUpdate. Tests set the fixture's dt as the frame length, add a probe and step.
 * LifecycleProbe writes each call to the shared log, where order can be compared, while
 * CountingProbe only counts, which suits the tests on the number of fixed steps. Those numbers
 * follow from game time piling up and being spent in steps of 0.02 s.
 */
#include <algorithm>

#include "LifecycleProbe.h"
#include "platform/scenefile/Fields.h"
#include "support/EngineFixture.h"

TV_REGISTER_COMPONENT(tvtest::LifecycleProbe) { t.Field("label", &tvtest::LifecycleProbe::label); }

namespace tvtest {
namespace {

using tv::Time;

class SequenceProbe : public LifecycleProbe {
public:
    double wait = 0.5;
    int resumed = 0;
    void Start() override {
        // The base call comes first so that "Start" is logged before "seq-begin", which Run writes
        // before its first wait.
        LifecycleProbe::Start();
        StartSequence(Run());
    }
    // Loops without end, so it stops only when the engine drops it. The wait field is read anew in
    // each round; a test must set it before the Step that runs Start to affect the first wait.
    tv::Sequence Run() {
        Record("seq-begin");
        for (;;) {
            co_await tv::Wait(wait);
            ++resumed;
            Record("seq");
        }
    }
};

class FrameOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        // nextLabel is static as well, so a label set by one test would otherwise name the probes
        // of the next.
        LifecycleProbe::nextLabel = "probe";
    }
    std::vector<std::string> CallsOf(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& c : Calls()) {
            // rfind with position 0 can match only at the start, which makes this a prefix test
            // that does not search the rest of the string.
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }
};

TEST_F(FrameOrderTest, FirstFrameRunsAwakeStartFixedUpdateUpdateSequenceLate) {
    dt = 0.05;
    LifecycleProbe::nextLabel = "A";
    auto& p = Make("A").AddComponent<SequenceProbe>();
    p.wait = 0;  // resumes every frame after the first
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    Calls().clear();
    Step();
    // Start precedes the first fixed step; two fixed steps (0.04 of 0.05 s) before Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Start", "A.seq-begin", "A.FixedUpdate", "A.FixedUpdate", "A.Update",
                                                 "A.LateUpdate"}));
    Calls().clear();
    Step();
    // Accumulator now holds 0.06: three steps; the sequence resumes after Update, before LateUpdate.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.FixedUpdate", "A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.seq",
                                                 "A.LateUpdate"}));
}

struct StepCase {
    const char* name;
    double timeScale;
    std::vector<int> stepsPerFrame;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class FixedStepCount : public FrameOrderTest, public ::testing::WithParamInterface<StepCase> {};

// At scale 1 a frame adds 0.05 s: two steps leave 0.01, the next frame has 0.06 and spends it in
// three, and the pattern repeats from nothing. Counts are taken per frame, as differences, so a
// step in the wrong frame is noticed even if the total is right.
TEST_P(FixedStepCount, MatchesAccumulatedGameTime) {
    dt = 0.05;
    Time::timeScale = GetParam().timeScale;
    auto& p = Make("A").AddComponent<CountingProbe>();
    std::vector<int> seen;
    for (std::size_t i = 0; i < GetParam().stepsPerFrame.size(); ++i) {
        int before = p.fixed;
        Step();
        seen.push_back(p.fixed - before);
    }
    EXPECT_EQ(seen, GetParam().stepsPerFrame);
    EXPECT_EQ(p.update, static_cast<int>(seen.size())) << "Update runs every frame whatever the scale";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepCount,
    ::testing::Values(StepCase{"scale1", 1.0, {2, 3, 2, 3, 2, 3}},
                      // 0.01 s of game time a frame: one 0.02 s step every second frame.
                      StepCase{"scale02", 0.2, {0, 1, 0, 1, 0, 1}}, StepCase{"scale0", 0.0, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameOrderTest, LongFrameIsCappedAtAThirdOfASecond) {
    dt = 2.0;
    auto& p = Make("A").AddComponent<CountingProbe>();
    Step();
    EXPECT_EQ(p.fixed, 16);  // 0.3333 s / 0.02 s
    EXPECT_NEAR(Time::time, 0.3333, 1e-9);
}

// The first frame spends its 0.1 s in five steps of 0.02. The second spends 0.1 s in two of the
// new 0.05, giving 7.
TEST_F(FrameOrderTest, FixedDeltaTimeChangesAtRunTime) {
    dt = 0.1;
    auto& p = Make("A").AddComponent<CountingProbe>();
    Step();
    EXPECT_EQ(p.fixed, 5);
    Time::fixedDeltaTime = 0.05;
    Step();
    EXPECT_EQ(p.fixed, 7);
}

// Update still runs in the one normal frame and the 60 held ones, hence 61, while fixed steps and
// the wait stand still. Once the scale is back, a further 0.1 s of game time completes the wait
// once.
TEST_F(FrameOrderTest, TimeScaleZeroHoldsSequences) {
    auto& p = Make("A").AddComponent<SequenceProbe>();
    p.wait = 0.1;
    Step();
    Time::timeScale = 0;
    std::size_t stepsBefore = CallsOf("probe.FixedUpdate").size();
    Step(60);
    EXPECT_EQ(p.resumed, 0);
    EXPECT_EQ(CallsOf("probe.FixedUpdate").size(), stepsBefore);
    EXPECT_EQ(CallsOf("probe.Update").size(), 61u);
    Time::timeScale = 1;
    StepSeconds(0.1);
    EXPECT_EQ(p.resumed, 1);
}

TEST_F(FrameOrderTest, WaitResumesInTheFirstFrameByWhichTheTimeHasPassed) {
    dt = 0.1;
    auto& p = Make("A").AddComponent<SequenceProbe>();
    // Counted from 0.1, the wait is due at 0.35, which falls between two frames; it resumes in the
    // later one, never early.
    p.wait = 0.25;
    Step();  // started at game time 0.1
    Step(2);  // 0.3: only 0.2 passed
    EXPECT_EQ(p.resumed, 0);
    Step();  // 0.4
    EXPECT_EQ(p.resumed, 1);
}

}  // namespace
}  // namespace tvtest
