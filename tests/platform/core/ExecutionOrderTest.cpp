/*
 * Checks in which order the engine calls Start on components waiting for it in the same frame.
 * Three component classes, registered with order -10, with none and with 5, append their class and
 * object name to one shared list. Each test makes its objects, runs one Step and compares the
 * whole list.
 */
#include "platform/scenefile/Fields.h"
#include "support/EngineFixture.h"

namespace tvtest {

// Records the order of Starts across classes with and without an execution order.
inline std::vector<std::string>& Started() {
    static std::vector<std::string> calls;
    return calls;
}

class Ordinary : public tv::Component {
public:
    void Start() override { Started().push_back("Ordinary:" + name()); }
};
class Early : public tv::Component {
public:
    void Start() override {
        Started().push_back("Early:" + name());
        // A component made during the pass starts in it, after those already queued.
        if (name() == "E1") tv::Object::Create("Made").AddComponent<Ordinary>();
    }
};
class Late : public tv::Component {
public:
    void Start() override { Started().push_back("Late:" + name()); }
};

}  // namespace tvtest

// With no order given, the expected lists place this class between -10 and 5.
TV_REGISTER_COMPONENT(tvtest::Ordinary) {}
TV_REGISTER_COMPONENT(tvtest::Early) { t.ExecutionOrder(-10); }
TV_REGISTER_COMPONENT(tvtest::Late) { t.ExecutionOrder(5); }

namespace tvtest {
namespace {

class ExecutionOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is a static that outlives each test, so entries of an earlier one would show up
        // here.
        Started().clear();
    }
};

// Made is an Ordinary, yet it comes after Late:L1: it joined when the sorted queue was already
// running and is not sorted into it.
TEST_F(ExecutionOrderTest, LowerOrderStartsFirstAndTiesKeepSceneOrder) {
    Make("L1").AddComponent<Late>();
    Make("O1").AddComponent<Ordinary>();
    Make("E1").AddComponent<Early>();
    Make("O2").AddComponent<Ordinary>();
    Make("E2").AddComponent<Early>();
    Step();
    EXPECT_EQ(Started(), (std::vector<std::string>{"Early:E1", "Early:E2", "Ordinary:O1", "Ordinary:O2", "Late:L1",
                                                   "Ordinary:Made"}));
}

// B lists Late before Early and comes after A, but Early:B starts first: the order ranks
// components across the whole scene, not within one object.
TEST_F(ExecutionOrderTest, AppliesToSceneFiles) {
    LoadSceneText(R"({"scene": "S", "objects": [
        {"name": "A", "components": [{"type": "tvtest::Ordinary"}]},
        {"name": "B", "components": [{"type": "tvtest::Late"}, {"type": "tvtest::Early"}]}]})");
    Step();
    EXPECT_EQ(Started(), (std::vector<std::string>{"Early:B", "Ordinary:A", "Late:B"}));
}

}  // namespace
}  // namespace tvtest
