#pragma once
// The front-end scenes on a fresh data folder (the statics they share at their start values, as
// the shared fixture leaves them): the save made or damaged on demand, and short readers for what
// the screen shows, all through the automation interface.
#include <string>

#include "frontend/LoadingScript.h"
#include "frontend/StartScript.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveFixture.h"
#include "savedata/SaveStore.h"

namespace tvtest {

class FrontEndTest : public SaveTest {
protected:
    /// A save as the first start leaves it, then with these values stored.
    void SeedSave(int level, std::int64_t image = 0, int rated = 0) {
        MakeSave();
        Store(SaveValue::UnlockLevels, level);
        Store(SaveValue::Image, image);
        Store(SaveValue::Rated, rated);
    }
    void Store(SaveValue value, std::int64_t number) {
        SaveStore::Write(value, number, DbScript::ConnectionString, EncryptandDecrypt());
    }
    std::string Stored(SaveValue value) {
        return SaveStore::ReadText(value, DbScript::ConnectionString, EncryptandDecrypt());
    }

    std::string Text(const std::string& path) { return Ok("get " + path + " Text.text")["value"].get<std::string>(); }
    float FontSize(const std::string& path) { return Ok("get " + path + " Text.fontSize")["value"].get<float>(); }
    bool Shown(const std::string& path) { return Ok("get " + path)["object"]["activeInHierarchy"].get<bool>(); }
    /// Sounds started on the audio source at `path` since its scene loaded.
    int Plays(const std::string& path) { return Ok("get " + path + " AudioSource.plays")["value"].get<int>(); }
    std::string Scene() { return Ok("scene")["scene"].get<std::string>(); }
};

}  // namespace tvtest
