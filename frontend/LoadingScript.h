#pragma once
// The loading screen of "Loading", through which every level is entered. Before its first
// frame it reads the current level from the save into LoadingScript.Level (which every later
// scene reads), shows the level's caption, how many people wait to be saved and, from level 2
// on, the next of six background pictures in turn. It then counts frames: the progress bar's
// horizontal scale follows the counter, eight loading texts appear once each in order, and
// "GameScene" is requested in the 699th frame, whatever the frame time.
//
// A failing save access ends the set-up where it happens (the engine logs it); the counter and
// the switch to "GameScene" go on regardless.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class EncryptandDecrypt;

class LoadingScript : public tv::Component {
    friend struct tv::TypeDescriber<LoadingScript>;

public:
    tv::Handle<tv::Object> StartPanel;       ///< shown over the screen for its first 7 s of game time
    tv::Handle<tv::Object> LoadingImgPanel;  ///< the full-screen background, an object with an Image
    tv::Handle<tv::Text> LevelText;          ///< level caption
    tv::Handle<tv::Text> SavedEnemyText;     ///< how many people must be saved
    tv::Handle<tv::Text> LoadingText;        ///< the current loading step
    std::vector<std::string> SpriteImages;   ///< sprite names of the six backgrounds, by stored index 0–5
    /// The current level for the whole process: 0 the demonstration level, 1–16 the numbered
    /// levels, above 16 all done. Read from the save each time this scene starts.
    static inline int Level = 0;
    tv::Handle<tv::Image> LoadRender;        ///< the progress bar; its local x scale is the counter

    ~LoadingScript() override;

    void Start() override;
    void Update() override;

    /// Opens the store page of Quillmarsh (no click: this screen has no sound).
    void ClickQuillmarsh();

private:
    void LoadingAnimation();
    void GameLevelLoading();
    void Loading();
    tv::Sequence WaitGameStart();

    float LoadStart = 1;   ///< frame counter: 2 in the first frame, 700 in the 699th
    float TextLoaded = 0;  ///< number of the loading text due next, 0–7
    float MaxLoad = 700;   ///< the bar grows while the counter is below this
    std::unique_ptr<EncryptandDecrypt> EncryptInstance;
};
