/*
 * Loads a small menu with a button and checks how its onClick binding, written as
 * "Path:Type.Operation", is read, run and refused. UiProbe counts the operations that reach it, so
 * a test clicks and then compares the counters. Clicks come as automation commands or as a direct
 * Click(), without touch input. Bad bindings have a table of their own and must fail while the
 * scene loads.
 */
#include "UiProbes.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;

// onClick is pasted in as raw JSON, so a text brings its own quotes, and null, 42 or a list work
// as well. extra lands behind the Button in the component list and has to begin with a comma.
std::string Scene(const std::string& onClick, const std::string& extra = "") {
    return R"({"scene": "S", "objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "children": [
          {"name": "Play", "rect": {"size": [200, 100]}, "components": [{"type": "Image", "sprite": "ui/button"},
            {"type": "Button", "onClick": )" +
           onClick + "}" + extra + R"(]}]}]}]})";
}

class ButtonTest : public EngineTest {
protected:
    // Looks Menu up on each call and dereferences the result, so it must not be called once Menu
    // is destroyed.
    UiProbe& menu() { return *Object::Find("Menu")->GetComponent<UiProbe>(); }
};

TEST_F(ButtonTest, ClickCommandRunsTheBoundOperation) {
    LoadSceneText(Scene(R"("Menu:UiProbe.Play")"));
    Ok("click Canvas/Panel/Play");
    Ok("click Canvas/Panel/Play");
    EXPECT_EQ(menu().played, 2);
    EXPECT_EQ(Ok("get Canvas/Panel/Play Button.onClick")["value"], "Menu:UiProbe.Play");
    EXPECT_FALSE(Ok("get Canvas/Panel/Play Button.pressed")["value"].get<bool>()) << "a click leaves no press behind";
}

TEST_F(ButtonTest, ClickOnAnInactiveOrNonInteractableButtonDoesNothing) {
    LoadSceneText(Scene(R"("Menu:UiProbe.Play")"));
    Ok("set Canvas/Panel/Play Button.interactable false");
    Ok("click Canvas/Panel/Play");
    EXPECT_EQ(menu().played, 0);
    // On a button that is not interactable the command still succeeds and only leaves a log line;
    // on an inactive one, further down, the command itself fails.
    EXPECT_NE(LogLines().back().find("not interactable"), std::string::npos) << LogLines().back();
    Ok("set Canvas/Panel/Play Button.interactable true");
    Object::Find("Canvas/Panel")->SetActive(false);
    auto answer = Command("click Canvas/Panel/Play");
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_EQ(menu().played, 0);
}

TEST_F(ButtonTest, EveryBindingRunsGuardedAndCodeListenersFollow) {
    // Fail stands first, so Play, Other and the code listener have to run after an operation that
    // throws, and the command must still answer with its error.
    LoadSceneText(Scene(R"(["Menu:UiProbe.Fail", "Menu:UiProbe.Play", "Menu:UiProbe.Other"])"));
    auto* button = Object::Find("Canvas/Panel/Play")->GetComponent<tv::Button>();
    int heard = 0;
    button->onClick.AddListener([&] { ++heard; });
    EXPECT_EQ(Failed("click Canvas/Panel/Play"), "probe failed on purpose");
    EXPECT_EQ(menu().played, 1);
    EXPECT_EQ(menu().other, 1);
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("probe failed on purpose"), std::string::npos);
    // The listener added in code is not part of the value: three bindings were loaded and three
    // are read back.
    EXPECT_EQ(Ok("get Canvas/Panel/Play Button.onClick")["value"].size(), 3u);
}

TEST_F(ButtonTest, BindingToADestroyedComponentIsAnErrorInTheLog) {
    LoadSceneText(Scene(R"("Menu:UiProbe.Play")"));
    // The binding was valid while loading, when Menu was still there; the loss is reported at the
    // click.
    tv::DestroyImmediate(Object::Find("Menu"));
    EXPECT_NE(Failed("click Canvas/Panel/Play").find("the component it calls is gone"), std::string::npos);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Menu:UiProbe.Play"), std::string::npos) << ErrorLines()[0];
}

TEST_F(ButtonTest, BindingsAreSetAndClearedThroughTheFieldTable) {
    LoadSceneText(Scene("null"));
    Ok("click Canvas/Panel/Play");
    EXPECT_EQ(menu().played, 0);
    Ok(R"(set Canvas/Panel/Play Button.onClick "Menu:UiProbe.Other")");
    Ok("click Canvas/Panel/Play");
    EXPECT_EQ(menu().other, 1);
    auto bad = Command(R"(set Canvas/Panel/Play Button.onClick "Menu:UiProbe.Nope")");
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_NE(bad["error"].get<std::string>().find("Nope"), std::string::npos);
    Ok(R"(set Canvas/Panel/Play Button.onClick null)");
    EXPECT_TRUE(Ok("get Canvas/Panel/Play Button.onClick")["value"].is_null());
}

TEST_F(ButtonTest, InstantiatedCopyCallsTheCopiedComponent) {
    LoadSceneText(R"({"scene": "S", "objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Row", "components": [{"type": "UiProbe"}], "children": [
          {"name": "Own", "components": [{"type": "Image"}, {"type": "Button", "onClick": "Canvas/Row:UiProbe.Play"}]},
          {"name": "Out", "components": [{"type": "Image"}, {"type": "Button", "onClick": "Menu:UiProbe.Play"}]}]}]}]})");
    Object& row = *Object::Find("Canvas/Row");
    // Both buttons are copied along with Row. Own calls the UiProbe on Row, inside the copied
    // tree, so its copy must call the copied probe; Out calls Menu, which has no copy.
    Object& copy = tv::Instantiate(row, Object::Find("Canvas"));
    copy.transform().Find("Own")->gameObject().GetComponent<tv::Button>()->Click();
    EXPECT_EQ(copy.GetComponent<UiProbe>()->played, 1);
    EXPECT_EQ(row.GetComponent<UiProbe>()->played, 0);
    // A binding to something outside the copied tree keeps its target.
    copy.transform().Find("Out")->gameObject().GetComponent<tv::Button>()->Click();
    EXPECT_EQ(menu().played, 1);
}

struct BadBinding {
    const char* name;
    const char* onClick;
    const char* names;  // what the message must name
};

// A list is refused as a whole: in the last case the first entry is valid and the second still
// fails the load.
const BadBinding kBadBindings[] = {
    {"DanglingPath", R"("Canvas/Nowhere:UiProbe.Play")", "Canvas/Nowhere"},
    {"UnknownType", R"("Menu:NoSuchScript.Play")", "NoSuchScript"},
    {"ObjectLacksTheComponent", R"("Canvas:UiProbe.Play")", "has no component UiProbe"},
    {"UnknownOperation", R"("Menu:UiProbe.Launch")", "Launch"},
    {"NotAnOperationText", R"("Menu.UiProbe.Play")", "Path:Type.Operation"},
    {"WrongJsonType", "42", "Path:Type.Operation"},
    {"BadEntryInAList", R"(["Menu:UiProbe.Play", "Menu:UiProbe.Gone"])", "Gone"},
};

// Without a named target the button tints the Graphic on its object: the one there now, after
// the first is destroyed, or one added after a frame that found none.
TEST_F(ButtonTest, DisabledTintFollowsTheGraphicOnTheObjectAsItChanges) {
    LoadSceneText(Scene(R"("Menu:UiProbe.Play")"));
    Object& play = *Object::Find("Canvas/Panel/Play");
    auto& button = *play.GetComponent<tv::Button>();
    // The tint is brought up to date while frames run, so a Step() has to come before it is
    // compared.
    button.interactable = false;
    Step();
    tv::Graphic* image = play.GetComponent<tv::Graphic>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->tint(), button.disabledColor);
    // Added while the image is still there, so the object carries two Graphics until the image
    // goes.
    auto& text = play.AddComponent<tv::Text>();
    tv::Destroy(image);
    Step();  // the image goes at the end of this frame
    Step();
    EXPECT_EQ(text.tint(), button.disabledColor) << "the Graphic left on the object";
    tv::Destroy(&text);
    // The first frame removes the text, the second runs with no Graphic on the object at all.
    Step();
    Step();
    auto& late = play.AddComponent<tv::Image>();
    Step();
    EXPECT_EQ(late.tint(), button.disabledColor) << "a Graphic added after frames with none";
}

class OnClickValidation : public EngineTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(OnClickValidation, LoadFailsNamingFileObjectFieldAndCulprit) {
    std::string error;
    try {
        tv::SceneFile::LoadFromText(Scene(GetParam().onClick), "scenes/Menu.json");
    } catch (const tv::SceneFileError& e) {
        error = e.what();
    }
    ASSERT_FALSE(error.empty()) << "the scene loaded";
    // rfind with position 0 matches only at the start, so the message has to open with file,
    // object and field in this order.
    EXPECT_EQ(error.rfind("scenes/Menu.json: Canvas/Panel/Play: Button.onClick: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
    // Menu is the first object of the scene and valid in itself, so its absence shows that a load
    // is all or nothing.
    EXPECT_EQ(Object::Find("Menu"), nullptr) << "nothing of a rejected scene is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, OnClickValidation, ::testing::ValuesIn(kBadBindings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
