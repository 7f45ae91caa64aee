// A scene loaded at the end of a frame starts before the first touch, tap, click or call of the
// next one reaches it: a press handler may rely on what the Starts of its scene set up.
#include <algorithm>
#include <functional>

#include "LifecycleProbe.h"
#include "platform/scenefile/Fields.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/ui/PointerEvents.h"
#include "support/EngineFixture.h"

namespace tvtest {

/// A recording probe that also takes pointer downs and has a pressable operation.
class PressProbe : public LifecycleProbe, public tv::PointerDownHandler {
public:
    void OnPointerDown(const tv::PointerEventData&) override { Record("PointerDown"); }
    void Press() { Record("Press"); }
};

}  // namespace tvtest

TV_REGISTER_COMPONENT(tvtest::PressProbe) {
    t.Field("label", &tvtest::PressProbe::label);
    t.Operation("Press", &tvtest::PressProbe::Press);
}

namespace tvtest {
namespace {

// A pad with a pointer handler at the bottom left (40..240 × 40..240), a button at the centre
// (540..740 × 310..410) bound to another object's operation.
const char* kScene = R"({"scene": "Probes", "objects": [
  {"name": "Other", "components": [{"type": "tvtest::PressProbe", "label": "Other"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pad", "rect": {"anchor": [0, 0], "anchoredPosition": [140, 140], "size": [200, 200]},
     "components": [{"type": "Image", "sprite": "ui/circle"}, {"type": "tvtest::PressProbe", "label": "Pad"}]},
    {"name": "Jump", "rect": {"size": [200, 100]},
     "components": [{"type": "Image", "sprite": "ui/button"}, {"type": "Button", "onClick": "Other:tvtest::PressProbe.Press"}]}
  ]}]})";

// Builds the one inline scene by its name, as the file source builds a scene file.
class InlineScene : public tv::SceneSource {
public:
    std::function<void()> Prepare(const std::string& sceneName) override {
        std::vector<tv::Object*> roots = tv::SceneFile::BuildDetached(kScene, sceneName);
        return [roots] {
            for (tv::Object* r : roots) tv::Engine::Current().AddToScene(*r, nullptr);
        };
    }
};

class StartBeforeInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().SetSceneSource(std::make_unique<InlineScene>());
        Calls().clear();
    }
};

TEST_F(StartBeforeInputTest, EveryStartOfANewSceneRunsBeforeTheFirstPressReachesIt) {
    struct Case {
        const char* name;
        std::vector<const char*> after;  // automation commands right after the load
        const char* press;                // the call the press makes
    } cases[] = {
        {"a tap on a button", {"touch 1 began 640 360", "frames 1", "touch 1 ended 640 360", "frames 1"}, "Other.Press"},
        {"a touch on a pointer handler", {"touch 0 began 140 140", "frames 1"}, "Pad.PointerDown"},
        {"the click command between frames", {"click Canvas/Jump"}, "Other.Press"},
        {"the call command between frames", {"call Other tvtest::PressProbe.Press"}, "Other.Press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ok("load Probes");
        Calls().clear();
        for (const char* line : c.after) Ok(line);
        const auto& calls = Calls();
        const auto press = std::find(calls.begin(), calls.end(), c.press);
        ASSERT_NE(press, calls.end());
        for (const char* start : {"Other.Start", "Pad.Start"}) {
            const auto at = std::find(calls.begin(), calls.end(), start);
            EXPECT_LT(at, press) << start << " must come before " << c.press;
        }
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    }
}

TEST_F(StartBeforeInputTest, StartsRunOnceWhateverDeliversTheFirstPress) {
    Ok("load Probes");
    Ok("click Canvas/Jump");
    Ok("frames 2");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Other.Start"), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Pad.Start"), 1);
    // The frame after the click goes on in order: no second Start, Update as usual.
    const auto start = std::find(Calls().begin(), Calls().end(), "Other.Start");
    const auto press = std::find(Calls().begin(), Calls().end(), "Other.Press");
    const auto update = std::find(Calls().begin(), Calls().end(), "Other.Update");
    EXPECT_LT(start, press);
    EXPECT_LT(press, update);
}

}  // namespace
}  // namespace tvtest
