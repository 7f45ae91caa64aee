/*
 * Loads scenes from JSON text and checks that components get their fields and references, that a
 * faulty file is turned down with a message naming the place, and that text commands can read, set
 * and call the same members. Wiring is the component under test: its registration gives the
 * members their names, and both the JSON and the commands use those names. The error cases share
 * one test body and differ only in their input and the texts they expect.
 */
#include <filesystem>
#include <fstream>

#include "platform/core/Resources.h"
#include "platform/scenefile/Fields.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/Templates.h"
#include "support/EngineFixture.h"

namespace tvtest {

// Has a field of each kind the tests load: object and component references, numbers, text, a
// vector and a list of references.
class Wiring : public tv::Component {
    TV_COMPONENT(Wiring);

public:
    tv::Handle<tv::Object> Panel;
    tv::Handle<Wiring> Peer;
    float Speed = 1.5f;
    int Count = 0;
    std::string Label;
    glm::vec3 Offset{0};
    std::vector<tv::Handle<tv::Object>> Items;
    int pressed = 0;
    void Press() {
        // Counts and logs before the check, so a call that fails still leaves its line: with Count
        // at -1 the second press logs "pressed 2" and then throws.
        ++pressed;
        tv::Log::Info("pressed " + std::to_string(pressed));
        if (Count < 0) throw std::runtime_error("cannot press with a negative count");
    }

private:
    int secret = 7;
};

}  // namespace tvtest

TV_REGISTER_COMPONENT(tvtest::Wiring) {
    using W = tvtest::Wiring;
    t.Field("Panel", &W::Panel);
    t.Field("Peer", &W::Peer);
    t.Field("Speed", &W::Speed);
    t.Field("Count", &W::Count);
    t.Field("Label", &W::Label);
    t.Field("Offset", &W::Offset);
    t.Field("Items", &W::Items);
    // A State entry shows up when a command reads the component, here as 7, but a scene file that
    // sets one is rejected.
    t.State("secret", &W::secret);
    t.Operation("Press", &W::Press);
}

namespace tvtest {
namespace {

using tv::Object;

constexpr const char* kType = "tvtest::Wiring";

std::string Scene(const std::string& objects) { return R"({"scene": "S", "objects": [)" + objects + "]}"; }

// Nested(3) is "[[[]]]", valid JSON whose only trouble is its depth.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Returns an empty text when the scene loads. Only SceneFileError is caught; another exception
// escapes and fails the test.
std::string LoadError(const std::string& json) {
    try {
        tv::SceneFile::LoadFromText(json, "test.json");
    } catch (const tv::SceneFileError& e) {
        return e.what();
    }
    return "";
}

class SceneFileTest : public EngineTest {};

TEST_F(SceneFileTest, FillsFieldsAndResolvesReferencesForwardAndToComponents) {
    // Menu comes first yet refers to Canvas and Panel, which stand later in the text, so its
    // references can only be bound once those objects exist.
    LoadSceneText(Scene(R"(
      {"name": "Menu", "components": [{"type": "tvtest::Wiring", "Panel": "Canvas/Panel", "Speed": 2,
          "Label": "hi", "Offset": [1, 2, 3], "Peer": {"path": "Canvas", "component": "tvtest::Wiring"},
          "Items": ["Canvas", "Canvas/Panel", null]}]},
      {"name": "Canvas", "tag": "UI", "layer": 5, "position": [0, 1, 0], "rotation": [0, 90, 0],
       "components": [{"type": "tvtest::Wiring", "enabled": false}],
       "children": [{"name": "Panel", "active": false}]}
    )"));
    EXPECT_EQ(engine().activeSceneName(), "S");
    Object* menu = Object::Find("Menu");
    ASSERT_NE(menu, nullptr);
    auto* w = menu->GetComponent<Wiring>();
    Object* canvas = Object::Find("Canvas");
    EXPECT_EQ(w->Panel.get(), &canvas->transform().GetChild(0).gameObject());
    EXPECT_EQ(w->Peer.get(), canvas->GetComponent<Wiring>());
    EXPECT_FALSE(canvas->GetComponent<Wiring>()->enabled());
    EXPECT_FLOAT_EQ(w->Speed, 2.0f);
    EXPECT_EQ(w->Label, "hi");
    EXPECT_EQ(w->Offset, glm::vec3(1, 2, 3));
    ASSERT_EQ(w->Items.size(), 3u);
    // The null entry keeps its place as an empty handle, so the list has three entries and not
    // two.
    EXPECT_FALSE(w->Items[2]);
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_EQ(canvas->layer, 5);
    EXPECT_FALSE(w->Panel->activeSelf());
}

struct BadScene {
    const char* name;
    std::string json;
    std::vector<std::string> mentions;  // every text the error must name
    // gtest prints the parameter of a failing case; the name replaces the scene text, which holds
    // 200,000 brackets in one of them.
    friend void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }
};

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneFileErrors, AreRejectedWithFileObjectAndField) {
    std::string error = LoadError(GetParam().json);
    ASSERT_FALSE(error.empty()) << "loaded although it should not";
    for (const std::string& m : GetParam().mentions) EXPECT_NE(error.find(m), std::string::npos) << error << "\nmissing: " << m;
    EXPECT_LT(error.size(), 300u) << "a short message, whatever the file holds";
    // In the MissingComponentOnTarget case A and B are both well-formed objects, and still neither
    // may remain.
    EXPECT_EQ(engine().roots().size(), 0u) << "nothing of a rejected scene stays";
    EXPECT_EQ(engine().activeSceneName(), "Test") << "the current scene stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadScene{"UnknownField", Scene(R"({"name": "A", "children": [{"name": "B", "components": [{"type": "tvtest::Wiring", "Sped": 1}]}]})"),
                 {"test.json", "A/B", "tvtest::Wiring.Sped", "unknown field"}},
        BadScene{"DanglingReference", Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "Panel": "Canvas/Nope"}]})"),
                 {"test.json", "A", "tvtest::Wiring.Panel", "Canvas/Nope"}},
        BadScene{"WrongType", Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "Count": "three"}]})"),
                 {"A", "tvtest::Wiring.Count", "integer"}},
        BadScene{"MissingComponentOnTarget", Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "Peer": "B"}]}, {"name": "B"})"),
                 {"A", "tvtest::Wiring.Peer", "has no component"}},
        BadScene{"UnknownComponent", Scene(R"({"name": "A", "components": [{"type": "Nothing"}]})"), {"A", "unknown component type \"Nothing\""}},
        BadScene{"StateIsNotADesignerField", Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "secret": 1}]})"),
                 {"tvtest::Wiring.secret", "run-time state"}},
        BadScene{"UnknownObjectKey", Scene(R"({"name": "A", "colour": 1})"), {"A", "unknown key \"colour\""}},
        BadScene{"MalformedJson", "{\"scene\": \"S\",\n \"objects\": [ {\"name\": } ]}", {"test.json", "line 2"}},
        BadScene{"BadVector", Scene(R"({"name": "A", "position": [1, 2]})"), {"A", "position", "array of 3"}},
        BadScene{"IntegerOutOfRange", Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "Count": 1e300}]})"),
                 {"A", "tvtest::Wiring.Count", "from -2147483648 to 2147483647"}},
        BadScene{"NumberOutOfRange", Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "Speed": -1e300}]})"),
                 {"A", "tvtest::Wiring.Speed", "out of range"}},
        BadScene{"NestedTooDeep", Scene("{\"name\": \"A\",\n \"tag\": " + Nested(300) + "}"),
                 {"test.json", "line 2, column 262", "nested deeper than 256 levels"}},
        BadScene{"NestedHundredThousandDeep", Scene(R"({"name": "A", "tag": )" + Nested(100000) + "}"),
                 {"test.json", "nested deeper than 256 levels"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, AHugeWrongValueIsShownByItsBeginningOnly) {
    std::string items;
    // Each entry is 9 characters, so the list is about 1.8 million long. The 1 added at its end
    // avoids a trailing comma, which would be a syntax error instead of a wrong type.
    for (int i = 0; i < 200000; ++i) items += "\"Canvas\",";
    const std::string error =
        LoadError(Scene(R"({"name": "A", "components": [{"type": "tvtest::Wiring", "Label": [)" + items + "1]}]}"));
    EXPECT_NE(error.find(R"(expected a string, got ["Canvas","Canvas",)"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u);
}

TEST_F(SceneFileTest, TemplatesInstantiateWithInnerReferencesFollowingTheCopy) {
    std::string dir = ::testing::TempDir() + "/tarnvale_templates";
    std::filesystem::create_directories(dir + "/templates");
    // The stream is a temporary: it is closed, and the file written out, at the end of this
    // statement, before the scene asks for the template.
    std::ofstream(dir + "/templates/Guard.json") << R"({"template": "Guard", "root": {"name": "Guard", "tag": "Enemy",
        "components": [{"type": "tvtest::Wiring", "Panel": "Guard/Eyes", "Speed": 3}],
        "children": [{"name": "Eyes"}]}})";
    // The asset directory is a global setting. It is put back straight after loading, ahead of the
    // first ASSERT that could leave the test early.
    std::string saved = tv::Resources::AssetDir();
    tv::Resources::SetAssetDir(dir);
    LoadSceneText(Scene(R"(
      {"name": "Camp", "children": [{"template": "Guard", "name": "G1", "position": [5, 0, 0]}]},
      {"name": "Spawner", "components": [{"type": "tvtest::Wiring", "Panel": {"template": "Guard"}}]}
    )"));
    tv::Resources::SetAssetDir(saved);
    Object* g1 = Object::Find("Camp/G1");
    ASSERT_NE(g1, nullptr);
    auto* w = g1->GetComponent<Wiring>();
    // The template calls its own root "Guard" while this copy is named G1, so looking the written
    // path up again in the scene would not find the child.
    EXPECT_EQ(w->Panel.get(), &g1->transform().GetChild(0).gameObject()) << "reference follows the copy";
    EXPECT_FLOAT_EQ(w->Speed, 3);
    EXPECT_EQ(Object::FindGameObjectsWithTag("Enemy").size(), 1u) << "the template itself is not in the scene";

    auto* spawner = Object::Find("Spawner")->GetComponent<Wiring>();
    ASSERT_TRUE(spawner->Panel);
    EXPECT_TRUE(spawner->Panel->isTemplate());
    // The handle leads to the template object itself, which is outside the scene; the copy becomes
    // the second tagged guard next to G1. glm::quat takes w first, so this is no rotation.
    Object& copy = tv::Instantiate(*spawner->Panel, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.GetComponent<Wiring>()->Panel.get(), &copy.transform().GetChild(0).gameObject());
    EXPECT_EQ(Object::FindGameObjectsWithTag("Enemy").size(), 2u);
}

TEST_F(SceneFileTest, AutomationReadsAndSetsFieldsAndCallsOperations) {
    LoadSceneText(Scene(R"(
      {"name": "Menu", "tag": "MenuTag", "components": [{"type": "tvtest::Wiring", "Panel": "Canvas/Panel", "Speed": 2}]},
      {"name": "Canvas", "children": [{"name": "Panel", "active": false}]}
    )"));
    EXPECT_EQ(Ok("get Menu tvtest::Wiring.Speed")["value"], 2.0);
    EXPECT_EQ(Ok("get Menu tvtest::Wiring.Panel")["value"], "Canvas/Panel");
    // The value is the rest of the line, read as JSON, so a text with spaces needs only its JSON
    // quotes.
    Ok("set Menu tvtest::Wiring.Label \"set by a test\"");
    EXPECT_EQ(Object::Find("Menu")->GetComponent<Wiring>()->Label, "set by a test");
    // #MenuTag picks the object by its tag and @tvtest::Wiring, below, by component type; null
    // empties the handle.
    Ok("set #MenuTag tvtest::Wiring.Panel null");
    EXPECT_FALSE(Object::Find("Menu")->GetComponent<Wiring>()->Panel);
    nlohmann::json fields = Ok("get @tvtest::Wiring tvtest::Wiring")["fields"];
    EXPECT_EQ(fields["secret"], 7);
    EXPECT_EQ(fields["Offset"], nlohmann::json::array({0.0, 0.0, 0.0}));
    Command("log");  // drop what loading logged
    Ok("call Menu tvtest::Wiring.Press");
    EXPECT_EQ(Object::Find("Menu")->GetComponent<Wiring>()->pressed, 1);
    EXPECT_EQ(Ok("log")["lines"], nlohmann::json::array({"info: pressed 1"}));
    Ok("set Menu tvtest::Wiring.Count -1");
    // The operation fails: the answer says so, the log has it too, the session goes on.
    EXPECT_EQ(Failed("call Menu tvtest::Wiring.Press"), "cannot press with a negative count");
    EXPECT_EQ(Ok("log")["lines"], nlohmann::json::array({"info: pressed 2", "error: cannot press with a negative count"}));
    // Reading the log also empties it, so each check sees only the lines written since the one
    // before.
    EXPECT_EQ(Ok("log")["lines"], nlohmann::json::array());
    nlohmann::json panel = Ok("get Canvas/Panel")["object"];
    EXPECT_EQ(panel["active"], false);
    EXPECT_EQ(panel["activeInHierarchy"], false);
    EXPECT_EQ(Ok("find MenuTag")["paths"], nlohmann::json::array({"Menu"}));
    EXPECT_EQ(Ok("frames 3")["frame"], 3);

    struct Case {
        const char* command;
        const char* error;
    };
    // One session takes all of these in turn: a bad target, value or command word is answered with
    // ok = false, and the next command is still handled.
    for (Case c : {Case{"get Nowhere", "no object at \"Nowhere\""}, Case{"get Menu Missing", "unknown component type"},
                   Case{"set Menu tvtest::Wiring.Speed \"fast\"", "expected a number"},
                   Case{"set Menu tvtest::Wiring.Speed {", "not valid JSON"},
                   Case{"call Menu tvtest::Wiring.Fly", "no operation \"Fly\""}, Case{"frames x", "must be a number"},
                   Case{"key q down", "unknown key"}, Case{"touch 0 pressed 1 1", "PHASE"}, Case{"jump", "unknown command"},
                   Case{"static Nope.Field", "no static"}}) {
        nlohmann::json answer = Command(c.command);
        EXPECT_EQ(answer["ok"], false) << c.command;
        // value() yields an empty text when the answer has no error entry, so such a case fails
        // with the dumped answer instead of throwing.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << c.command << " -> " << answer.dump();
    }
}

}  // namespace
}  // namespace tvtest
