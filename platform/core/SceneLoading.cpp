// Scenes by name: built by the scene source, replacing the current one whole.
#include "platform/core/Engine.h"

#include <stdexcept>

namespace tv {

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }

void Engine::LoadSceneNow(const std::string& name) {
    if (!sceneSource_) throw std::runtime_error("cannot load scene \"" + name + "\": no scene source");
    std::function<void()> build = sceneSource_->Prepare(name);
    ResetScene(name);
    build();
    for (EngineSystem* s : SystemsSnapshot()) Guard([&] { s->SceneChanged(); });
}

void Engine::ResetScene(const std::string& name) {
    DestroyAll();
    sceneName_ = name;
}

namespace SceneManager {
void LoadScene(const std::string& name) { Engine::Current().RequestScene(name); }
const std::string& GetActiveSceneName() { return Engine::Current().activeSceneName(); }
}  // namespace SceneManager

}  // namespace tv
