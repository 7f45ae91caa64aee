/*
 * Checks that fields of UI components can be read, set and validated by name, both through text
 * commands and when a scene is loaded. A shared scene with a Text and an Image is loaded before
 * each test, so a test may change it freely.
 */
#include "platform/scenefile/SceneFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;

class UiFieldTableTest : public EngineTest {
protected:
    // The base set-up runs first, since loading a scene relies on the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Coins", "components": [{"type": "Text", "text": "0", "fontSize": 40, "alignment": "UpperLeft",
                                                "color": [1, 0.8, 0, 1], "bold": true}]},
            {"name": "Bar", "components": [{"type": "Image", "sprite": "ui/bar", "fillAmount": 0.25, "fillMethod": "Vertical"}]}]}]})");
    }
};

TEST_F(UiFieldTableTest, TextIsReadAndSetThroughAutomation) {
    EXPECT_EQ(Ok("get Canvas/Coins Text.text")["value"], "0");
    // The value is written as JSON, so its quotes keep the spaces inside one string.
    Ok(R"(set Canvas/Coins Text.text "12 / 30")");
    EXPECT_EQ(Object::Find("Canvas/Coins")->GetComponent<tv::Text>()->text, "12 / 30");
    auto fields = Ok("get Canvas/Coins Text")["fields"];
    EXPECT_EQ(fields["alignment"], "UpperLeft");
    EXPECT_EQ(fields["fontSize"], 40.0);
    EXPECT_EQ(fields["bold"], true);
    EXPECT_EQ(fields["raycastTarget"], false) << "labels let touches through unless asked";
    EXPECT_EQ(Ok("get Canvas/Bar Image.fillMethod")["value"], "Vertical");
}

TEST_F(UiFieldTableTest, NamedValuesAreCheckedWithTheChoicesListed) {
    // Command hands back the reply even when it reports a failure, so the error text can be
    // examined.
    auto bad = Command(R"(set Canvas/Coins Text.alignment "Centre")");
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_NE(bad["error"].get<std::string>().find("MiddleCenter"), std::string::npos) << bad.dump();
    try {
        tv::SceneFile::LoadFromText(R"({"scene": "S", "objects": [{"name": "Bar", "components": [
            {"type": "Image", "fillMethod": 1}]}]})", "bad.json");
        // Reached only if the load accepted the number 1 where a name is expected.
        FAIL() << "loaded";
    } catch (const tv::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json: Bar: Image.fillMethod: expected one of Horizontal, Vertical"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace tvtest
