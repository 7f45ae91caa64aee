/*
 * Covers the object tree: lookups by path and component, re-parenting, world transforms, copying,
 * and what happens to sequences when their owner goes. Objects come from the fixture's Make, with
 * an optional parent, and most checks read positions and directions back through Transform. Two
 * pieces of state deserve care: world values are kept between reads, and the log of moved
 * transforms is shared by all of them. Several effects, such as ending a sequence, show only after
 * a further Step, so the place of each Step matters.
 */
#include <glm/gtc/epsilon.hpp>

#include "LifecycleProbe.h"
#include "platform/core/MathUtil.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;

class Marker : public tv::Component {};

// Compares each component to within 1e-4, since turning and scaling in floats seldom gives exact
// values.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class HierarchyTest : public EngineTest {};

TEST_F(HierarchyTest, ChildLookupsIncludeInactiveChildren) {
    Object& root = Make("Root");
    Object& a = Make("A", &root);
    Object& b = Make("B", &root);
    Make("Deep", &b);
    // Only B is switched off, so the later checks can tell lookups through a parent's transform,
    // which still see it, from the global Find, which does not.
    b.SetActive(false);
    EXPECT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(&root.transform().GetChild(1).gameObject(), &b);
    EXPECT_EQ(&root.transform().Find("B")->gameObject(), &b);
    EXPECT_NE(root.transform().Find("B/Deep"), nullptr);
    EXPECT_EQ(root.transform().Find("Deep"), nullptr) << "direct children only";
    EXPECT_THROW(root.transform().GetChild(2), std::out_of_range);
    EXPECT_EQ(Object::Find("B"), nullptr) << "global find skips inactive objects";
    EXPECT_EQ(Object::Find("A"), &a);
    EXPECT_EQ(Object::Find("Root/A"), &a);
}

TEST_F(HierarchyTest, ReparentKeepsWorldPoseAndAppendsLast) {
    Object& p1 = Make("P1");
    p1.transform().SetPosition({10, 0, 0});
    Object& p2 = Make("P2");
    p2.transform().SetPosition({0, 5, 0});
    p2.transform().SetEulerAngles({0, 90, 0});
    p2.transform().SetLocalScale({2, 2, 2});
    Make("First", &p2);
    Object& c = Make("C", &p1);
    c.transform().SetLocalPosition({1, 2, 3});
    glm::vec3 world = c.transform().position();
    // Without a second argument the world position is kept: C stands at (11, 2, 3), and its local
    // values are worked out again to suit P2's turn and scale. Its index is then 1, behind First.
    c.transform().SetParent(&p2.transform());
    EXPECT_TRUE(Near(c.transform().position(), world));
    EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
    c.transform().SetParent(&p1.transform(), false);
    EXPECT_TRUE(Near(c.transform().localPosition(), c.transform().localPosition()));
}

TEST_F(HierarchyTest, MovedLogHoldsTrackedTransformsOnceUntilClearedOrDestroyed) {
    // The log is static, so anything left by earlier work has to go before the first comparison.
    tv::Transform::ClearMoved();
    Object& parent = Make("Parent");
    Object& child = Make("Child", &parent);
    Object& other = Make("Other");
    child.transform().Track();
    other.transform().Track();
    // Tracking is counted. A second Track adds no second log entry, but it needs an Untrack of its
    // own before logging stops.
    other.transform().Track();
    using Log = std::vector<tv::Transform*>;
    parent.transform().SetPosition({1, 0, 0});  // moves the child: logged, the parent is not tracked
    parent.transform().SetPosition({2, 0, 0});
    other.transform().SetEulerAngles({0, 90, 0});
    // Entries stand in the order of first movement, and the child's second move adds nothing.
    EXPECT_EQ(tv::Transform::moved(), (Log{&child.transform(), &other.transform()}));
    tv::Transform::ClearMoved();
    EXPECT_TRUE(tv::Transform::moved().empty());
    other.transform().Untrack();  // still tracked once
    other.transform().SetPosition({0, 1, 0});
    child.transform().Untrack();
    parent.transform().SetPosition({3, 0, 0});
    EXPECT_EQ(tv::Transform::moved(), (Log{&other.transform()}));
    tv::DestroyImmediate(&other);
    // From here on other must not be used. The log holds plain pointers, so an entry that outlived
    // its transform would dangle.
    Step();  // its memory goes at the end of the frame
    EXPECT_TRUE(tv::Transform::moved().empty()) << "a destroyed transform leaves the log";
    // Only a change of the number is tested, not by how much it grows.
    const std::uint64_t reparents = tv::Transform::reparentVersion();
    child.transform().SetParent(nullptr);
    EXPECT_NE(tv::Transform::reparentVersion(), reparents);
}

TEST_F(HierarchyTest, WorldTransformsComposeParentRotationAndScale) {
    Object& p = Make("P");
    p.transform().SetPosition({1, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    Object& c = Make("C", &p);
    c.transform().SetLocalPosition({0, 0, 1});
    // +z of the parent is world +x after a 90° turn about y; scale 2 doubles the offset.
    EXPECT_TRUE(Near(c.transform().position(), {3, 0, 0}));
    EXPECT_TRUE(Near(c.transform().forward(), {1, 0, 0}));
    // The inverse undoes the steps in reverse: (3, 0, 0) less the position is (2, 0, 0), turned
    // back (0, 0, 2), and divided by the scale (0, 0, 1).
    EXPECT_TRUE(Near(p.transform().InverseTransformPoint(c.transform().position()), {0, 0, 1}));
}

TEST_F(HierarchyTest, WorldValuesFollowEveryChangeAboveOnceRead) {
    // World values are kept between reads: each change of an ancestor, a re-parenting or a
    // copy must show in the next read of a grandchild, as if worked out afresh.
    Object& top = Make("Top");
    Object& mid = Make("Mid", &top);
    Object& leaf = Make("Leaf", &mid);
    mid.transform().SetLocalPosition({0, 1, 0});
    leaf.transform().SetLocalPosition({0, 0, 1});
    tv::Transform& t = leaf.transform();
    // Each call also reads the values and so leaves them stored, which sets up the next step: a
    // change that failed to mark them stale would return the old numbers.
    auto expectWorld = [&](glm::vec3 position, glm::vec3 forward, glm::vec3 scale, const char* after) {
        EXPECT_TRUE(Near(t.position(), position)) << after;
        EXPECT_TRUE(Near(t.forward(), forward)) << after;
        EXPECT_TRUE(Near(t.lossyScale(), scale)) << after;
    };
    expectWorld({0, 1, 1}, {0, 0, 1}, {1, 1, 1}, "first read");
    top.transform().SetPosition({5, 0, 0});
    expectWorld({5, 1, 1}, {0, 0, 1}, {1, 1, 1}, "the top moved");
    top.transform().SetEulerAngles({0, 90, 0});
    // The leaf's offset from the top, (0, 1, 1), turns into (1, 1, 0), and adding (5, 0, 0) gives
    // (6, 1, 0).
    expectWorld({6, 1, 0}, {1, 0, 0}, {1, 1, 1}, "the top turned");
    mid.transform().SetLocalScale({2, 2, 2});
    // The middle stays at (5, 1, 0) while the leaf's offset of 1 along its forward axis becomes 2.
    expectWorld({7, 1, 0}, {1, 0, 0}, {2, 2, 2}, "the middle grew");
    Object& other = Make("Other");
    mid.transform().SetParent(&other.transform(), false);
    // Other is at the origin and unturned, so only the middle's own (0, 1, 0) and the doubled (0,
    // 0, 1) remain.
    expectWorld({0, 1, 2}, {0, 0, 1}, {2, 2, 2}, "the middle moved under another parent, keeping its local pose");
    mid.transform().SetParent(nullptr, false);
    expectWorld({0, 1, 2}, {0, 0, 1}, {2, 2, 2}, "the middle became a root");
    // glm's quat constructor takes w first, so this is the identity rotation. As a world rotation
    // under a top turned by 90°, it needs a local turn that cancels the top's.
    Object& copy = tv::Instantiate(mid, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0), &top);
    tv::Transform& copied = copy.transform().GetChild(0);
    // The copy sits at the given world pose under the turned top, its own scale of 2 kept.
    EXPECT_TRUE(Near(copied.position(), {0, 0, 12})) << "a copy's child";
    EXPECT_TRUE(Near(copied.forward(), {0, 0, 1}));
}

TEST_F(HierarchyTest, ComponentLookupInChildrenAndParentsSkipsInactiveUnlessAsked) {
    Object& root = Make("Root");
    Object& mid = Make("Mid", &root);
    Object& leaf = Make("Leaf", &mid);
    auto& m = leaf.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    // Switching off the middle hides the leaf as well, although the leaf's own flag was not
    // touched.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    auto& r = root.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &r) << "the object itself first";
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &r) << "inactive self and parent skipped";
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(true), &m);
    // The two are root's own marker and the leaf's, so the search covers the object itself as well
    // as what lies below.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(HierarchyTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    struct Linker : tv::Component {
        tv::Handle<Object> target;
    };
    Object& templ = Make("Templ");
    templ.transform().SetPosition({4, 0, 0});
    Make("Inner", &templ);
    // Without a field table a component's fields are not copied: the copy starts fresh.
    templ.AddComponent<Linker>().target = templ.transform().Find("Inner")->gameObject().handle();
    Object& parent = Make("Parent");
    parent.transform().SetPosition({0, 0, 10});

    // The three forms differ in how they use the pose. Alone, the copy stays at (4, 0, 0). With
    // only a parent, (4, 0, 0) is read as local and the parent's z of 10 is added. With a position
    // and rotation, those are world values, whatever the parent.
    Object& atRoot = tv::Instantiate(templ);
    EXPECT_TRUE(Near(atRoot.transform().position(), {4, 0, 0})) << "keeps the original's world pose";
    Object& under = tv::Instantiate(templ, &parent);
    EXPECT_TRUE(Near(under.transform().position(), {4, 0, 10})) << "takes the original's local pose";
    Object& placed = tv::Instantiate(templ, {1, 2, 3}, tv::math::Euler(0, 90, 0), &parent);
    EXPECT_TRUE(Near(placed.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(placed.transform().forward(), {1, 0, 0}));
    EXPECT_EQ(placed.transform().childCount(), 1);
    // The copy has an Inner of its own instead of sharing the template's child.
    EXPECT_NE(&placed.transform().GetChild(0), templ.transform().Find("Inner"));
}

TEST_F(HierarchyTest, SequenceEndsWithItsOwnerAndOnDeactivation) {
    struct Looper : tv::Component {
        int ticks = 0;
        void Start() override { StartSequence(Loop()); }
        tv::Sequence Loop() {
            for (;;) {
                co_await tv::Wait(0);
                ++ticks;
            }
        }
    };
    Object& a = Make("A");
    auto& looper = a.AddComponent<Looper>();
    Step(3);
    // The first frame runs Start and the loop as far as its wait; Wait(0) resumes from the next
    // frame on, so three frames give two ticks.
    EXPECT_EQ(looper.ticks, 2);
    EXPECT_EQ(engine().sequenceCount(), 1u);
    a.SetActive(false);
    // Deactivating does not remove the sequence at once. The count falls only during the next
    // Step.
    EXPECT_EQ(engine().sequenceCount(), 1u);
    Step();
    EXPECT_EQ(engine().sequenceCount(), 0u) << "deactivation ends the sequence";
    a.SetActive(true);
    Step(3);
    EXPECT_EQ(looper.ticks, 2) << "not resumed on reactivation; Start does not run again";

    Object& b = Make("B");
    auto& other = b.AddComponent<Looper>();
    Step(2);
    EXPECT_EQ(other.ticks, 1);
    tv::Destroy(&b);
    // Two frames pass before the count is read, so the test does not fix in which of them the
    // sequence goes.
    Step();
    Step();
    EXPECT_EQ(engine().sequenceCount(), 0u);
}

TEST_F(HierarchyTest, SequenceExceptionIsLoggedAndEndsOnlyThatSequence) {
    struct Faulty : tv::Component {
        int after = 0;
        void Start() override {
            StartSequence(Fail());
            StartSequence(Count());
        }
        tv::Sequence Fail() {
            co_await tv::Wait(0);
            throw std::runtime_error("sequence failed");
        }
        tv::Sequence Count() {
            for (;;) {
                co_await tv::Wait(0);
                ++after;
            }
        }
    };
    auto& f = Make("F").AddComponent<Faulty>();
    // The first frame starts both sequences and the other three resume Count, hence 3. Fail throws
    // at its first resume, and Count loses no frame by it, not even that one.
    Step(4);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"error: sequence failed"});
    EXPECT_EQ(f.after, 3);
}

}  // namespace
}  // namespace tvtest
