#pragma once
// The scene "NextLevel", between a won level and the next. After 2 s of game time it announces
// the level about to be played (LoadingScript.Level, already raised and saved) and shows the
// button that starts it through the loading screen; from level 2 on it also asks for a rating
// on the store page, until the player accepts once.
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

class EncryptandDecrypt;
class SqliteConnection;

class NextLevelScript : public tv::Component {
    friend struct tv::TypeDescriber<NextLevelScript>;

public:
    tv::Handle<tv::Object> RatePanel;         ///< the rating request, with RateNow and RateLater
    tv::Handle<tv::Object> AlertObject;       ///< the announcement, holding the two texts
    tv::Handle<tv::Object> ButtonSaveNow;     ///< starts the next level; shown after 2 s
    tv::Handle<tv::Text> NewsText;            ///< body of the announcement
    tv::Handle<tv::Text> HeadText;            ///< heading of the announcement
    tv::Handle<tv::AudioSource> CanvasAudio;  ///< plays the button sound (the play scene's ButtonAudio)

    NextLevelScript();
    ~NextLevelScript() override;

    void Start() override;

    /// Stores "1" in RatingController.Rated, opens the rating page and closes the request.
    void RateNow();
    /// Closes the request; it comes back after the next won level.
    void RateLater();
    /// Leaves for the loading screen, which reads the level saved when the last one was won.
    void SaveNow();

private:
    tv::Sequence WaitforSeconds();
    void AnalizeLevel();
    void AnaliyzeRatedorNot();
    /// A fresh codec and path, and the save opened in `con`, for one access.
    void OpenSave();
    void PlayButtonSound();

    std::unique_ptr<EncryptandDecrypt> EncryptInstance;
    std::string ConnectionString;          ///< copy of DbScript.ConnectionString for the latest access
    std::unique_ptr<SqliteConnection> con; ///< open only during an access, closed when it ends
};
