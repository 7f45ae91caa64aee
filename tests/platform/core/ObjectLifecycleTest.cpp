/*
 * Pins the frame in which components get their callbacks as objects are created, activated and
 * destroyed, and what handles and lookups report meanwhile. Small components each do one awkward
 * thing inside a callback; the tests build objects with Make, advance time with Step or
 * StepSeconds, then read a CountingProbe's counters or the ordered list in Calls(). That list and
 * LifecycleProbe::nextLabel are shared state: the label has to be set before the AddComponent it
 * is meant for, and the list is cleared right before the calls under test.
 */
#include "LifecycleProbe.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;

// Copies `original` in its first Update, so the copy appears in the middle of a frame. `original`
// must be set before the first Step, because Update dereferences it.
class Spawner : public tv::Component {
public:
    tv::Handle<Object> original;
    tv::Handle<Object> copy;
    bool activate = false;
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        // Set before copying, so there is one attempt per Spawner even if a line below throws.
        spawned = true;
        copy = &tv::Instantiate(*original);
        if (activate) copy->SetActive(true);
    }
};

class SelfDestroyInStart : public CountingProbe {
public:
    void Start() override {
        CountingProbe::Start();
        tv::Destroy(&gameObject());
    }
};

class SpawnInOnDestroy : public tv::Component {
public:
    // Static, so the count can still be read after the component is destroyed. The test sets it to
    // 0 before relying on it.
    static inline int spawned = 0;
    void OnDestroy() override {
        ++spawned;
        Object::Create("Leftover");
    }
};

class Thrower : public tv::Component {
public:
    void Update() override { throw std::runtime_error("thrown on purpose"); }
};

// Sealed cannot be derived from, while Open can and is. The pair lets the GetComponent test cover
// both kinds of class, and `id` tells two Sealed on one object apart.
class Sealed final : public tv::Component {
  public:
    int id = 0;
};
class Open : public tv::Component {};
class OpenChild : public Open {};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
};

TEST_F(LifecycleTest, CopyInstantiatedDuringUpdateAwakesAtOnceAndStartsNextFrame) {
    Object& templ = Make("Template");
    auto& probe = templ.AddComponent<CountingProbe>();
    templ.SetActive(false);
    auto& spawner = Make("Spawner").AddComponent<Spawner>();
    spawner.original = &templ;
    Step();
    // The lines below dereference the copy, so the test stops here if the spawner made none.
    ASSERT_TRUE(spawner.copy);
    auto* copyProbe = spawner.copy->GetComponent<CountingProbe>();
    ASSERT_NE(copyProbe, nullptr);
    EXPECT_NE(copyProbe, &probe);
    // The original was inactive, so is the copy: nothing runs until it is activated.
    EXPECT_EQ(copyProbe->awake, 0);
    spawner.copy->SetActive(true);
    EXPECT_EQ(copyProbe->awake, 1);
    // Awake ran inside SetActive itself, but Start waits for the next Step, where it shares a
    // frame with the first Update.
    EXPECT_EQ(copyProbe->start, 0);
    Step();
    EXPECT_EQ(copyProbe->start, 1);
    EXPECT_EQ(copyProbe->update, 1);
}

TEST_F(LifecycleTest, ActiveCopyMadeInUpdateGetsStartBeforeItsFirstUpdateNextFrame) {
    Object& templ = Make("Template");
    // Deactivated before the probe is added, so the template stays silent and the recorded calls
    // come from the copy.
    templ.SetActive(false);
    // Names the template's probe. The copy carries the label along, which is why the expected
    // calls begin with "copy.".
    LifecycleProbe::nextLabel = "copy";
    templ.AddComponent<LifecycleProbe>();
    LifecycleProbe::nextLabel = "probe";
    auto& spawner = Make("Spawner").AddComponent<Spawner>();
    spawner.original = &templ;
    spawner.activate = true;
    Calls().clear();
    Step();
    // The copy became active during Update, yet it gets no Start and no LateUpdate in this frame,
    // although LateUpdate comes after Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    Calls().clear();
    Step();
    // Start precedes FixedUpdate too, not just Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy.Start", "copy.FixedUpdate", "copy.Update", "copy.LateUpdate"}));
}

TEST_F(LifecycleTest, EndOfFrameDestroyStillCountsAsChildUntilTheFrameEnds) {
    Object& parent = Make("Parent");
    Object& a = Make("A", &parent);
    Make("B", &parent);
    tv::Handle<Object> handle = &a;
    tv::Destroy(&a);
    // Destroy without a delay only schedules the removal, so until Step ends the frame the parent
    // still has 2 children and the handle is still set.
    EXPECT_EQ(parent.transform().childCount(), 2);
    EXPECT_TRUE(handle);
    Step();
    EXPECT_EQ(parent.transform().childCount(), 1);
    EXPECT_FALSE(handle);
    // B was at index 1 and moves down to 0 once A is gone.
    EXPECT_EQ(parent.transform().GetChild(0).gameObject().name, "B");
}

TEST_F(LifecycleTest, DestroyImmediateDropsTheChildAtOnce) {
    Object& parent = Make("Parent");
    Object& a = Make("A", &parent);
    LifecycleProbe::nextLabel = "A";
    a.AddComponent<LifecycleProbe>();
    LifecycleProbe::nextLabel = "G";
    Make("Grandchild", &a).AddComponent<LifecycleProbe>();
    LifecycleProbe::nextLabel = "probe";
    tv::Handle<Object> handle = &a;
    Calls().clear();
    tv::DestroyImmediate(&a);
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_FALSE(handle);
    // The order goes by phase first and by depth second: OnDisable for parent and grandchild, then
    // OnDestroy for both.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnDisable", "G.OnDisable", "A.OnDestroy", "G.OnDestroy"}));
    // Using a handle to a destroyed object throws instead of reading freed memory.
    EXPECT_THROW(handle->name, tv::MissingReferenceError);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledGameTime) {
    Object& a = Make("A");
    tv::Handle<Object> handle = &a;
    // Worked through: 0.45 of the 0.5 seconds pass, then 100 frames at timeScale 0 add nothing,
    // then 0.06 more makes 0.51 and the object goes.
    tv::Destroy(&a, 0.5);
    StepSeconds(0.45);
    EXPECT_TRUE(handle);
    tv::Time::timeScale = 0;
    Step(100);
    EXPECT_TRUE(handle);
    tv::Time::timeScale = 1;
    StepSeconds(0.06);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndStartRunsOnce) {
    Object& a = Make("A");
    a.SetActive(false);
    auto& p = a.AddComponent<CountingProbe>();
    Step();
    EXPECT_EQ(p.awake, 0);
    a.SetActive(true);
    Step();
    a.SetActive(false);
    Step();
    a.SetActive(true);
    Step();
    // Of the four Steps, the second and fourth find the object active. Each activation adds to
    // `enabled` and each of those frames to `update`, giving 2 and 2, while Awake and Start stay
    // at 1.
    EXPECT_EQ(p.awake, 1);
    EXPECT_EQ(p.start, 1);
    EXPECT_EQ(p.enabled, 2);
    EXPECT_EQ(p.disabled, 1);
    EXPECT_EQ(p.update, 2);
}

TEST_F(LifecycleTest, InactiveParentStopsChildrenWithoutChangingTheirFlags) {
    Object& parent = Make("Parent");
    Object& child = Make("Child", &parent);
    auto& p = child.AddComponent<CountingProbe>();
    parent.SetActive(false);
    Step();
    // activeSelf is the child's own flag, activeInHierarchy also counts its ancestors. Since the
    // child's flag never changed, reactivating the parent is enough to get it updating again.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(p.update, 0);
    parent.SetActive(true);
    Step();
    EXPECT_EQ(p.update, 1);
}

TEST_F(LifecycleTest, HostileComponentsDoNotBreakTheFrame) {
    auto& self = Make("Self").AddComponent<SelfDestroyInStart>();
    // `self` dangles once its object is destroyed in the first Step, so the test asks the handle
    // instead.
    tv::Handle<SelfDestroyInStart> selfHandle = &self;
    Make("Spawny").AddComponent<SpawnInOnDestroy>();
    Make("Thrower").AddComponent<Thrower>();
    auto& survivor = Make("Survivor").AddComponent<CountingProbe>();
    Step();
    EXPECT_FALSE(selfHandle) << "destroyed at the end of its first frame";
    EXPECT_EQ(survivor.update, 1) << "a throwing Update does not stop the others";
    // Comparing the whole list also proves that destroying itself in Start logged no error.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"error: thrown on purpose"});
    SpawnInOnDestroy::spawned = 0;
    tv::DestroyImmediate(Object::Find("Spawny"));
    EXPECT_EQ(SpawnInOnDestroy::spawned, 1);
    // An object created from inside OnDestroy survives the destruction that caused it, and the
    // next Step has to cope with it.
    EXPECT_NE(Object::Find("Leftover"), nullptr);
    Step();
    EXPECT_EQ(survivor.update, 2);
}

TEST_F(LifecycleTest, FindByTagSkipsInactiveObjectsAndFollowsSceneOrder) {
    Object& a = Make("A");
    a.SetTag("Enemy");
    Object& b = Make("B");
    b.SetTag("Enemy");
    a.SetActive(false);
    // Creation put a before b, but a is inactive, so b is the first match.
    EXPECT_EQ(Object::FindWithTag("Enemy"), &b);
    EXPECT_EQ(Object::FindGameObjectsWithTag("Enemy"), std::vector<Object*>{&b});
    a.SetActive(true);
    EXPECT_EQ(Object::FindWithTag("Enemy"), &a) << "first in scene order";
    EXPECT_EQ(Object::FindGameObjectsWithTag("Enemy"), (std::vector<Object*>{&a, &b}));
    EXPECT_EQ(Object::FindWithTag("Nothing"), nullptr);
    // Scene order, not creation order: a moved under b comes after it.
    a.transform().SetParent(&b.transform());
    // The order is now b, then its child a. Retagging b below leaves a as the only Enemy, and
    // destroying a leaves none.
    EXPECT_EQ(Object::FindWithTag("Enemy"), &b);
    b.SetTag("Friend");
    EXPECT_EQ(Object::FindWithTag("Enemy"), &a);
    EXPECT_EQ(Object::FindWithTag("Friend"), &b);
    tv::DestroyImmediate(&a);
    EXPECT_EQ(Object::FindWithTag("Enemy"), nullptr);
}

// What a lookup throws, or "" when it finds what it looks for.
template <class F>
std::string ErrorOf(F lookup) {
    // Catches any standard exception, so only the text is compared here; tests that care about the
    // type use EXPECT_THROW.
    try {
        lookup();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(LifecycleTest, RequiredLookupsFindWhatFindFindsOrNameWhatIsMissingAndWhoAsked) {
    Object& asker = Make("Asker");
    CountingProbe& probe = asker.AddComponent<CountingProbe>();
    Object& a = Make("A");
    a.SetTag("Enemy");
    Object& child = Make("Child", &a);
    EXPECT_EQ(&Object::RequireWithTag("Enemy", probe), &a);
    EXPECT_EQ(&Object::RequireNamed("A/Child", probe), &child);
    EXPECT_EQ(&Object::RequireNamed("Child", "the test"), &child);
    EXPECT_EQ(&asker.Require<CountingProbe>(probe), &probe);
    EXPECT_EQ(&tv::Need(tv::Handle<Object>(&a), "Probe.target"), &a);

    // `unset` never pointed at anything and `gone` points at a destroyed object. Need tells them
    // apart with different messages.
    tv::Handle<Object> unset, gone = &Make("Gone");
    tv::DestroyImmediate(gone.get());
    EXPECT_THROW(tv::Need(gone, "Probe.target"), tv::MissingReferenceError);
    // This also hides "A/Child" from lookups, since a child of an inactive parent is not active in
    // the hierarchy.
    a.SetActive(false);
    const std::string who = tv::TypeOf<CountingProbe>().name + " on \"Asker\"";
    // The lookups run while this table is being built, so the objects must already be in their
    // final state here.
    const struct {
        const char* name;
        std::string error;
        std::string expected;
    } cases[] = {
        {"InactiveTagged", ErrorOf([&] { Object::RequireWithTag("Enemy", probe); }),
         "no active object tagged \"Enemy\", which " + who + " needs"},
        {"UnknownTag", ErrorOf([&] { Object::RequireWithTag("Friend", "the test"); }),
         "no active object tagged \"Friend\", which the test needs"},
        {"InactivePath", ErrorOf([&] { Object::RequireNamed("A/Child", probe); }),
         "no active object named \"A/Child\", which " + who + " needs"},
        {"UnknownName", ErrorOf([&] { Object::RequireNamed("Nobody", "the test"); }),
         "no active object named \"Nobody\", which the test needs"},
        {"MissingComponent", ErrorOf([&] { child.Require<CountingProbe>(probe); }),
         "\"A/Child\" has no " + tv::TypeOf<CountingProbe>().name + ", which " + who + " needs"},
        {"UnsetField", ErrorOf([&] { tv::Need(unset, "Probe.target"); }), "Probe.target is not set"},
        {"DestroyedTarget", ErrorOf([&] { tv::Need(gone, "Probe.target"); }),
         "Probe.target refers to an object that has been destroyed"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error, c.expected) << c.name;
}

TEST_F(LifecycleTest, GetComponentFindsTheFirstLiveComponentOfItsClassFinalOrNot) {
    Object& o = Make("Holder");
    EXPECT_EQ(o.GetComponent<Sealed>(), nullptr);
    auto& child = o.AddComponent<OpenChild>();
    o.AddComponent<Sealed>().id = 1;
    o.AddComponent<Sealed>().id = 2;
    EXPECT_EQ(o.GetComponent<Open>(), &child);  // a base class still finds what derives from it
    Sealed* first = o.GetComponent<Sealed>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    // Takes effect at the end of the frame, hence the Step before the second Sealed, with id 2,
    // becomes the first live one.
    tv::Destroy(first);
    Step();
    Sealed* next = o.GetComponent<Sealed>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 2);
}

}  // namespace
}  // namespace tvtest
