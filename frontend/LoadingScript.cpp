/*
 * Two independent clocks run from scene start: a sequence hides StartPanel by game time, while a
 * per-frame counter drives the bar, the texts and the scene change. Set-up happens once in Start,
 * where the save supplies the level and the picture index, and from level 2 on the advanced index
 * is written back. After that the save is not touched here; Update works on LoadStart, MaxLoad and
 * TextLoaded alone.
 */
#include "frontend/LoadingScript.h"

#include <limits>
#include <stdexcept>

#include "frontend/StorePages.h"
#include "hud/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/scenefile/Fields.h"
#include "savedata/DbScript.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

TV_REGISTER_COMPONENT(LoadingScript) {
    t.Field("StartPanel", &LoadingScript::StartPanel);
    t.Field("LoadingImgPanel", &LoadingScript::LoadingImgPanel);
    t.Field("LevelText", &LoadingScript::LevelText);
    t.Field("SavedEnemyText", &LoadingScript::SavedEnemyText);
    t.Field("LoadingText", &LoadingScript::LoadingText);
    t.Field("SpriteImages", &LoadingScript::SpriteImages);
    t.Static("Level", &LoadingScript::Level);
    t.Field("LoadRender", &LoadingScript::LoadRender);
    t.State("LoadStart", &LoadingScript::LoadStart);
    t.State("TextLoaded", &LoadingScript::TextLoaded);
    t.State("MaxLoad", &LoadingScript::MaxLoad);
    t.Operation("ClickQuillmarsh", &LoadingScript::ClickQuillmarsh);
}

namespace {

// The wrap uses this constant but the range check uses SpriteImages.size(), so change both
// together. With five pictures, index 4 would store 5, and the next run from level 2 on would
// throw.
constexpr int kBackgrounds = 6;  ///< stored indices run 0–5, then start over

constexpr float kEndless = std::numeric_limits<float>::infinity();

/// One loading text: shown when the counter lies in (after, upTo] and TextLoaded equals `due`;
/// the first row's range is "below 100" instead.
struct LoadingStep {
    float after;
    float upTo;
    float due;
    const char* text;
};

// At exactly 100 no row applies; the last row hands the turn back to 0, which no later counter
// value matches, so every text shows once.
constexpr LoadingStep kSteps[] = {
    {-kEndless, 100, 0, "Loading Pistol Bulets..."},
    {100, 200, 1, "Loading Shotgun Bulets..."},
    {200, 300, 2, "Loading Health Drink..."},
    {300, 400, 3, "Checking Graphics..."},
    {400, 500, 4, "Loading Graphics..."},
    {500, 600, 5, "Loading Player..."},
    {600, 670, 6, "Loading Scene..."},
    {670, kEndless, 7, "Get Ready..."},
};

// The first range excludes its upper end and the others include theirs: 99 passes row 0, 100
// passes none, 101 and 200 both pass row 1.
bool InStep(const LoadingStep& s, float counter, bool first) {
    return first ? counter < s.upTo : counter > s.after && counter <= s.upTo;
}

}  // namespace

LoadingScript::~LoadingScript() = default;

void LoadingScript::Start() {
    MaxLoad = 700;
    LoadStart = 1;
    TextLoaded = 0;
    LoadingAnimation();
}

void LoadingScript::Update() { Loading(); }

void LoadingScript::LoadingAnimation() {
    GameLevelLoading();
    StartPanel->SetActive(true);
    StartSequence(WaitGameStart());
}

// Counts seconds, not frames: at 60 frames a second the 699 counted frames last about 11.7 s, at
// 120 about 5.8 s, so the panel may outlast the counter.
tv::Sequence LoadingScript::WaitGameStart() {
    co_await tv::Wait(7);
    StartPanel->SetActive(false);
}

void LoadingScript::GameLevelLoading() {
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    const std::string& save = DbScript::ConnectionString;
    Level = SaveStore::ReadInt(SaveValue::UnlockLevels, save, *EncryptInstance);
    const std::int64_t index = SaveStore::ReadInt64(SaveValue::Image, save, *EncryptInstance);

    if (Level >= 2) {
        // A throw here comes after Level is set but before the captions, and it also keeps
        // LoadingAnimation from showing StartPanel.
        if (index < 0 || index >= static_cast<std::int64_t>(SpriteImages.size())) {
            throw std::out_of_range("background index " + std::to_string(index) + " is outside SpriteImages (" +
                                    std::to_string(SpriteImages.size()) + " pictures)");
        }
        LoadingImgPanel->Require<tv::Image>(*this).sprite = SpriteImages[static_cast<std::size_t>(index)];
        // Index 4 is followed by 5, and 5 by 0. Levels 0 and 1 skip this branch and leave the
        // stored turn as it is.
        const std::int64_t next = index + 1 >= kBackgrounds ? 0 : index + 1;
        SaveStore::Write(SaveValue::Image, next, save, *EncryptInstance);
    }

    const std::string level = std::to_string(Level);
    if (Level == 0) {
        LevelText->text = "Demo Level";
        SavedEnemyText->text = " 1 Person need to be Save.!";
    } else if (Level == 1) {
        LevelText->text = "Level " + level;
        SavedEnemyText->text = level + " Person need to be Save.!";
    } else if (Level >= 2 && Level <= 16) {
        LevelText->text = "Level " + level;
        SavedEnemyText->text = level + " Peoples need to be Save.!";
    } else if (Level > 16) {
        LevelText->fontSize = 20;
        LevelText->text = "you have completed Game...";
        SavedEnemyText->fontSize = 20;
        SavedEnemyText->text = "Do you want to play, Save 16 Peoples...";
    }
}

void LoadingScript::Loading() {
    LoadStart += 1;
    if (LoadStart < MaxLoad) LoadRender->transform().SetLocalScale({LoadStart, 1.0f, 1.0f});
    // Exact equality works because the counter starts at 1 and grows by whole steps, which a float
    // holds exactly here; it also makes the request happen once. The literal is separate from
    // MaxLoad, which only stops the bar, last scaled to 699.
    if (LoadStart == 700.0f) {
        tv::SceneManager::LoadScene(names::GameScene);
        return;
    }
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        const LoadingStep& s = kSteps[i];
        if (InStep(s, LoadStart, i == 0) && TextLoaded == s.due) {
            LoadingText->text = s.text;
            TextLoaded = i + 1 < std::size(kSteps) ? kSteps[i + 1].due : 0;
            return;
        }
    }
}

void LoadingScript::ClickQuillmarsh() { tv::Device::OpenURL(QuillmarshPageUrl); }
