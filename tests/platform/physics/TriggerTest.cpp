/*
 * Checks which overlaps of colliders are reported as Enter, Stay and Exit, to whom, and in which
 * step. Typically a test places a trigger, a partner and TriggerLog receivers, steps the
 * simulation and compares the recorded strings, such as "Enter Ball", with the list expected. An
 * overlap gives Enter in its first step and Stay in later ones; it ends with Exit if the colliders
 * part, but silently if one of them is deactivated, disabled or destroyed. Some tests change the
 * scene between steps or from within callbacks, and references to receivers destroyed that way
 * must not be read afterwards.
 */
#include "PhysicsFixture.h"

namespace tvtest {
namespace {

using tv::Object;
using Strings = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
  protected:
    /// A static trigger cube of edge 2 at the origin, with a log.
    TriggerLog& TriggerAtOrigin() {
        auto& box = Box("Trigger", glm::vec3(0.0f), glm::vec3(2.0f));
        box.isTrigger = true;
        return box.gameObject().AddComponent<TriggerLog>();
    }
};

// Enter takes the place of Stay in the first step of an overlap, so one step and three more give
// one Enter and three Stays. The three steps after the ball has left bring a single Exit. Each
// side's log names the other side.
TEST_F(TriggerTest, EnterOnceStayEveryStepExitOnLeaving) {
    TriggerLog& trigger = TriggerAtOrigin();
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(-5, 0, 0));
    TriggerLog& ballLog = ball.gameObject().AddComponent<TriggerLog>();
    Step(2);
    EXPECT_TRUE(trigger.events.empty());

    ball.transform().SetPosition(glm::vec3(0.5f, 0, 0));
    Step();
    EXPECT_EQ(trigger.events, Strings{"Enter Ball"});
    EXPECT_EQ(ballLog.events, Strings{"Enter Trigger"});

    Step(3);
    EXPECT_EQ(trigger.events, (Strings{"Enter Ball", "Stay Ball", "Stay Ball", "Stay Ball"}));

    ball.transform().SetPosition(glm::vec3(5, 0, 0));
    Step(3);
    EXPECT_EQ(trigger.events, (Strings{"Enter Ball", "Stay Ball", "Stay Ball", "Stay Ball", "Exit Ball"}));
    EXPECT_EQ(ballLog.events.back(), "Exit Trigger");
}

// Broadphase boxes are kept larger than their shapes, so a body gliding past a few centimetres
// away forms a pair with the trigger: only a real overlap counts.
TEST_F(TriggerTest, BodyGlidingJustBesideNeverEnters) {
    TriggerLog& trigger = TriggerAtOrigin();                      // faces at ±1
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(-4, 0, 1.55f));  // radius 0.5: 5 cm clear
    // At 8 m/s, 60 steps (1.2 s) carry the ball 9.6 m, from -4 to 5.6, past the whole trigger; the
    // position check makes sure it did not stop short.
    ball.SetVelocity(glm::vec3(8, 0, 0));
    Step(60);
    EXPECT_GT(ball.position().x, 3.0f);
    EXPECT_TRUE(trigger.events.empty());

    // The same path back, but the ball now reaches z 1.45 - 0.5 = 0.95, inside the face at 1. At
    // 0.16 m a step it overlaps for about a dozen steps, so it cannot skip over the trigger.
    ball.transform().SetPosition(glm::vec3(4, 0, 1.45f));  // 5 cm deep
    ball.SetVelocity(glm::vec3(-8, 0, 0));
    Step(60);
    EXPECT_EQ(trigger.Count("Enter"), 1);
    EXPECT_EQ(trigger.Count("Exit"), 1);
}

TEST_F(TriggerTest, StayComesOncePerFixedStepNotPerFrame) {
    TriggerLog& trigger = TriggerAtOrigin();
    Ball("Ball", glm::vec3(0, 0, 0));
    dt = 0.1;  // five fixed steps a frame
    Step();
    EXPECT_EQ(trigger.Count("Enter"), 1);
    EXPECT_EQ(trigger.Count("Stay"), 4);
}

// The log is cleared once the ball sleeps, so the ten Stays must come from steps in which nothing
// moved.
TEST_F(TriggerTest, ABodyAsleepInsideStaysReported) {
    TriggerLog& trigger = TriggerAtOrigin();
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0.0f));
    StepSeconds(5.0);
    ASSERT_TRUE(ball.IsSleeping());
    trigger.events.clear();
    Step(10);
    EXPECT_EQ(trigger.Count("Stay"), 10);
    EXPECT_EQ(trigger.Count("Exit"), 0);
}

// Pairs where neither side moves are not tested again, yet what changes must still be seen:
// a trigger appearing or moved over a sleeping body, a wall moved off a sleeping body's sensor.
class SleepingBody;

struct SleeperCase {
    const char* name;
    /// Arranges the change once the ball sleeps; the log that must see it.
    TriggerLog& (*change)(SleepingBody& t, tv::Rigidbody& ball);
    const char* expected;  // the event the change brings, then stays (or nothing) follow
    bool staysAsleep;      // moving a static wakes what lies near it; adding one does not
    friend void PrintTo(const SleeperCase& c, std::ostream* os) { *os << c.name; }
};

// The using declarations make the fixture's helpers public, because the change functions are free
// functions and not members of a test.
class SleepingBody : public TriggerTest, public ::testing::WithParamInterface<SleeperCase> {
  public:
    using PhysicsTest::Box;
    using PhysicsTest::Step;
    using PhysicsTest::StepSeconds;
};

// The ball ends at z 0.5 and the wall begins at 0.7, so they do not touch; the sensor, z 0.7 to
// 1.3, lies in the wall and gives wallLog its Enter. After the change the log is cleared, so what
// follows comes from the next five steps alone.
TEST_P(SleepingBody, SeesTriggersThatChangeAroundIt) {
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 0, 0));
    auto& wall = Box("Wall", glm::vec3(0, 0, 1.2f), glm::vec3(1.0f));
    auto& sensor = Sphere("Sensor", glm::vec3(0, 0, 1), 0.3f, &ball.gameObject());  // sits in the wall
    sensor.isTrigger = true;
    TriggerLog& wallLog = wall.gameObject().AddComponent<TriggerLog>();
    StepSeconds(5.0);
    ASSERT_TRUE(ball.IsSleeping());
    ASSERT_EQ(wallLog.Count("Enter"), 1);
    TriggerLog& log = GetParam().change(*this, ball);
    log.events.clear();
    Step(5);
    EXPECT_EQ(ball.IsSleeping(), GetParam().staysAsleep);
    const std::string expected = GetParam().expected;
    // True if the text begins with "Exit": an overlap that ended brings that one event, while one
    // that began goes on with four Stays.
    if (expected.rfind("Exit", 0) == 0) {
        EXPECT_EQ(log.events, Strings{expected});
    } else {
        EXPECT_EQ(log.events, (Strings{expected, "Stay Ball", "Stay Ball", "Stay Ball", "Stay Ball"}));
    }
}

TriggerLog& NewTriggerOver(SleepingBody& t, tv::Rigidbody&) {
    auto& zone = t.Box("Zone", glm::vec3(0, 0, 0), glm::vec3(1.0f));  // short of the sensor
    zone.isTrigger = true;
    return zone.gameObject().AddComponent<TriggerLog>();
}
// The zone is moved off before a step can see it over the ball, and moved back after three steps
// elsewhere. The overlap thus begins in the test's own steps.
TriggerLog& TriggerMovedOver(SleepingBody& t, tv::Rigidbody& ball) {
    TriggerLog& log = NewTriggerOver(t, ball);
    log.transform().SetPosition(glm::vec3(10, 0, 0));
    t.Step(3);
    log.transform().SetPosition(glm::vec3(0, 0, 0));
    return log;
}
// The zone's first Enter falls into the three steps here and is dropped when the test clears the
// log. The long wait gives the woken ball time to sleep again, as the case expects it asleep to
// the end.
TriggerLog& TriggerReactivatedOver(SleepingBody& t, tv::Rigidbody& ball) {
    TriggerLog& log = NewTriggerOver(t, ball);
    t.Step(3);
    log.gameObject().SetActive(false);  // wakes the ball: what rested on it must fall
    t.StepSeconds(5.0);
    log.gameObject().SetActive(true);
    return log;
}
TriggerLog& WallMovedOff(SleepingBody&, tv::Rigidbody&) {
    Object& wall = *Object::Find("Wall");
    wall.transform().SetPosition(glm::vec3(0, 0, 5));
    return *wall.GetComponent<TriggerLog>();
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SleepingBody,
    ::testing::Values(SleeperCase{"ATriggerAppearsOverIt", NewTriggerOver, "Enter Ball", true},
                      SleeperCase{"ATriggerIsMovedOverIt", TriggerMovedOver, "Enter Ball", false},
                      SleeperCase{"ATriggerComesBackOverIt", TriggerReactivatedOver, "Enter Ball", true},
                      SleeperCase{"TheWallLeavesItsSensor", WallMovedOff, "Exit Sensor", true}),
    [](const auto& info) { return std::string(info.param.name); });

// After 0.7 s the ball's centre has fallen about 2.4 m to y 0.6, still inside. Its top passes the
// trigger's bottom at y -1 after about 0.96 s, so the next 2 s include the Exit.
TEST_F(TriggerTest, BodyFallingIntoTriggerEntersWhileInside) {
    TriggerLog& trigger = TriggerAtOrigin();
    Ball("Ball", glm::vec3(0, 3, 0), /*gravity=*/true);
    StepSeconds(0.7);  // the ball's bottom passes the trigger's top (y 1) after about 0.55 s
    EXPECT_EQ(trigger.Count("Enter"), 1);
    StepSeconds(2.0);
    EXPECT_EQ(trigger.Count("Exit"), 1);  // fell through: a trigger stops nothing
}

struct EndCase {
    const char* name;
    void (*end)(Object& trigger, Object& ball);
    void (*restore)(Object& trigger, Object& ball);  // null: nothing comes back
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class OverlapEnd : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

// One side is taken out of the world rather than moved away, so the overlap ends without Exit.
// Bringing it back counts as a new overlap: a second Enter on both sides, not a Stay.
TEST_P(OverlapEnd, IsSilentAndReturningGivesANewEnter) {
    TriggerLog& trigger = TriggerAtOrigin();
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 0, 0));
    TriggerLog& ballLog = ball.gameObject().AddComponent<TriggerLog>();
    Step();
    ASSERT_EQ(trigger.events, Strings{"Enter Ball"});

    GetParam().end(trigger.gameObject(), ball.gameObject());
    Step(3);
    EXPECT_EQ(trigger.Count("Exit"), 0);
    EXPECT_EQ(trigger.Count("Stay"), 0);
    // Has to return before ballLog is read, because in the case without restore the log was
    // destroyed together with the ball.
    if (!GetParam().restore) return;
    EXPECT_EQ(ballLog.Count("Exit"), 0);

    GetParam().restore(trigger.gameObject(), ball.gameObject());
    Step();
    EXPECT_EQ(trigger.events, (Strings{"Enter Ball", "Enter Ball"}));
    EXPECT_EQ(ballLog.events, (Strings{"Enter Trigger", "Enter Trigger"}));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapEnd,
    ::testing::Values(EndCase{"BallDeactivated", [](Object&, Object& b) { b.SetActive(false); },
                              [](Object&, Object& b) { b.SetActive(true); }},
                      EndCase{"TriggerDeactivated", [](Object& t, Object&) { t.SetActive(false); },
                              [](Object& t, Object&) { t.SetActive(true); }},
                      EndCase{"BallColliderDisabled",
                              [](Object&, Object& b) { b.GetComponent<tv::Collider>()->SetEnabled(false); },
                              [](Object&, Object& b) { b.GetComponent<tv::Collider>()->SetEnabled(true); }},
                      EndCase{"BallDestroyed", [](Object&, Object& b) { tv::DestroyImmediate(&b); },
                              nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct PartnerCase {
    const char* name;
    bool body;
    bool kinematic;
    int enters;
    friend void PrintTo(const PartnerCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerPartner : public TriggerTest, public ::testing::WithParamInterface<PartnerCase> {};

// Two colliders without a body form no reported pair, though the boxes overlap from the start; one
// body, kinematic or dynamic, is enough.
TEST_P(TriggerPartner, ReportsOnlyWhenARigidBodyTakesPart) {
    TriggerLog& trigger = TriggerAtOrigin();
    auto& other = Box("Other", glm::vec3(0.5f, 0, 0));
    if (GetParam().body) {
        auto& body = other.gameObject().AddComponent<tv::Rigidbody>();
        body.useGravity = false;
        body.isKinematic = GetParam().kinematic;
    }
    Step(3);
    EXPECT_EQ(trigger.Count("Enter"), GetParam().enters);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerPartner,
                         ::testing::Values(PartnerCase{"StaticCollider", false, false, 0},
                                           PartnerCase{"KinematicBody", true, true, 1},
                                           PartnerCase{"DynamicBody", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TwoStaticTriggersNeverReport) {
    TriggerLog& trigger = TriggerAtOrigin();
    auto& other = Sphere("Other", glm::vec3(0.2f, 0, 0));
    other.isTrigger = true;
    TriggerLog& otherLog = other.gameObject().AddComponent<TriggerLog>();
    Step(3);
    EXPECT_TRUE(trigger.events.empty());
    EXPECT_TRUE(otherLog.events.empty());
}

// The log sits on the carrier, not on the sensor, and hears through the body. The carrier has no
// collider of its own, so starting at the wall's centre reports nothing.
TEST_F(TriggerTest, TriggerOnABodyMeetsStaticColliders) {
    Box("Wall", glm::vec3(0, 0, 0), glm::vec3(1.0f));
    Object& carrier = At("Carrier", glm::vec3(0, 0, 0));
    auto& body = carrier.AddComponent<tv::Rigidbody>();
    body.isKinematic = true;
    auto& sensor = Sphere("Sensor", glm::vec3(5, 0, 0), 0.5f, &carrier);
    sensor.isTrigger = true;
    TriggerLog& carrierLog = carrier.AddComponent<TriggerLog>();
    Step();
    EXPECT_TRUE(carrierLog.events.empty());
    carrier.transform().SetPosition(glm::vec3(-5, 0, 0));  // the sensor now sits on the wall
    Step();
    EXPECT_EQ(carrierLog.events, Strings{"Enter Wall"});
}

// The body has one collider, Hand, so the trigger hears that name and not Root. The event goes to
// both logs on the hand and to the one on the body's object, once each.
TEST_F(TriggerTest, EventsReachEveryComponentOfBothObjectsAndTheBodysObject) {
    TriggerLog& trigger = TriggerAtOrigin();
    Object& root = At("Root", glm::vec3(5, 0, 0));
    auto& body = root.AddComponent<tv::Rigidbody>();
    body.useGravity = false;
    TriggerLog& rootLog = root.AddComponent<TriggerLog>();
    rootLog.SetEnabled(false);  // disabled components hear trigger events too
    auto& hand = Sphere("Hand", glm::vec3(5, 0, 0), 0.25f, &root);
    TriggerLog& handLog = hand.gameObject().AddComponent<TriggerLog>();
    TriggerLog& handLog2 = hand.gameObject().AddComponent<TriggerLog>();
    Step();
    root.transform().SetPosition(glm::vec3(0, 0, 0));
    Step();
    EXPECT_EQ(trigger.events, Strings{"Enter Hand"});
    EXPECT_EQ(handLog.events, Strings{"Enter Trigger"});
    EXPECT_EQ(handLog2.events, Strings{"Enter Trigger"});
    EXPECT_EQ(rootLog.events, Strings{"Enter Trigger"});
}

// The overlap is tracked even while nobody listens: a receiver added later gets Stay, not a
// belated Enter.
TEST_F(TriggerTest, AReceiverAddedDuringAnOverlapHearsFromTheNextStep) {
    // The trigger's object has no receiver at first, loses its only one later, and gains others.
    auto& box = Box("Trigger", glm::vec3(0.0f), glm::vec3(2.0f));
    box.isTrigger = true;
    Ball("Ball", glm::vec3(0, 0, 0));
    Step(2);
    TriggerLog& first = box.gameObject().AddComponent<TriggerLog>();
    Step();
    EXPECT_EQ(first.events, Strings{"Stay Ball"});
    tv::Destroy(&first);
    Step(2);  // gone at the end of the frame
    TriggerLog& second = box.gameObject().AddComponent<TriggerLog>();
    Step();
    EXPECT_EQ(second.events, Strings{"Stay Ball"});
    // The copy brings its own collider, which forms a new pair with the ball, so its log gets
    // Enter although the original is already at Stay.
    Object& copy = tv::Instantiate(box.gameObject());
    Step();
    EXPECT_EQ(copy.GetComponent<TriggerLog>()->events, Strings{"Enter Ball"})
        << "a copy's receivers hear too";
}

// Each callback reaches the classes that define it, however the others on the same objects
// come and go: one listening for overlaps to begin and end, one for every step inside.
class EdgeLog : public tv::Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(tv::Collider& other) override { events.push_back("Enter " + other.name()); }
    void OnTriggerExit(tv::Collider& other) override { events.push_back("Exit " + other.name()); }
};
class StayCount : public tv::Component {
public:
    int stays = 0;
    void OnTriggerStay(tv::Collider&) override { ++stays; }
};

// Three steps inside give one Enter and two Stays, and the hand's count then grows by one a step:
// 4 after two more, 5 after another. The last step, after the hand has left, brings Exit and no
// Stay.
TEST_F(TriggerTest, EachCallbackReachesTheClassesThatDefineIt) {
    auto& box = Box("Trigger", glm::vec3(0.0f), glm::vec3(2.0f));
    box.isTrigger = true;
    EdgeLog& edges = box.gameObject().AddComponent<EdgeLog>();
    Object& root = At("Root", glm::vec3(5, 0, 0));
    root.AddComponent<tv::Rigidbody>().useGravity = false;
    StayCount& onBody = root.AddComponent<StayCount>();  // hears through the hand it carries
    auto& hand = Sphere("Hand", glm::vec3(5, 0, 0), 0.25f, &root);
    StayCount& onHand = hand.gameObject().AddComponent<StayCount>();
    EdgeLog& handEdges = hand.gameObject().AddComponent<EdgeLog>();
    Step();
    root.transform().SetPosition(glm::vec3(0.0f));
    Step(3);
    EXPECT_EQ(edges.events, Strings{"Enter Hand"});
    EXPECT_EQ(handEdges.events, Strings{"Enter Trigger"});
    EXPECT_EQ(onHand.stays, 2);
    EXPECT_EQ(onBody.stays, 2);

    tv::Destroy(&handEdges);  // the stays go on without it
    tv::Destroy(&onBody);
    Step(2);
    EXPECT_EQ(onHand.stays, 4);
    StayCount& later = box.gameObject().AddComponent<StayCount>();
    Step();
    EXPECT_EQ(later.stays, 1);
    EXPECT_EQ(onHand.stays, 5);

    root.transform().SetPosition(glm::vec3(5, 0, 0));
    Step();
    EXPECT_EQ(edges.events, (Strings{"Enter Hand", "Exit Hand"}));
    EXPECT_EQ(onHand.stays, 5);
}

// Hand's new parent carries another body, so the receiver changes while the hand has not moved.
// First gets nothing more, not even an Exit; whether Second starts with Enter is left open, and
// just its last event is checked.
TEST_F(TriggerTest, AColliderMovedToAnotherBodyTellsThatBodysObjectOnly) {
    TriggerLog& trigger = TriggerAtOrigin();
    // The return type is spelled out, since a deduced one would drop the reference and return a
    // copy of the log.
    auto body = [&](const std::string& name) -> TriggerLog& {
        Object& root = At(name, glm::vec3(0, 0, 0));
        root.AddComponent<tv::Rigidbody>().useGravity = false;
        return root.AddComponent<TriggerLog>();
    };
    TriggerLog& first = body("First");
    TriggerLog& second = body("Second");
    auto& hand = Sphere("Hand", glm::vec3(0, 0, 0), 0.25f, &first.gameObject());
    Step();
    ASSERT_EQ(first.events, Strings{"Enter Trigger"});
    hand.transform().SetParent(&second.transform());
    Step(2);
    EXPECT_EQ(first.events, Strings{"Enter Trigger"});
    ASSERT_FALSE(second.events.empty());
    EXPECT_EQ(second.events.back(), "Stay Trigger");
    EXPECT_GE(trigger.Count("Stay Hand"), 1);
}

// The pair with B1 comes first because B1 was made first, although B2 lies at the smaller x.
// Within each pair the trigger's receiver is called before the ball's.
TEST_F(TriggerTest, PairsOfOneStepComeInTheOrderTheCollidersJoined) {
    // A member function of a local class cannot use the enclosing function's automatic variables,
    // so the list is static, and it is cleared in case the test runs again in the same process.
    static Strings order;
    order.clear();
    struct Recorder : tv::Component {
        void OnTriggerEnter(tv::Collider& other) override { order.push_back(name() + "<" + other.name()); }
    };
    auto& trigger = Box("Trigger", glm::vec3(0.0f), glm::vec3(2.0f));
    trigger.isTrigger = true;
    trigger.gameObject().AddComponent<Recorder>();
    // Made in this order, placed in the opposite order along x.
    Ball("B1", glm::vec3(0.6f, 0, 0)).gameObject().AddComponent<Recorder>();
    Ball("B2", glm::vec3(-0.6f, 0, 0)).gameObject().AddComponent<Recorder>();
    Step();
    EXPECT_EQ(order, (Strings{"Trigger<B1", "B1<Trigger", "Trigger<B2", "B2<Trigger"}));
}

// The thrower is added ahead of the log, so the exception must not cut off the receivers after it.
// One step brings one Enter and hence exactly one error line.
TEST_F(TriggerTest, ThrowingCallbackIsLoggedAndOthersStillHear) {
    struct Thrower : tv::Component {
        void OnTriggerEnter(tv::Collider&) override { throw std::runtime_error("trigger failed on purpose"); }
    };
    auto& box = Box("Trigger", glm::vec3(0.0f), glm::vec3(2.0f));
    box.isTrigger = true;
    box.gameObject().AddComponent<Thrower>();
    TriggerLog& log = box.gameObject().AddComponent<TriggerLog>();
    Ball("Ball", glm::vec3(0.0f));
    Step();
    EXPECT_EQ(log.events, Strings{"Enter Ball"});
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("trigger failed on purpose"), std::string::npos);
}

// The killer is added ahead of the log and destroys the ball during the first Enter. The log's
// turn comes after that, so it must hear nothing about a collider that no longer exists.
TEST_F(TriggerTest, CallbackDestroyingTheOtherSideEndsItsEventsQuietly) {
    struct Killer : tv::Component {
        void OnTriggerEnter(tv::Collider& other) override { tv::DestroyImmediate(&other.gameObject()); }
    };
    auto& box = Box("Trigger", glm::vec3(0.0f), glm::vec3(2.0f));
    box.isTrigger = true;
    box.gameObject().AddComponent<Killer>();
    TriggerLog& log = box.gameObject().AddComponent<TriggerLog>();
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0.0f));
    TriggerLog& ballLog = ball.gameObject().AddComponent<TriggerLog>();
    (void)ballLog;  // destroyed with the ball: it must not be called
    Step(3);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(tv::Object::Find("Ball"), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TriggerTest, IgnoredLayerPairsReportNothingUntilRestored) {
    TriggerLog& trigger = TriggerAtOrigin();
    trigger.gameObject().layer = 9;
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0.0f));
    ball.gameObject().layer = 8;
    tv::Physics::IgnoreLayerCollision(8, 9);
    Step(2);
    EXPECT_TRUE(trigger.events.empty());
    tv::Physics::IgnoreLayerCollision(9, 8, false);
    Step();
    EXPECT_EQ(trigger.events, Strings{"Enter Ball"});
}

// The ball starts on a layer that may meet 9, so the overlap begins. Switching it to 8 ends it
// with an Exit, unlike deactivation, which is silent.
TEST_F(TriggerTest, ChangingALayerAtRunTimeIsHonoured) {
    TriggerLog& trigger = TriggerAtOrigin();
    trigger.gameObject().layer = 9;
    tv::Physics::IgnoreLayerCollision(8, 9);
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0.0f));
    Step();
    ASSERT_EQ(trigger.events, Strings{"Enter Ball"});
    ball.gameObject().layer = 8;
    Step();
    EXPECT_EQ(trigger.events, (Strings{"Enter Ball", "Exit Ball"}));
}

// A scene's LayerCollisions keeps its pairs apart while it lives: a ball on layer 8 passes
// through a layer-9 floor and no trigger of layer 9 hears it; once the scene is gone, the
// matrix is as before, a pair it found apart included.
TEST_F(TriggerTest, ASceneKeepsItsLayerPairsApartWhileItLives) {
    tv::Physics::IgnoreLayerCollision(3, 4);
    LoadSceneText(R"({"scene": "Test", "objects": [
        {"name": "Matrix", "components": [{"type": "LayerCollisions", "ignore": [8, 9, 3, 4, 40, 1, 5]}]},
        {"name": "Floor", "position": [0, -0.5, 0], "layer": 9,
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Zone", "position": [0, -3, 0], "layer": 9,
         "components": [{"type": "BoxCollider", "size": [20, 2, 20], "isTrigger": true}]},
        {"name": "Ball", "position": [0, 0.5, 0], "layer": 8,
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}
    ]})");
    auto& zone = tv::Object::Find("Zone")->AddComponent<TriggerLog>();
    EXPECT_TRUE(tv::Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(tv::Physics::GetIgnoreLayerCollision(5, 1))
        << "the pair out of range and the odd number are left out";
    // Free fall for 1 s covers about 5 m, from 0.5 to -4.5, below the zone's bottom at -4.
    StepSeconds(1.0);
    EXPECT_LT(tv::Object::Find("Ball")->transform().position().y, -4.0f) << "through the floor and the zone";
    EXPECT_TRUE(zone.events.empty());
    LoadSceneText(R"({"scene": "Next", "objects": []})");
    EXPECT_FALSE(tv::Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(tv::Physics::GetIgnoreLayerCollision(3, 4)) << "apart before the scene: not its to undo";
}

}  // namespace
}  // namespace tvtest

namespace tvtest {
namespace {

// Callbacks that change the world under the dispatcher's feet: every one must be safe.
class Hostile : public tv::Component {
  public:
    // Counted per component and raised before the switch, so the first call moves the other side,
    // the second queries, the third destroys, the fourth disables and the fifth spawns; then the
    // cycle repeats.
    int calls = 0;
    void OnTriggerEnter(tv::Collider& other) override { Mess(other); }
    void OnTriggerStay(tv::Collider& other) override { Mess(other); }
    void Mess(tv::Collider& other) {
        ++calls;
        switch (calls % 5) {
            case 0:
                tv::Object::Create("Spawned").AddComponent<tv::SphereCollider>().isTrigger = true;
                break;
            case 1:
                other.transform().SetPosition(other.transform().position() + glm::vec3(0.01f, 0, 0));
                break;
            case 2:
                tv::Physics::OverlapSphere(glm::vec3(0), 3.0f);
                break;
            case 3:
                // The zone has no body and is spared here, so the test can still read its counter
                // at the end. When the other side is a part, its whole body goes, with the second
                // part and its own Hostile, while their events may still be pending.
                if (other.attachedRigidbody()) tv::DestroyImmediate(&other.attachedRigidbody()->gameObject());
                break;
            default:
                other.SetEnabled(false);
                break;
        }
    }
};

// The zone covers x -3 to 3 and the bodies start at -2 to 2, so overlaps begin in the first step.
// Each body has two parts and thus two pairs with the zone, and a callback for one can remove the
// other. Later rounds add bodies among the survivors.
TEST_F(PhysicsTest, CallbacksMayAddMoveQueryDisableAndDestroy) {
    auto& zone = Box("Zone", glm::vec3(0), glm::vec3(6.0f));
    zone.isTrigger = true;
    Hostile& hostile = zone.gameObject().AddComponent<Hostile>();
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 6; ++i) {
            tv::Object& body = At("Body", glm::vec3(-2.0f + 0.8f * i, 0, 0));
            body.AddComponent<tv::Rigidbody>().useGravity = false;
            Sphere("Part", body.transform().position(), 0.3f, &body);
            Box("Part", body.transform().position() + glm::vec3(0, 0.5f, 0), glm::vec3(0.3f), &body);
            body.AddComponent<Hostile>();
        }
        Step(6);
    }
    // More than ten calls on the zone's component mean that its cycle of five actions came round
    // at least twice.
    EXPECT_GT(hostile.calls, 10);
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace tvtest
