// Controller files: every shipped file loads and offers what the game asks of it; malformed
// files are refused with the file and the field named.
#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Resources.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::AnimatorController;
using tv::AnimatorControllerError;
using tv::ParameterType;

// Gives the names without folder or ending, in the form Load() takes. The order of a directory
// listing is unspecified, so the names are sorted to keep runs alike. A missing folder throws from
// the iterator and fails the test.
std::vector<std::string> ShippedControllers() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tv::Resources::AssetDir() + "/animators")) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AnimatorControllerFiles, EveryShippedFileLoads) {
    const auto names = ShippedControllers();
    // Without a lower bound an empty folder would pass, as the loop would have nothing to check.
    // Five is also the number of controllers listed for GameVocabulary below.
    ASSERT_GE(names.size(), 5u);
    for (const std::string& n : names) {
        // Adds the controller's name to a failure, which would otherwise not say which round of
        // the loop it came from.
        SCOPED_TRACE(n);
        EXPECT_NO_THROW(AnimatorController::Load(n));
    }
}

struct Vocabulary {
    const char* controller;
    std::vector<std::pair<const char*, ParameterType>> parameters;
    std::vector<const char*> states;  ///< on layer 0
    const char* entry;
    // Found by GoogleTest when it prints the parameter of a failed case; without it the output
    // would be the raw bytes of the struct.
    friend void PrintTo(const Vocabulary& v, std::ostream* os) { *os << v.controller; }
};

class GameVocabulary : public ::testing::TestWithParam<Vocabulary> {};

// Exactly the parameters the game sets, and the layer-0 states it reads.
TEST_P(GameVocabulary, IsOffered) {
    // Works through the case in both directions: each wanted parameter must be found with its
    // type, and the file may hold none beyond them.
    const Vocabulary& v = GetParam();
    auto c = AnimatorController::Load(v.controller);
    std::set<std::string> offered;
    for (const auto& p : c->parameters) offered.insert(p.name);
    std::set<std::string> wanted;
    for (const auto& [name, type] : v.parameters) {
        wanted.insert(name);
        const int i = c->FindParameter(name);
        // Must be an ASSERT, because a name that is not found gives a negative number, which the
        // next line would use as an index.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c->parameters[i].type, type) << name;
    }
    // Comparing whole sets catches a parameter that a file has and the list lacks. Whoever adds
    // one to a controller has to add it to the list here as well.
    EXPECT_EQ(offered, wanted);
    for (const char* s : v.states) EXPECT_GE(c->layers[0].FindState(s), 0) << s;
    // The layer stores its entry as an index into its states, so the name has to be looked up.
    EXPECT_EQ(c->layers[0].states[c->layers[0].entry].name, v.entry);
}

constexpr auto F = ParameterType::Float;
constexpr auto B = ParameterType::Bool;
constexpr auto T = ParameterType::Trigger;

// The part the three zombie controllers share. Zombie() fills in the name, so a change here is
// asked of all three files at once.
const Vocabulary kZombie{"", {{"Run", T}, {"Attack", T}, {"Idle", T}, {"Gut", T}, {"Dead", T}, {"IsScream", B}},
                         {"Jump Attack"}, "Jump Attack"};
// Works on a copy and leaves kZombie as it is. The pointer is stored, not the text, so the name
// must outlive the case; a string literal does.
Vocabulary Zombie(const char* name) {
    Vocabulary v = kZombie;
    v.controller = name;
    return v;
}

// An empty list of states, as for People, skips the lookup, but the entry state is still compared.
// Each controller name becomes part of a test name and so must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shipped, GameVocabulary,
    ::testing::Values(
        Vocabulary{"Player",
                   {{"InputH", F}, {"InputV", F}, {"Run", B}, {"pistol", B}, {"rifle", B}, {"jump", B}, {"Back", B},
                    {"EntryStart", T}, {"Winning", T}, {"punch", T}, {"multipunch", T}, {"fall", T}, {"IamBack", T},
                    {"Drink", T}, {"Dead", T}, {"ZoneGut", T}},
                   {"CrossPunch", "PunchCombo", "Falling"},
                   "Idle"},
        Zombie("WarZombie"), Zombie("Yaku"), Zombie("ZombieGirl"),
        Vocabulary{"People", {{"Terrified", T}, {"Running", T}, {"Idle", T}, {"Dead", T}, {"Dance", T}}, {}, "Trapped"}),
    [](const auto& info) { return std::string(info.param.controller); });

struct BadFile {
    const char* name;
    std::string json;
    // Compared in full, so rewording a message in the parser means changing it here too.
    const char* error;  ///< the message after "label: "
    friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }
};

// A one-layer controller with the given pieces.
std::string Controller(const std::string& parameters, const std::string& states, const std::string& transitions,
                       const std::string& layerExtra = "") {
    // The entry is fixed to "A", so the states passed in need one of that name, unless the case is
    // about something refused before that. layerExtra lands in front of "states" and has to bring
    // its own trailing comma, as the mask case does.
    return R"({"parameters": [)" + parameters + R"(], "layers": [{"entry": "A", )" + layerExtra + R"("states": [)" +
           states + R"(], "transitions": [)" + transitions + "]}]}";
}
// Two valid states to hang a faulty transition on. B has no clip, which is allowed, while a length
// is required.
const std::string kAB = R"({"name": "A", "clip": "idle", "length": 1}, {"name": "B", "length": 1})";
// A trigger and a float, the two types whose conditions have the strictest rules: a trigger takes
// no comparison, and a float takes greater or less but not equals.
const std::string kGo = R"({"name": "go", "type": "trigger"}, {"name": "n", "type": "float"})";

class MalformedController : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedController, IsRefusedNamingTheField) {
    try {
        // The second argument is only a label: the text comes from the string, and the label opens
        // each message.
        AnimatorController::Parse(GetParam().json, "animators/Bad.json");
        // Reached only when Parse() did not throw. An exception of another type passes the catch
        // below, and GoogleTest reports it as a failure.
        FAIL() << "accepted";
    } catch (const AnimatorControllerError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("animators/Bad.json: ") + GetParam().error);
    }
}

// Each case expects the path of the offending field, with indices from 0: a parameter given twice
// is reported at the second one, parameters[1]. Three cases are written out whole because
// Controller() always supplies a layer with entry "A". Where a layer has no name, the message
// calls it "Base Layer".
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedController,
    ::testing::Values(
        BadFile{"NoLayers", R"({"parameters": []})", "layers: missing"},
        BadFile{"UnknownTopField", R"({"layers": [], "speed": 1})", "speed: unknown field"},
        BadFile{"ParameterType", Controller(R"({"name": "x", "type": "double"})", kAB, ""),
                R"(parameters[0].type: "double" is not float, int, bool or trigger)"},
        BadFile{"TwiceTheParameter", Controller(R"({"name": "x", "type": "bool"}, {"name": "x", "type": "int"})", kAB, ""),
                R"(parameters[1].name: a second parameter "x")"},
        BadFile{"TriggerDefault", Controller(R"({"name": "x", "type": "trigger", "default": true})", kAB, ""),
                "parameters[0].default: a trigger has no default: it starts reset"},
        BadFile{"UnknownClip", Controller(kGo, R"({"name": "A", "clip": "moonwalk", "length": 1})", ""),
                R"(layers[0].states[0].clip: no pose clip "moonwalk")"},
        BadFile{"ZeroLength", Controller(kGo, R"({"name": "A", "length": 0})", ""),
                "layers[0].states[0].length: must be above 0 seconds"},
        BadFile{"MissingLength", Controller(kGo, R"({"name": "A"})", ""), "layers[0].states[0].length: missing"},
        BadFile{"UnknownEntry", R"({"layers": [{"entry": "Z", "states": [{"name": "A", "length": 1}]}]})",
                R"(layers[0].entry: no state "Z" on layer "Base Layer")"},
        BadFile{"TransitionToNowhere", Controller(kGo, kAB, R"({"from": "A", "to": "C", "conditions": [{"param": "go"}]})"),
                R"(layers[0].transitions[0].to: no state "C" on layer "Base Layer")"},
        BadFile{"UnknownParameter", Controller(kGo, kAB, R"({"from": "A", "to": "B", "conditions": [{"param": "gone"}]})"),
                R"(layers[0].transitions[0].conditions[0].param: no parameter "gone")"},
        BadFile{"FloatWithoutComparison", Controller(kGo, kAB, R"({"from": "A", "to": "B", "conditions": [{"param": "n"}]})"),
                R"(layers[0].transitions[0].conditions[0].param: "n" is a number: say equals, notEquals, greater or less)"},
        BadFile{"FloatEquals",
                Controller(kGo, kAB, R"({"from": "A", "to": "B", "conditions": [{"param": "n", "equals": 1}]})"),
                R"(layers[0].transitions[0].conditions[0].equals: "n" is a float: use greater or less)"},
        BadFile{"TriggerCompared",
                Controller(kGo, kAB, R"({"from": "A", "to": "B", "conditions": [{"param": "go", "equals": true}]})"),
                R"(layers[0].transitions[0].conditions[0].equals: "go" is a trigger: the condition is only that it is set)"},
        BadFile{"FiresEveryFrame", Controller(kGo, kAB, R"({"from": "A", "to": "B"})"),
                "layers[0].transitions[0].conditions: a transition needs a condition or an exit time, or it fires every frame"},
        BadFile{"ExitTimeWithoutFlag", Controller(kGo, kAB, R"({"from": "A", "to": "B", "exitTime": 0.5, "conditions": [{"param": "go"}]})"),
                R"(layers[0].transitions[0].exitTime: given without "hasExitTime": true)"},
        BadFile{"NegativeDuration",
                Controller(kGo, kAB, R"({"from": "A", "to": "B", "duration": -1, "conditions": [{"param": "go"}]})"),
                "layers[0].transitions[0].duration: must be 0 or more seconds"},
        BadFile{"MaskJoint", Controller(kGo, kAB, "", R"("mask": ["Tail"], )"),
                R"(layers[0].mask[0]: not a joint name ("Hips", "UpperArm.L" …))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerFiles, NotJsonNamesTheFile) {
    try {
        AnimatorController::Parse("{", "animators/Bad.json");
        FAIL();
    } catch (const AnimatorControllerError& e) {
        // rfind with position 0 tests for a prefix. What follows is the JSON library's own
        // wording, which may change with the library and is therefore not compared.
        EXPECT_EQ(std::string(e.what()).rfind("animators/Bad.json: not valid JSON: ", 0), 0u) << e.what();
    }
}

TEST(AnimatorControllerFiles, NamesThatLeaveTheFolderAreRefused) {
    // A bad name raises the same exception type as a bad file, so a caller has one type to catch.
    EXPECT_THROW(AnimatorController::Load("../scenes/MainScene"), AnimatorControllerError);
    EXPECT_THROW(AnimatorController::Load(""), AnimatorControllerError);
}

}  // namespace
}  // namespace tvtest
