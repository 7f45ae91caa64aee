// The animator's state machine as the game drives it: triggers, bools, floats, exit times,
// cross-fades, layers and deactivation, through the component and the frame loop.
#include <functional>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Animator;

// Idle, a punch that returns by exit time, a busy state held by a bool, and number-driven moves.
constexpr const char* kFighter = R"({
  "parameters": [
    {"name": "punch", "type": "trigger"},
    {"name": "busy", "type": "bool"},
    {"name": "speed", "type": "float"},
    {"name": "mode", "type": "int", "default": 0}
  ],
  "layers": [{
    "entry": "Idle",
    "states": [
      {"name": "Idle", "clip": "idle", "length": 2, "loop": true},
      {"name": "Punch", "clip": "punch", "length": 0.5},
      {"name": "Busy", "clip": "drink", "length": 1, "loop": true},
      {"name": "Run", "clip": "run", "length": 0.7, "loop": true},
      {"name": "Crawl", "clip": "walk", "length": 1, "loop": true},
      {"name": "Mode2", "clip": "dance", "length": 1, "loop": true}
    ],
    "transitions": [
      {"from": "Idle", "to": "Punch", "conditions": [{"param": "punch"}], "duration": 0},
      {"from": "Punch", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0},
      {"from": ["Idle", "Run", "Crawl"], "to": "Busy", "conditions": [{"param": "busy", "equals": true}], "duration": 0},
      {"from": "Busy", "to": "Idle", "conditions": [{"param": "busy", "equals": false}], "duration": 0},
      {"from": "Idle", "to": "Run", "conditions": [{"param": "speed", "greater": 0.5}], "duration": 0},
      {"from": "Idle", "to": "Crawl", "conditions": [{"param": "speed", "less": -0.5}], "duration": 0},
      {"from": ["Run", "Crawl"], "to": "Idle", "conditions": [{"param": "speed", "greater": -0.5}, {"param": "speed", "less": 0.5}], "duration": 0},
      {"from": "Idle", "to": "Mode2", "conditions": [{"param": "mode", "equals": 2}], "duration": 0},
      {"from": "Mode2", "to": "Idle", "conditions": [{"param": "mode", "notEquals": 2}], "duration": 0}
    ]
  }]
})";

// Sets parameters from Update, as game components do.
class Driver : public tv::Component {
public:
    // Runs once and is then dropped; a test sets it again for each frame it wants to act in.
    std::function<void(Animator&)> onUpdate;
    void Update() override {
        if (onUpdate) {
            // Taken out and cleared before the call, because a moved-from std::function may still
            // hold something. It also means that a function which sets onUpdate again has its
            // successor kept for the next frame.
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f(*GetComponent<Animator>());
        }
    }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registers the text under a name, so the tests need no file on disk and can name it like
        // any other controller.
        tv::AnimatorController::Register("test/Fighter", kFighter);
    }
    // Makes an object with an animator and a Driver beside it and runs its first frame. That frame
    // already counts: with a dt of 0.05 s the entry state stands at 0.05 s on return. The name
    // shows up in warnings and in automation paths.
    Animator& MakeAnimator(const std::string& controller = "test/Fighter", const std::string& name = "Figure") {
        tv::Object& o = Make(name);
        auto& a = o.AddComponent<Animator>();
        // Set before the first frame, because the controller is taken up in Start.
        a.controller = controller;
        // The object owns the Driver; the pointer is kept for InUpdate() and refers to the
        // animator made last.
        driver_ = &o.AddComponent<Driver>();
        Step();  // Start
        return a;
    }
    /// Runs `f` in the next frame's Update, then finishes that frame.
    void InUpdate(std::function<void(Animator&)> f) {
        // A setter called here comes before the animator's evaluation in the same frame, as it
        // does for the game's own components.
        driver_->onUpdate = std::move(f);
        Step();
    }
    std::string State(const Animator& a) { return a.GetCurrentStateName(); }

private:
    Driver* driver_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheEntryState) {
    Animator& a = MakeAnimator();
    EXPECT_TRUE(a.hasController());
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, TriggerSetInUpdateIsConsumedInTheSameFrameAndOnlyOnce) {
    Animator& a = MakeAnimator();
    InUpdate([](Animator& an) { an.SetTrigger("punch"); });
    EXPECT_EQ(State(a), "Punch") << "step 6 follows Update in the same frame";
    EXPECT_FALSE(a.GetBool("punch")) << "the transition that used the trigger reset it";
    // Punch lasts 0.5 s and leaves at exit time 1, which is its full length.
    StepSeconds(0.5);
    EXPECT_EQ(State(a), "Idle");
    Step(120);
    EXPECT_EQ(State(a), "Idle") << "a consumed trigger fires no second punch";
}

TEST_F(AnimatorTest, ResetTriggerBeforeTheEvaluationPreventsTheTransition) {
    Animator& a = MakeAnimator();
    // Both calls fall in one Update, so the evaluation later in that frame finds the trigger
    // already reset.
    InUpdate([](Animator& an) {
        an.SetTrigger("punch");
        an.ResetTrigger("punch");
    });
    Step(10);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, TriggerNoTransitionCanTakeStaysArmedAndFiresLater) {
    Animator& a = MakeAnimator();
    // Setters may also be called between frames; the next frame's evaluation sees the value.
    a.SetBool("busy", true);
    Step();
    ASSERT_EQ(State(a), "Busy");
    InUpdate([](Animator& an) { an.SetTrigger("punch"); });
    Step(30);
    EXPECT_EQ(State(a), "Busy") << "Busy has no punch transition";
    EXPECT_TRUE(a.GetBool("punch")) << "the trigger waits";
    a.SetBool("busy", false);
    // One frame takes one transition: the first goes from Busy to Idle, and the second finds the
    // waiting trigger in Idle and goes on to Punch.
    Step();
    EXPECT_EQ(State(a), "Idle");
    Step();
    EXPECT_EQ(State(a), "Punch") << "fires from the first state that can take it";
    EXPECT_FALSE(a.GetBool("punch"));
}

TEST_F(AnimatorTest, ExitTimeChangesTheStateAfterItsLength) {
    // Stated here because the frame counts below depend on it.
    dt = 1.0 / 60.0;
    Animator& a = MakeAnimator();
    InUpdate([](Animator& an) { an.SetTrigger("punch"); });
    ASSERT_EQ(State(a), "Punch");
    // The frame that enters Punch adds no time to it. After 29 more the state has run 29/60 s,
    // which is 29/30 of its 0.5 s; the 30th frame reaches 1 and leaves.
    Step(29);  // 29/60 s of a 0.5 s state
    EXPECT_EQ(State(a), "Punch");
    EXPECT_NEAR(a.currentState().normalizedTime, 29.0 / 30.0, 1e-9);
    EXPECT_NEAR(a.currentState().length, 0.5, 1e-12);
    Step();
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeFollowsScaledTimeAndSpeed) {
    Animator& a = MakeAnimator();
    // Speed 2 and time scale 0.5 cancel out, so the punch again takes 0.5 s of stepped time: it
    // still runs at 0.45 s and is over at 0.55 s. Leaving out either factor would end it at 0.25 s
    // or at 1 s.
    a.speed = 2;
    tv::Time::timeScale = 0.5;
    InUpdate([](Animator& an) { an.SetTrigger("punch"); });
    StepSeconds(0.45);
    EXPECT_EQ(State(a), "Punch");
    StepSeconds(0.1);
    EXPECT_EQ(State(a), "Idle") << "0.5 s of state time at ½ scale × 2 speed";
    // With no time passing, an exit time can never be reached, but a trigger still is: the punch
    // starts and then stands still through all 120 frames.
    tv::Time::timeScale = 0;
    InUpdate([](Animator& an) { an.SetTrigger("punch"); });
    EXPECT_EQ(State(a), "Punch") << "conditions still fire at time scale 0";
    Step(120);
    EXPECT_EQ(State(a), "Punch") << "but no state time passes";
}

struct ConditionCase {
    const char* name;
    // Called between frames; the one Step() after it does the evaluation.
    std::function<void(Animator&)> set;
    const char* expected;
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
};

class Conditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, ChooseTheState) {
    Animator& a = MakeAnimator();
    GetParam().set(a);
    Step();
    EXPECT_EQ(State(a), GetParam().expected);
}

// Greater is strict, so a speed of exactly 0.5 stays in Idle. In the last case both Busy and Run
// are open from Idle, and Busy wins because its transition stands earlier in the controller,
// although the speed was set first.
INSTANTIATE_TEST_SUITE_P(
    Animator, Conditions,
    ::testing::Values(ConditionCase{"BoolTrue", [](Animator& a) { a.SetBool("busy", true); }, "Busy"},
                      ConditionCase{"BoolFalse", [](Animator& a) { a.SetBool("busy", false); }, "Idle"},
                      ConditionCase{"FloatAbove", [](Animator& a) { a.SetFloat("speed", 0.6f); }, "Run"},
                      ConditionCase{"FloatAtTheBoundIsNotAbove", [](Animator& a) { a.SetFloat("speed", 0.5f); }, "Idle"},
                      ConditionCase{"FloatBelow", [](Animator& a) { a.SetFloat("speed", -0.6f); }, "Crawl"},
                      ConditionCase{"IntEquals", [](Animator& a) { a.SetInteger("mode", 2); }, "Mode2"},
                      ConditionCase{"IntOther", [](Animator& a) { a.SetInteger("mode", 3); }, "Idle"},
                      ConditionCase{"EarlierTransitionWins",
                                    [](Animator& a) {
                                        a.SetFloat("speed", 1);
                                        a.SetBool("busy", true);
                                    },
                                    "Busy"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ConditionsThatStopHoldingLeaveTheState) {
    Animator& a = MakeAnimator();
    a.SetFloat("speed", 1);
    Step();
    ASSERT_EQ(State(a), "Run");
    // Run goes back to Idle only when both of its conditions hold; 0 lies above -0.5 and below
    // 0.5.
    a.SetFloat("speed", 0);
    Step();
    EXPECT_EQ(State(a), "Idle");
    a.SetInteger("mode", 2);
    Step();
    ASSERT_EQ(State(a), "Mode2");
    a.SetInteger("mode", 1);
    Step();
    EXPECT_EQ(State(a), "Idle");
}

// The states are read right after the object is switched off and on, with no frame in between, so
// the reset must happen in that switch. The int returns to the default in the controller, 0, and
// does not keep its 7. The frames at the end show that the old speed does not lead back to Run.
TEST_F(AnimatorTest, DeactivationResetsStatesAndParameters) {
    Animator& a = MakeAnimator();
    a.SetFloat("speed", 1);
    a.SetInteger("mode", 7);
    Step();
    ASSERT_EQ(State(a), "Run");
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_EQ(State(a), "Idle");
    EXPECT_EQ(a.GetFloat("speed"), 0.0f);
    EXPECT_EQ(a.GetInteger("mode"), 0);
    Step(3);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorsDoNotAdvance) {
    Animator& a = MakeAnimator();
    a.SetEnabled(false);
    a.SetBool("busy", true);
    Step(5);
    EXPECT_EQ(State(a), "Idle");
    a.SetEnabled(true);
    // Set again after enabling, so the test does not depend on whether a value set while disabled
    // is kept.
    a.SetBool("busy", true);
    Step();
    EXPECT_EQ(State(a), "Busy");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtOnce) {
    Animator& a = MakeAnimator();
    // Takes effect without a frame and without a transition, and the state starts from its
    // beginning.
    a.Play("Punch");
    EXPECT_EQ(State(a), "Punch");
    EXPECT_EQ(a.currentState().normalizedTime, 0.0);
    // An unknown state leaves the current one alone and logs a single line.
    a.Play("Nowhere");
    EXPECT_EQ(State(a), "Punch");
    EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(AnimatorTest, UnknownParametersAndWrongTypesWarnOnceAndChangeNothing) {
    Animator& a = MakeAnimator();
    // Nine calls give three lines, one for each faulty use, so a mistake repeated in every frame
    // does not flood the log. Had either of the last two calls taken effect, the animator would
    // have moved to Punch or Busy.
    for (int i = 0; i < 3; ++i) {
        a.SetTrigger("kick");
        a.SetBool("punch", true);  // a trigger, not a bool
        a.SetFloat("busy", 1);
    }
    Step(2);
    EXPECT_EQ(State(a), "Idle");
    ASSERT_EQ(LogLines().size(), 3u);
    EXPECT_EQ(LogLines()[0], "warning: Animator on \"Figure\": controller \"test/Fighter\" has no parameter \"kick\"");
    EXPECT_TRUE(ErrorLines().empty());
}

// Without a controller the setters, the frames and the readers must all still work, since game
// code does not ask first. The state name is then empty, and there are no matrices to skin with.
// The error comes once and names the file that was looked for.
TEST_F(AnimatorTest, MissingControllerIsOneErrorAndAnInertAnimator) {
    Animator& a = MakeAnimator("NoSuchController");
    a.SetTrigger("punch");
    Step(3);
    EXPECT_FALSE(a.hasController());
    EXPECT_EQ(State(a), "");
    EXPECT_TRUE(a.skinMatrices().empty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("animators/NoSuchController.json: no such controller file"), std::string::npos);
}

// Fades, exit points of loops, any-state transitions and layers.
constexpr const char* kFades = R"({
  "parameters": [
    {"name": "go", "type": "bool"},
    {"name": "hit", "type": "trigger"},
    {"name": "wave", "type": "trigger"}
  ],
  "layers": [{
    "entry": "Loop",
    "states": [
      {"name": "Loop", "clip": "idle", "length": 1, "loop": true},
      {"name": "Next", "clip": "walk", "length": 1, "loop": true},
      {"name": "Hit", "clip": "hurt", "length": 0.5}
    ],
    "transitions": [
      {"from": "*", "to": "Hit", "conditions": [{"param": "hit"}], "duration": 0.2},
      {"from": "Hit", "to": "Loop", "hasExitTime": true, "exitTime": 1, "duration": 0},
      {"from": "Loop", "to": "Next", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"param": "go", "equals": true}], "duration": 0}
    ]
  }, {
    "name": "Arms",
    "mask": ["UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R"],
    "entry": "Down",
    "states": [
      {"name": "Down", "length": 1, "loop": true},
      {"name": "Waving", "clip": "call", "length": 1, "loop": true}
    ],
    "transitions": [
      {"from": "Down", "to": "Waving", "conditions": [{"param": "wave"}], "duration": 0},
      {"from": "Down", "to": "Waving", "conditions": [{"param": "hit"}], "duration": 0}
    ]
  }]
})";

class AnimatorFadeTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        tv::AnimatorController::Register("test/Fades", kFades);
        // Set before any animator is made. At 0.05 s a frame, the 0.2 s fade into Hit takes four
        // frames and the 0.5 s state ten.
        dt = 0.05;
    }
};

TEST_F(AnimatorFadeTest, DuringACrossFadeTheSourceIsStillCurrent) {
    Animator& a = MakeAnimator("test/Fades");
    // The fade begins in this frame, with no time on it yet. Three more frames bring it to 0.15 s,
    // and the fourth to 0.2 s, where Hit takes over.
    InUpdate([](Animator& an) { an.SetTrigger("hit"); });
    EXPECT_EQ(State(a), "Loop");
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.nextState().name, "Hit");
    Step(3);  // 0.15 s of a 0.2 s fade
    EXPECT_EQ(State(a), "Loop");
    Step();
    EXPECT_EQ(State(a), "Hit");
    EXPECT_FALSE(a.IsInTransition());
    // Hit does not start afresh when the fade ends: it has already run 0.2 s of its 0.5 s, so it
    // stands at 0.4.
    EXPECT_NEAR(a.currentState().normalizedTime, 0.2 / 0.5, 1e-9) << "the destination played during the fade";
}

TEST_F(AnimatorFadeTest, AnyStateTransitionDoesNotRestartItsOwnDestination) {
    Animator& a = MakeAnimator("test/Fades");
    // Moves the arms to Waving, which has no way out. Were they still Down, they would use up the
    // trigger themselves, and it would not stay armed for the check below.
    a.SetTrigger("wave");  // the arms layer takes "hit" only while down
    Step();
    a.Play("Hit");
    InUpdate([](Animator& an) { an.SetTrigger("hit"); });
    EXPECT_FALSE(a.IsInTransition()) << "no fade from Hit into itself";
    EXPECT_TRUE(a.GetBool("hit"));
    // Together with the frame in InUpdate() this makes ten frames, 0.5 s, so Hit leaves by its
    // exit time. One frame later the waiting trigger starts a new fade from Loop.
    Step(9);  // Hit has run its 0.5 s
    EXPECT_EQ(State(a), "Loop");
    Step();
    EXPECT_EQ(a.nextState().name, "Hit") << "the armed trigger fires from the next state";
}

// Loop lasts 1 s with its exit point at 0.5, so it can leave at 0.5 s, 1.5 s and so on, and at
// each of these moments the condition has to hold. A condition met at 0.55 s therefore waits
// almost a whole pass.
TEST_F(AnimatorFadeTest, LoopingExitPointWaitsForTheNextPass) {
    Animator& a = MakeAnimator("test/Fades");  // Loop at 0.05 s
    Step(10);  // 0.55: past the exit point of this pass
    a.SetBool("go", true);
    Step(2);  // 0.65
    EXPECT_EQ(State(a), "Loop") << "the condition came after this pass's exit point";
    Step(16);  // 1.45
    EXPECT_EQ(State(a), "Loop");
    // The exit point at 1.5 s falls on the first of these two frames. The second keeps the check
    // clear of rounding in the summed time.
    Step(2);  // 1.55: the exit point of the second pass
    EXPECT_EQ(State(a), "Next");
}

// Both layers have a transition on "hit". The base layer fades for 0.2 s, so Hit is still its next
// state, while the arms change with duration 0 and are in Waving at once. If the first layer to
// use the trigger reset it, the arms would stay Down.
TEST_F(AnimatorFadeTest, OneTriggerServesEveryLayerInTheSameEvaluation) {
    Animator& a = MakeAnimator("test/Fades");
    InUpdate([](Animator& an) { an.SetTrigger("hit"); });
    EXPECT_EQ(a.nextState(0).name, "Hit");
    EXPECT_EQ(a.currentState(1).name, "Waving") << "reset only after all layers were evaluated";
    EXPECT_FALSE(a.GetBool("hit"));
}

TEST_F(AnimatorFadeTest, AutomationReadsTheStateAndParameters) {
    MakeAnimator("test/Fades");
    // Names the controller that is already in use, so the animator should still report its entry
    // state afterwards.
    Ok("set Figure Animator.controller \"test/Fades\"");
    nlohmann::json f = Ok("get Figure Animator")["fields"];
    EXPECT_EQ(f["controller"], "test/Fades");
    EXPECT_EQ(f["state"], "Loop");
    // Nothing has set this parameter: a bool without a default in the controller starts as false.
    EXPECT_EQ(f["parameters"]["go"], false);
}

}  // namespace
}  // namespace tvtest
