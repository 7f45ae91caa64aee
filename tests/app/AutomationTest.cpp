// The automation commands' forms, good and bad, on small inline scenes: quoted paths, calls with
// arguments and returned values, the transform and the active flag, frame counts, odd bytes,
// deep nesting and scene names.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/scenefile/Fields.h"
#include "platform/scenefile/SceneFile.h"
#include "support/EngineFixture.h"

namespace tvtest {

// Operations of every parameter kind; each records what it was given in `last`.
class Console : public tv::Component {
    // The string operations among these methods write `last`; Health, Name and Parent are const
    // and leave it alone, so a test that calls one of them still expects an empty `last`.
    TV_COMPONENT(Console);

public:
    // The tests count on this start value: Health answers 100, a refused command must leave 100,
    // and a damage of 5 must leave 95.
    int hp = 100;
    // Empty until an operation writes it, which lets a test read "" as proof that no recording
    // operation ran.
    std::string last;

    void Press() { last = "Press"; }
    void TakeDamage(int amount) {
        // Thrown before hp and `last` are touched, so a refused amount leaves the component as it
        // was. The test of failing calls needs this: after -5 and then 5, hp is 95.
        if (amount < 0) throw std::invalid_argument("damage cannot be negative");
        hp -= amount;
        last = "TakeDamage " + std::to_string(amount);
    }
    // std::to_string prints a float with six decimals, hence "Scale 0.500000" for 0.5 and "Scale
    // 2.000000" for 2 in the expected texts.
    void Scale(float f) { last = "Scale " + std::to_string(f); }
    void Rename(const std::string& s) { last = "Rename " + s; }
    void Toggle(bool on) { last = std::string("Toggle ") + (on ? "on" : "off"); }
    // Records x and z but not y: [1, 2, 3] gives "Move 1.000000 3.000000".
    void Move(const glm::vec3& v) { last = "Move " + std::to_string(v.x) + " " + std::to_string(v.z); }
    // A pointer parameter may be null, and `nobody` records that case. Befriend and Face take
    // references, which cannot be null, so a null argument for them has to be refused before the
    // call is made.
    void Follow(tv::Object* o) { last = "Follow " + (o ? o->path() : std::string("nobody")); }
    void Befriend(Console& other) { last = "Befriend " + other.gameObject().path(); }
    // The command names an object by its path and the method receives that object's transform;
    // going back through gameObject() proves it is the transform of the right one.
    void Face(const tv::Transform& t, const std::string& how) {
        last = "Face " + t.gameObject().path() + " " + how;
    }
    // Four kinds in one call, written in parameter order, so swapped or shifted arguments would
    // show in the text.
    void Mix(int i, float f, const std::string& s, bool b) {
        last = "Mix " + std::to_string(i) + " " + std::to_string(f) + " " + s + (b ? " yes" : " no");
    }
    int Health() const { return hp; }
    std::string Name() const { return gameObject().name; }
    // A root object has no parent transform, so the answer is a null pointer, seen by the command
    // as JSON null. For "BarrelHeadGo/Barrel 3" the answer is the parent's path, "BarrelHeadGo".
    tv::Object* Parent() const { return transform().parent() ? &transform().parent()->gameObject() : nullptr; }
};

}  // namespace tvtest

// The strings given here are what a command writes after "tvtest::Console.": State names serve
// `get` and `set`, Operation names serve `call`. Renaming a method leaves the commands alone, but
// renaming a string breaks them.
TV_REGISTER_COMPONENT(tvtest::Console) {
    using C = tvtest::Console;
    t.State("hp", &C::hp);
    t.State("last", &C::last);
    t.Operation("Press", &C::Press);
    t.Operation("TakeDamage", &C::TakeDamage);
    t.Operation("Scale", &C::Scale);
    t.Operation("Rename", &C::Rename);
    t.Operation("Toggle", &C::Toggle);
    t.Operation("Move", &C::Move);
    t.Operation("Follow", &C::Follow);
    t.Operation("Befriend", &C::Befriend);
    t.Operation("Face", &C::Face);
    t.Operation("Mix", &C::Mix);
    // This and the next two return something, so their answers carry a "value"; the void
    // operations above must answer without one.
    t.Operation("Health", &C::Health);
    t.Operation("Name", &C::Name);
    t.Operation("Parent", &C::Parent);
}

namespace tvtest {
namespace {

using nlohmann::json;

// Each object has a part to play: "Main Camera" has a blank and a tag, "Barrel 3" is a child, Box
// is the usual target and a root, and Bare has no Console. Ground is 1 high around y -0.5, so its
// top is at 0 and the Crate rests with its centre at 0.5. Changing a name, position or component
// here changes what the tables below must expect.
constexpr const char* kScene = R"({"scene": "Yard", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "tvtest::Console"}]},
    {"name": "BarrelHeadGo", "children": [
        {"name": "Barrel 3", "position": [1, 2, 3], "components": [{"type": "tvtest::Console"}]}]},
    {"name": "Box", "components": [{"type": "tvtest::Console"}]},
    {"name": "Bare"},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Crate", "position": [0, 0.5, 0],
     "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider"}]}
]})";

// Nested(2) gives "[[1]]". The depth must not be negative, since the cast would turn it into an
// enormous length.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// "1,1,1,…": an array's elements, `count` of them.
std::string Many(int count) {
    // The text ends in a comma, so the caller must add a last element and the bracket: "[" +
    // Many(2) + "1]" is "[1,1,1]".
    std::string text;
    for (int i = 0; i < count; ++i) text += "1,";
    return text;
}

class AutomationTest : public EngineTest {
protected:
    // Runs before each test, and before each row of the tables, so every case starts from a newly
    // loaded scene with hp 100 and an empty `last`.
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kScene);
    }
    /// Inactive objects included.
    tv::Object& Obj(const std::string& path) { return *app::Automation::ResolvePath(path); }
    // Neither helper checks its result before dereferencing it: Obj needs a path that exists, and
    // At needs an object with a Console, so "Bare" or "Crate" must not be passed here.
    Console& At(const std::string& path) { return *Obj(path).GetComponent<Console>(); }
};

struct GoodCall {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string command;
    std::string effect;  ///< Console.last of Box afterwards
    // Null cannot stand for "no value", because Parent really answers null; the discarded state of
    // the JSON type marks that case instead.
    json value;          ///< the answer's value; discarded when absent
};

class GoodCalls : public AutomationTest, public ::testing::WithParamInterface<GoodCall> {};

// Checks both ends of a call: what the C++ method received, and what the command answered.
TEST_P(GoodCalls, ReachTheOperationWithTheirArguments) {
    const json answer = Ok(GetParam().command);
    // Read from Box even where the call went to another object. Those rows call operations that
    // record nothing, so they expect "".
    EXPECT_EQ(At("Box").last, GetParam().effect);
    if (GetParam().value.is_discarded()) {
        EXPECT_FALSE(answer.contains("value")) << "a void operation answers no value: " << answer.dump();
    } else {
        EXPECT_EQ(answer["value"], GetParam().value);
    }
}

const json kNoValue = json(json::value_t::discarded);

// The rows pair a command with its trace. 1e2 passes as an integer because its value is whole,
// while 1.5 is refused further down. "[1, 2, 3]" is one argument despite its blanks.
// "@tvtest::Console" could match three objects, but all of them have hp 100, so the row does not
// depend on which one is picked.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodCalls,
    ::testing::Values(
        GoodCall{"NoArguments", "call Box tvtest::Console.Press", "Press", kNoValue},
        GoodCall{"Integer", "call Box tvtest::Console.TakeDamage 150", "TakeDamage 150", kNoValue},
        GoodCall{"WholeNumberWithAnExponent", "call Box tvtest::Console.TakeDamage 1e2", "TakeDamage 100", kNoValue},
        GoodCall{"Number", "call Box tvtest::Console.Scale 0.5", "Scale 0.500000", kNoValue},
        GoodCall{"IntegerForANumber", "call Box tvtest::Console.Scale 2", "Scale 2.000000", kNoValue},
        GoodCall{"StringWithBlanks", R"(call Box tvtest::Console.Rename "two words")", "Rename two words", kNoValue},
        GoodCall{"Boolean", "call Box tvtest::Console.Toggle false", "Toggle off", kNoValue},
        GoodCall{"Vector", "call Box tvtest::Console.Move [1, 2, 3]", "Move 1.000000 3.000000", kNoValue},
        GoodCall{"ReferenceByPath", R"(call Box tvtest::Console.Follow "BarrelHeadGo/Barrel 3")",
                 "Follow BarrelHeadGo/Barrel 3", kNoValue},
        GoodCall{"ReferenceByTag", R"(call Box tvtest::Console.Follow "#MainCamera")", "Follow Main Camera", kNoValue},
        GoodCall{"NullForAPointer", "call Box tvtest::Console.Follow null", "Follow nobody", kNoValue},
        GoodCall{"ComponentReference", R"(call Box tvtest::Console.Befriend "Main Camera")", "Befriend Main Camera", kNoValue},
        GoodCall{"ComponentReferenceNamingItsType",
                 R"(call Box tvtest::Console.Befriend {"path": "Main Camera", "component": "tvtest::Console"})",
                 "Befriend Main Camera", kNoValue},
        GoodCall{"TransformOfAnObject", R"(call Box tvtest::Console.Face "BarrelHeadGo/Barrel 3" "NEAR")",
                 "Face BarrelHeadGo/Barrel 3 NEAR", kNoValue},
        GoodCall{"SeveralInOrder", R"(call Box tvtest::Console.Mix 3 0.25 "x y" true)", "Mix 3 0.250000 x y yes", kNoValue},
        GoodCall{"ReturnsAnInteger", "call Box tvtest::Console.Health", "", 100},
        GoodCall{"ReturnsAString", "call Box tvtest::Console.Name", "", "Box"},
        GoodCall{"ReturnsAReference", "call \"BarrelHeadGo/Barrel 3\" tvtest::Console.Parent", "", "BarrelHeadGo"},
        GoodCall{"ReturnsNull", "call Box tvtest::Console.Parent", "", nullptr},
        GoodCall{"PathByType", "call @tvtest::Console tvtest::Console.Health", "", 100}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadForm {
    const char* name;
    std::string command;
    // Searched for as a part of the message, so a row can name just the telling words and leave
    // the rest free to change.
    std::string error;  ///< a text the error must hold
};

class BadForms : public AutomationTest, public ::testing::WithParamInterface<BadForm> {};

TEST_P(BadForms, AreAnsweredWithAClearErrorAndChangeNothing) {
    // Taken before the command, because a command that ran even one frame before failing would
    // move the count on.
    const std::uint64_t frame = tv::Time::frameCount;
    const std::string error = Failed(GetParam().command);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << GetParam().command << " -> " << error;
    // Several rows send 100000 characters or more; this holds only if the message cuts the quoted
    // input short.
    EXPECT_LT(error.size(), 300u) << "a short message, whatever the input";
    EXPECT_EQ(At("Box").last, "") << "nothing was called";
    EXPECT_EQ(At("Box").hp, 100);
    EXPECT_EQ(tv::Time::frameCount, frame) << "no frame ran";
    // The complaint belongs in the answer alone. An operation that throws is different: its error
    // is also logged, as AFailingCallAnswersItsErrorAndLogsIt shows.
    EXPECT_TRUE(ErrorLines().empty()) << "a bad command is no error of the game";
}

// Arguments are counted from 1, so in the Mix row the 3 is accepted and "x" is named as argument
// 2. 1e10 is whole but exceeds a 32-bit int, and 1e300 fits a double but not a float, whose
// largest value is about 3.4e38; both must be refused rather than converted.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadForms,
    ::testing::Values(
        BadForm{"TooFewArguments", "call Box tvtest::Console.TakeDamage", "takes 1 argument (an integer), got 0"},
        BadForm{"TooManyArguments", "call Box tvtest::Console.TakeDamage 1 2", "takes 1 argument (an integer), got 2"},
        BadForm{"ArgumentsForNone", "call Box tvtest::Console.Press 1", "takes no arguments, got 1"},
        BadForm{"StringForAnInteger", R"(call Box tvtest::Console.TakeDamage "lots")", "argument 1: expected an integer"},
        BadForm{"FractionForAnInteger", "call Box tvtest::Console.TakeDamage 1.5", "expected an integer"},
        BadForm{"IntegerOutOfRange", "call Box tvtest::Console.TakeDamage 1e10", "from -2147483648 to 2147483647"},
        BadForm{"NumberOutOfRange", "call Box tvtest::Console.Scale 1e300", "out of range"},
        BadForm{"NumberForABoolean", "call Box tvtest::Console.Toggle 1", "expected true or false"},
        BadForm{"ShortVector", "call Box tvtest::Console.Move [1, 2]", "array of 3 numbers"},
        BadForm{"SecondArgumentWrong", "call Box tvtest::Console.Mix 3 \"x\" \"y\" true", "argument 2: expected a number"},
        BadForm{"DanglingReference", "call Box tvtest::Console.Follow \"Nowhere\"", "dangling reference \"Nowhere\""},
        BadForm{"NullForAReference", "call Box tvtest::Console.Befriend null",
                "expected a reference to a tvtest::Console, got null"},
        BadForm{"NullForATransform", "call Box tvtest::Console.Face null \"NEAR\"",
                "expected a reference to an object (its transform), got null"},
        BadForm{"ReferenceWithoutTheComponent", "call Box tvtest::Console.Befriend \"Bare\"", "has no component"},
        BadForm{"UnknownOperation", "call Box tvtest::Console.Fly", "has no operation \"Fly\""},
        BadForm{"UnknownType", "call Box Nothing.Fly", "unknown component type \"Nothing\""},
        BadForm{"NoOperation", "call Box", "usage: call PATH Type.Operation [ARG ...]"},
        BadForm{"UnterminatedQuoteInAnArgument", R"(call Box tvtest::Console.Rename "open)", "unterminated quote"},
        BadForm{"UnclosedBracket", "call Box tvtest::Console.Move [1, 2, 3", "unclosed ["},
        BadForm{"NotJson", "call Box tvtest::Console.TakeDamage 1x", "not valid JSON"},
        BadForm{"NestedTooDeep", "call Box tvtest::Console.Move " + Nested(257), "nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks inside quotes count exactly: with two blanks, "Main  Camera" is not the camera. A closing
// quote must be followed by a blank or the end of the line, and \q is not an escape known to JSON.
INSTANTIATE_TEST_SUITE_P(
    Paths, BadForms,
    ::testing::Values(
        BadForm{"UnterminatedQuote", "get \"Main Camera", "unterminated quote"},
        BadForm{"WordGluedToAQuote", "get \"Main Camera\"x", "expected a blank after"},
        BadForm{"QuotedPathThatIsNoObject", "get \"Main  Camera\"", "no object at \"Main  Camera\""},
        BadForm{"BadEscape", R"(get "Main\qCamera")", "not a valid quoted name"},
        BadForm{"HugePath", "get " + std::string(100000, 'x'), "no object at \"xxxx"}),
    [](const auto& info) { return std::string(info.param.name); });

// Transform and Object are addressed like component types, though the scene lists no such
// components. Their errors name the members that do exist. Two bracketed arrays make two values,
// however many blanks they hold, and `set` takes exactly one.
INSTANTIATE_TEST_SUITE_P(
    ObjectMembers, BadForms,
    ::testing::Values(
        BadForm{"UnknownTransformMember", "get Box Transform.size", "Transform has no member \"size\" (position, rotation, localScale)"},
        BadForm{"ShortPosition", "set Box Transform.position [1, 2]", "Transform.position: expected an array of 3 numbers"},
        BadForm{"ActiveTakesABoolean", "set Box Object.active 1", "Object.active: expected true or false"},
        BadForm{"UnknownObjectMember", "set Box Object.name \"x\"", "Object has no member \"name\" (active)"},
        BadForm{"SetWithoutAValue", "set Box Transform.position", "usage: set PATH Type.field JSON"},
        BadForm{"SetWithTwoValues", "set Box Transform.position [0, 0, 0] [1, 1, 1]", "usage: set PATH Type.field JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// 9.3e18 is just above the largest signed 64-bit integer, about 9.22e18, so the range must be
// checked while the number is still a double; converting first would be undefined. The C function
// strtod would accept inf, nan and 0x10, yet all three must be refused here as no number. 1e400 is
// too large even for a double, so it gets its own message.
INSTANTIATE_TEST_SUITE_P(
    FrameCounts, BadForms,
    ::testing::Values(
        BadForm{"Huge", "frames 1e300", "N must be a whole number of frames from 0 to 1000000"},
        BadForm{"BeyondALong", "frames 9.3e18", "from 0 to 1000000"}, BadForm{"Negative", "frames -1", "from 0 to 1000000"},
        BadForm{"Fraction", "frames 1.5", "whole number"}, BadForm{"NotANumber", "frames many", "N must be a number"},
        BadForm{"Infinite", "frames inf", "N must be a number"}, BadForm{"NaN", "frames nan", "N must be a number"},
        BadForm{"BeyondADouble", "frames 1e400", "N is out of range"}, BadForm{"Hex", "frames 0x10", "N must be a number"},
        BadForm{"Missing", "frames", "usage: frames N"}, BadForm{"Two", "frames 1 2", "usage: frames N"},
        BadForm{"NegativeSeconds", "seconds -1", "S must not be negative"},
        BadForm{"HugeSeconds", "seconds 1e300", "more than the 1000000 frames"},
        BadForm{"SecondsBeyondADouble", "seconds 1e400", "S is out of range"},
        BadForm{"SecondsNotANumber", "seconds soon", "S must be a number"},
        BadForm{"TouchIdOutOfRange", "touch 1e300 began 1 1", "ID must be a whole number from 0 to 2147483647"},
        BadForm{"TouchFarAway", "touch 0 began 1e300 1", "X is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the limit from both sides: 257 levels fail for their depth, while 256 pass that check and
// fail only because hp is an integer. The last two rows also show the refused value, cut short to
// stay under the 300 characters that the test allows.
INSTANTIATE_TEST_SUITE_P(
    Nesting, BadForms,
    ::testing::Values(
        BadForm{"SetNestedTooDeep", "set Box tvtest::Console.hp " + Nested(257), "nested deeper than 256 levels"},
        BadForm{"StaticNestedHundredThousandDeep", "setstatic Time.timeScale " + Nested(100000),
                "nested deeper than 256 levels"},
        BadForm{"DeepestAllowedIsOnlyTheWrongType", "set Box tvtest::Console.hp " + Nested(256),
                "expected an integer, got [[[[[[[["},
        BadForm{"HugeArrayShownShort", "set Box tvtest::Console.hp [" + Many(100000) + "1]", "expected an integer, got [1,1,1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds differ: a time scale of 0 is allowed and holds game time, but a fixed step of 0 is
// refused. `static` only reads, so a value after it is a usage error and not a silent write.
INSTANTIATE_TEST_SUITE_P(
    Statics, BadForms,
    ::testing::Values(
        BadForm{"TimeScaleBelowZero", "setstatic Time.timeScale -1", "timeScale must be 0 or more"},
        BadForm{"FixedStepZero", "setstatic Time.fixedDeltaTime 0", "fixedDeltaTime must be at least 0.0001 s"},
        BadForm{"FixedStepNotANumber", "setstatic Time.fixedDeltaTime \"short\"", "expected a number"},
        BadForm{"UnknownStatic", "static Time.speed", "no static \"Time.speed\""},
        BadForm{"StaticWithAValue", "static Time.timeScale 1", "usage: static Type.field"}),
    [](const auto& info) { return std::string(info.param.name); });

// Vertical tab and form feed do not separate words: " \v\f\v " loses its blanks but keeps the rest
// as a command name, and "frames\v1" is one word. The NUL row gives its length, since a plain C
// string would end at once and be empty. Bytes that are not UTF-8 cannot stand in JSON as they
// are, so that row expects only the words before them.
INSTANTIATE_TEST_SUITE_P(
    OddBytes, BadForms,
    ::testing::Values(BadForm{"VerticalTab", "\v", "unknown command \"\v\""},
                      BadForm{"FormFeed", "\f", "unknown command \"\f\""},
                      BadForm{"VerticalTabsAndFormFeeds", " \v\f\v ", "unknown command \"\v\f\v\""},
                      BadForm{"NulByte", std::string("\0", 1), "unknown command"},
                      BadForm{"NotUtf8", "\xff\xfe", "unknown command"},
                      BadForm{"VerticalTabInsideACommand", "frames\v1", "unknown command \"frames\v1\""},
                      BadForm{"LoneQuote", "\"", "unterminated quote"}, BadForm{"LoneBracket", "[", "unclosed ["},
                      BadForm{"ExtraWordAfterScene", "scene now", "usage: scene"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomationTest, EveryLineWhateverItsBytesGetsOneAnswer) {
    // The test makes its own instance to see the raw answer text, including the empty one.
    app::Automation automation(*this);
    // Blank and comment lines are skipped; every other line is answered with one line of JSON.
    EXPECT_EQ(automation.Execute(" \t\r"), "");
    EXPECT_EQ(automation.Execute("# a comment"), "");
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        const std::string line(1, static_cast<char>(b));
        const std::string answer = automation.Execute(line);
        // These bytes are still executed above; only the checks are skipped, as a blank line or a
        // comment has no answer to check.
        if (line == " " || line == "\t" || line == "\r" || line == "\n" || line == "#") continue;
        // Must be an ASSERT: parsing an empty answer below would throw instead of reporting the
        // byte.
        ASSERT_FALSE(answer.empty()) << "byte " << b;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "byte " << b;
        // Parsing is a check too, since the answer to a stray byte must itself be valid JSON. No
        // single byte is a command, so "ok" must be false.
        EXPECT_FALSE(json::parse(answer)["ok"].get<bool>()) << "byte " << b;
    }
}

TEST_F(AutomationTest, QuotedPathsNameObjectsWithBlanks) {
    EXPECT_EQ(Ok("get \"Main Camera\"")["object"]["name"], "Main Camera");
    EXPECT_EQ(Ok("get \"BarrelHeadGo/Barrel 3\" Transform.position")["value"], json({1.0, 2.0, 3.0}));
    EXPECT_EQ(Ok("get \"BarrelHeadGo/Barrel 3\" tvtest::Console.hp")["value"], 100);
    Ok("set \"Main Camera\" tvtest::Console.hp 7");
    EXPECT_EQ(At("Main Camera").hp, 7);
    EXPECT_EQ(Ok("find \"MainCamera\"")["paths"], json({"Main Camera"}));
    EXPECT_EQ(Ok("get \"#MainCamera\"")["object"]["name"], "Main Camera") << "the PATH forms hold inside quotes";
    EXPECT_EQ(Ok("get Box")["object"]["name"], "Box") << "plain paths as before";
}

// Copies of a template share their names (the zombies of a wave): the answers of `find` and
// `get` name each one so that a later command reaches that very copy.
TEST_F(AutomationTest, CopiesSharingANameAreReachedByTheirIndex) {
    // Each x position marks one copy, so a later lookup can tell which it reached. "Odd[2]" is a
    // real name that looks like an index, and it stands between two Twins to show that only
    // siblings of the same name are counted.
    LoadSceneText(R"({"scene": "Wave", "objects": [
        {"name": "Pack", "children": [
            {"name": "Twin", "tag": "Enemy", "position": [1, 0, 0]},
            {"name": "Odd[2]", "tag": "Enemy", "position": [9, 0, 0]},
            {"name": "Twin", "tag": "Enemy", "position": [2, 0, 0]},
            {"name": "Twin", "tag": "Enemy", "position": [3, 0, 0], "children": [{"name": "Head"}]}]},
        {"name": "Pack", "children": [{"name": "Twin", "position": [4, 0, 0]}]}
    ]})");
    // The first copy goes without an index, and the next ones are [2] and [3]. The Twin of the
    // second Pack has no tag, so it is missing from this list.
    EXPECT_EQ(Ok("find Enemy")["paths"], json({"Pack/Twin", "Pack/Odd[2]", "Pack/Twin[2]", "Pack/Twin[3]"}));
    // An index may stand in the middle of a path, and the answer gives back the same path, so it
    // can be used in the next command.
    EXPECT_EQ(Ok("get \"Pack/Twin[3]/Head\"")["object"]["path"], "Pack/Twin[3]/Head");
    EXPECT_EQ(Ok("get \"Pack[2]/Twin\"")["object"]["path"], "Pack[2]/Twin");
    const struct {
        const char* path;
        float x;
    } reached[] = {{"Pack/Twin", 1}, {"Pack/Twin[1]", 1}, {"Pack/Twin[2]", 2}, {"Pack/Twin[3]", 3},
                   {"Pack/Odd[2]", 9}, {"Pack[2]/Twin", 4}};
    for (const auto& r : reached) {
        EXPECT_EQ(Ok(std::string("get \"") + r.path + "\" Transform.position")["value"][0], r.x) << r.path;
    }
    // Counting starts at 1, so [0] fails, as do [4] beyond the last copy, [02] with its leading
    // zero and [x]. "Pack/Odd" fails because the brackets belong to that object's name.
    for (const char* missing : {"Pack/Twin[4]", "Pack/Twin[0]", "Pack/Twin[02]", "Pack/Twin[x]", "Pack/Odd",
                                "Pack[3]/Twin"}) {
        EXPECT_NE(Failed(std::string("get \"") + missing + "\"").find("no object"), std::string::npos) << missing;
    }
}

TEST_F(AutomationTest, TransformAndActiveFlagAreReadAndSet) {
    Ok("set Box Transform.position [4, 5, 6]");
    EXPECT_EQ(Ok("get Box Transform.position")["value"], json({4.0, 5.0, 6.0}));
    Ok("set Box Transform.rotation [0, 90, 0]");
    const json euler = Ok("get Box Transform.rotation")["value"];
    EXPECT_NEAR(euler[1].get<double>(), 90.0, 1e-3);
    // Unturned, forward is +z; 90 degrees about y brings it to +x, so its x becomes 1.
    EXPECT_NEAR(Obj("Box").transform().forward().x, 1.0f, 1e-5f) << "Euler degrees: forward turns right";
    Ok("set Box Transform.localScale [2, 2, 2]");
    EXPECT_EQ(Obj("Box").transform().localScale(), glm::vec3(2.0f));
    const json fields = Ok("get Box Transform")["fields"];
    EXPECT_EQ(fields["localScale"], json({2.0, 2.0, 2.0}));
    EXPECT_EQ(fields.size(), 3u);
    // A child's position is its world position.
    Ok("set \"BarrelHeadGo/Barrel 3\" Transform.position [0, 0, 0]");
    // The child was just put at the world origin while its parent stood there too; moving the
    // parent by 10 must carry the child to x 10.
    Ok("set BarrelHeadGo Transform.position [10, 0, 0]");
    EXPECT_EQ(Ok("get \"BarrelHeadGo/Barrel 3\" Transform.position")["value"], json({10.0, 0.0, 0.0}));

    Ok("set Box Object.active false");
    EXPECT_FALSE(Obj("Box").activeSelf());
    EXPECT_EQ(Ok("get Box Object.active")["value"], false);
    // An inactive object must still be found by its path, or no command could switch it on again.
    EXPECT_EQ(Ok("get Box")["object"]["activeInHierarchy"], false);
    Ok("set Box Object.active true");
    EXPECT_TRUE(Obj("Box").activeInHierarchy());
}

TEST_F(AutomationTest, SettingAPositionMovesTheBodyAsTheGameDoes) {
    Step(30);  // the crate rests on the ground
    // x 3 is still above the ground, which reaches from -10 to 10, so the crate has something to
    // land on.
    Ok("set Crate Transform.position [3, 10, 0]");
    Ok("frames 1");
    const json at = Ok("get Crate Transform.position")["value"];
    EXPECT_NEAR(at[0].get<double>(), 3.0, 1e-3) << "the body went along, physics did not pull it back";
    // The tolerance of 0.05 leaves room for the short fall during that single frame.
    EXPECT_NEAR(at[1].get<double>(), 10.0, 0.05);
    // A free fall of 9.5 m takes about 1.4 s at ordinary gravity, so 3 s also leave time to settle
    // at 0.5.
    Ok("seconds 3");
    EXPECT_NEAR(Ok("get Crate Transform.position")["value"][1].get<double>(), 0.5, 0.05) << "and falls from there";
}

TEST_F(AutomationTest, AFailingCallAnswersItsErrorAndLogsIt) {
    // Compared whole: the exception's text is the answer, with nothing put before it.
    EXPECT_EQ(Failed("call Box tvtest::Console.TakeDamage -5"), "damage cannot be negative");
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], "error: damage cannot be negative");
    Ok("call Box tvtest::Console.TakeDamage 5");  // the session goes on
    // 95 and not 100 or 90: the refused -5 changed nothing, and the next call took its 5 exactly
    // once.
    EXPECT_EQ(At("Box").hp, 95);
}

TEST_F(AutomationTest, ButtonsBindOnlyOperationsWithoutArguments) {
    // Scene text cut off just after "tvtest::Console."; each use adds an operation name and the
    // closing brackets.
    const std::string button = R"({"scene": "S", "objects": [
        {"name": "Box", "components": [{"type": "tvtest::Console"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "B", "rect": {"size": [10, 10]}, "components": [{"type": "Image"},
                {"type": "Button", "onClick": "Box:tvtest::Console.)";
    // EXPECT_THROW checks only the type, so the inner handler looks at the message and then throws
    // again for the outer check.
    EXPECT_THROW(
        {
            try {
                tv::SceneFile::LoadFromText(button + R"(TakeDamage"}]}]}]})", "buttons.json");
            } catch (const tv::SceneFileError& e) {
                EXPECT_NE(std::string(e.what()).find("tvtest::Console.TakeDamage takes arguments (an integer): a button "
                                                     "calls only operations without arguments"),
                          std::string::npos)
                    << e.what();
                throw;
            }
        },
        tv::SceneFileError);
    LoadSceneText(button + R"(Health"}]}]}]})");  // a returned value is fine: the button drops it
    Ok("click Canvas/B");
    // Binding by command must follow the same rule as loading a scene; otherwise a button could be
    // given a call whose argument it cannot supply.
    EXPECT_EQ(Failed("set Canvas/B Button.onClick \"Box:tvtest::Console.Scale\""),
              "Button.onClick: tvtest::Console.Scale takes arguments (a number): a button calls only operations "
              "without arguments");
}

TEST_F(AutomationTest, TimeScaleAndFixedStepAreStatics) {
    EXPECT_EQ(Ok("static Time.timeScale")["value"], 1.0);
    EXPECT_EQ(Ok("static Time.fixedDeltaTime")["value"], 0.02);
    Ok("setstatic Time.timeScale 0");
    // Frames still run at time scale 0, so the ten frames below must leave this time exactly
    // equal.
    const double before = tv::Time::time;
    Ok("frames 10");
    EXPECT_EQ(tv::Time::time, before) << "time scale 0 holds game time";
    Ok("setstatic Time.timeScale 1");
    Ok("setstatic Time.fixedDeltaTime 0.05");
    // Checked in the engine and then through the command, so that both show the same value.
    EXPECT_EQ(tv::Time::fixedDeltaTime, 0.05);
    EXPECT_EQ(Ok("static Time.fixedDeltaTime")["value"], 0.05);
}

TEST_F(AutomationTest, FrameCountsInRangeRun) {
    const std::uint64_t frame = tv::Time::frameCount;
    // Zero is a valid count and runs no frame. The sums below build on one another: 0, then 10,
    // then 12.
    EXPECT_EQ(Ok("frames 0")["frame"], frame);
    EXPECT_EQ(Ok("frames 1e1")["frame"], frame + 10);
    EXPECT_EQ(Ok("frames +2")["frame"], frame + 12);
    // Half a second is 30 frames at 60 a second, and 12 + 30 = 42.
    EXPECT_EQ(Ok("seconds 0.5")["frame"], frame + 42);
}

// A scene file beside the assets folder, declaring the name that would reach it.
class SceneNames : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("tv_scene_names_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "assets" / "scenes");
        // From assets/scenes, "../../Outside" leads exactly to this file, so a loader that took
        // names as paths would find it and load it. The temporary stream closes at the end of the
        // statement, so the file is complete before any test reads it.
        std::ofstream(root_ / "Outside.json") << R"({"scene": "../../Outside", "objects": [{"name": "Intruder"}]})";
        std::ofstream(root_ / "assets" / "scenes" / "Inside.json") << R"({"scene": "Inside", "objects": [{"name": "Home"}]})";
        // Must be read before the next line replaces it, as TearDown puts it back for the tests
        // that follow.
        saved_ = tv::Resources::AssetDir();
        tv::Resources::SetAssetDir((root_ / "assets").string());
    }
    void TearDown() override {
        // Restored before the folder is deleted, so the asset directory does not point at a folder
        // that is gone.
        tv::Resources::SetAssetDir(saved_);
        std::filesystem::remove_all(root_);
        EngineTest::TearDown();
    }
    std::filesystem::path root_;
    std::string saved_;
};

TEST_F(SceneNames, AreNamesNeverPaths) {
    EXPECT_EQ(Ok("load Inside")["scene"], "Inside");
    // Covers steps upwards, both kinds of slash, a bare "..", and quoted forms, since quotes must
    // not let a path through.
    for (const std::string name : {"../../Outside", "a/b", "a\\\\b", "..", "\"../../Outside\"", "\"\""}) {
        const std::string error = Failed("load " + name);
        EXPECT_NE(error.find("is not a scene name"), std::string::npos) << name << " -> " << error;
        // A refused load must leave the running scene in place, not an empty one.
        EXPECT_EQ(engine().activeSceneName(), "Inside") << name;
    }
    EXPECT_EQ(tv::Object::Find("Intruder"), nullptr);
    // The game's own requests go through the same loader.
    tv::Log::Clear();
    // This call gives the test no answer to read, so the refusal is looked for in the log after a
    // frame has run. The log was cleared just before, so the single line expected below can only
    // come from this request.
    tv::SceneManager::LoadScene("../../Outside");
    Step();
    EXPECT_EQ(engine().activeSceneName(), "Inside");
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("is not a scene name"), std::string::npos) << ErrorLines()[0];
}

}  // namespace
}  // namespace tvtest
