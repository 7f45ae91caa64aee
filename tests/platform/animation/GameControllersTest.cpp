// The shipped controllers behave as the game's logic expects of the states it reads.
#include "platform/animation/Animator.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Animator;

// Each test drives an Animator through one shipped controller: it sets the parameters, steps the
// fixture's simulated clock and compares the name of the current state. During a fade that name is
// still the source state's, so the waits have to outlast the fade as well as the trigger. Run
// makes the object and takes the first step before a test sets anything; a test that needs a
// parameter in place earlier has to build its Animator itself.
class GameControllersTest : public EngineTest {
protected:
    Animator& Run(const std::string& controller) {
        auto& a = Make(controller).AddComponent<Animator>();
        a.controller = controller;
        Step();
        return a;
    }
    static bool Punching(const Animator& a) {
        return a.GetCurrentStateName() == "CrossPunch" || a.GetCurrentStateName() == "PunchCombo";
    }
};

TEST_F(GameControllersTest, PlayerCrossPunchEndsWithinTheComboSecond) {
    Animator& a = Run("Player");
    a.SetTrigger("punch");
    Step();
    EXPECT_EQ(a.nextState().name, "CrossPunch") << "fading in; the source is current until the fade ends";
    StepSeconds(0.1);
    EXPECT_EQ(a.GetCurrentStateName(), "CrossPunch");
    // Starts at 0.1 because that much of the punch has already been stepped above. The cap of 5
    // makes a punch that never ends fail the check below instead of looping forever.
    double held = 0.1;
    while (Punching(a) && held < 5) {
        Step();
        held += dt;
    }
    EXPECT_GT(held, 0.5) << "a second press half a second later still finds the punch playing";
    EXPECT_LT(held, 1.0) << "a press within the second after it ended can order the combo";
    // The loop ended with neither punch state current, so the combo is ordered here after the
    // single punch is over. The two later checks fall about 1.65 s and 3.15 s after this trigger.
    a.SetTrigger("multipunch");
    StepSeconds(0.15);
    EXPECT_EQ(a.GetCurrentStateName(), "PunchCombo");
    StepSeconds(1.5);
    EXPECT_TRUE(Punching(a)) << "the combo lasts long enough for a punch sound each second";
    StepSeconds(1.5);
    EXPECT_FALSE(Punching(a));
}

TEST_F(GameControllersTest, PlayerFallsAndComesBack) {
    Animator& a = Run("Player");
    a.SetFloat("InputV", 1);
    a.SetBool("Run", true);
    Step(10);
    ASSERT_EQ(a.GetCurrentStateName(), "Run");
    a.SetTrigger("fall");
    StepSeconds(0.5);
    EXPECT_EQ(a.GetCurrentStateName(), "Falling");
    StepSeconds(5);
    EXPECT_EQ(a.GetCurrentStateName(), "Falling") << "falls until brought back";
    // Cleared before the return is requested, so that a fall request still pending cannot compete
    // with it.
    a.ResetTrigger("fall");
    a.SetTrigger("IamBack");
    StepSeconds(0.5);
    EXPECT_NE(a.GetCurrentStateName(), "Falling");
}

TEST_F(GameControllersTest, PlayerWalksOrRunsByTheRunFlagAndStopsWithTheInput) {
    Animator& a = Run("Player");
    // Small and negative on purpose: a controller that tested for input above zero would leave the
    // figure idle here.
    a.SetFloat("InputH", -0.3f);
    StepSeconds(0.3);
    EXPECT_EQ(a.GetCurrentStateName(), "Walk");
    a.SetBool("Run", true);
    StepSeconds(0.3);
    EXPECT_EQ(a.GetCurrentStateName(), "Run");
    a.SetFloat("InputH", 0);
    StepSeconds(0.3);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "a held Run flag with no input stands still";
}

TEST_F(GameControllersTest, SpawnedZombieLeapsOnceThenAwaitsOrders) {
    for (const char* kind : {"WarZombie", "Yaku", "ZombieGirl"}) {
        SCOPED_TRACE(kind);
        Animator& a = Run(kind);
        EXPECT_EQ(a.GetCurrentStateName(), "Jump Attack");
        StepSeconds(2);
        EXPECT_EQ(a.GetCurrentStateName(), "Idle");
        a.SetTrigger("Run");
        StepSeconds(0.3);
        EXPECT_EQ(a.GetCurrentStateName(), "Run");
        a.SetTrigger("Attack");
        // Both calls come before the next step, so the animator is evaluated with Attack set and
        // Run cleared.
        a.ResetTrigger("Run");
        StepSeconds(0.3);
        EXPECT_EQ(a.GetCurrentStateName(), "Attack");
    }
}

TEST_F(GameControllersTest, ScreamingZombieSkipsTheLeapAndWakesToIdle) {
    // Run is not used because it steps once, and the leap would have begun before the flag was
    // set.
    auto& a = Make("Zombie").AddComponent<Animator>();
    a.controller = "WarZombie";
    a.SetBool("IsScream", true);  // the zombie's Start, before the first evaluation
    Step();
    StepSeconds(0.3);
    EXPECT_EQ(a.GetCurrentStateName(), "Scream");
    StepSeconds(3);
    EXPECT_EQ(a.GetCurrentStateName(), "Scream");
    a.SetBool("IsScream", false);
    StepSeconds(0.5);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

TEST_F(GameControllersTest, ZombieKilledByAHitDiesAndStaysDead) {
    Animator& a = Run("Yaku");
    // Waits out the spawn leap, so that Run is requested from Idle.
    StepSeconds(2);
    a.SetTrigger("Run");
    StepSeconds(0.5);
    a.SetTrigger("Gut");  // a lethal hit: the reaction, then the death, in one call
    a.SetTrigger("Dead");
    StepSeconds(0.5);
    EXPECT_EQ(a.GetCurrentStateName(), "Dead");
    a.SetTrigger("Run");
    a.SetTrigger("Gut");
    StepSeconds(3);
    EXPECT_EQ(a.GetCurrentStateName(), "Dead");
}

TEST_F(GameControllersTest, PersonReactsToEachRequest) {
    Animator& a = Run("People");
    EXPECT_EQ(a.GetCurrentStateName(), "Trapped");
    // Triggers and states share their names here, so one string serves as request and expectation.
    // Running comes twice, to enter it from Dance as well, and Dead comes last because no later
    // request leaves it.
    for (const char* request : {"Running", "Terrified", "Idle", "Dance", "Running", "Dead"}) {
        a.SetTrigger(request);
        StepSeconds(0.5);
        EXPECT_EQ(a.GetCurrentStateName(), request);
    }
    a.SetTrigger("Dance");
    StepSeconds(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Dead");
}

}  // namespace
}  // namespace tvtest
