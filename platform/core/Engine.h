#pragma once
// The engine: owns every object of the current scene and the loaded templates, runs the frame
// of Component.h, the timed sequences and the engine systems (physics, animation, input …),
// and loads scenes by name at the end of a frame. One engine exists at a time.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace tv {

/// A service driven by the frame loop. Systems live as long as the engine, across scenes.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Lower runs first within a phase.
    virtual int order() const { return 0; }
    virtual void BeginFrame() {}             ///< step 1: input
    virtual void FixedStep(double dt) {}      ///< step 2, after every FixedUpdate of the step
    virtual void BeforeLateUpdate() {}        ///< step 6: animators
    virtual void EndFrame() {}                ///< after destroys and the scene load
    virtual void SceneChanged() {}            ///< a new scene was built
};

/// Builds scenes by name (the scene-file loader, or a test's own builder).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Reads and checks the scene; throws, leaving the current scene alone, when it cannot be
    /// built. The returned function creates its objects.
    virtual std::function<void()> Prepare(const std::string& sceneName) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    /// One whole frame of `dt` seconds of real time (steps 1–7).
    void Frame(double dt);
    /// Runs every Start still pending. A frame does it before its input; a driver that delivers
    /// a press between frames (the automation's click and call) does it first, so that nothing
    /// is pressed before it has started.
    void StartPending();

    // Scenes.
    void SetSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    /// Requests a scene; it replaces the current one at the end of this frame.
    void RequestScene(const std::string& name) { pendingScene_ = name; hasPendingScene_ = true; }
    bool hasPendingScene() const { return hasPendingScene_; }
    /// Replaces the current scene now (between frames: tests, start-up). Throws when the
    /// scene cannot be built; the current scene then stays.
    void LoadSceneNow(const std::string& name);
    /// Destroys every object of the current scene and starts an empty one with this name.
    void ResetScene(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    const std::vector<Object*>& roots() const { return roots_; }

    // Objects (the Object and Instantiate functions call these).
    /// An object outside the scene: it gets no calls until AddToScene.
    Object& CreateDetached(std::string name);
    /// Puts a detached tree into the scene (under `parent` or at the root) and wakes it.
    void AddToScene(Object& root, Object* parent);
    /// A template root: kept outside every scene for the engine's life, never woken.
    Object& AdoptTemplate(Object& detachedRoot);
    /// Copies a tree into the scene. With a world pose it is placed there (under `parent` if
    /// given); otherwise it keeps the original's world pose at the root, or its local pose under
    /// a parent. Awake of the copies sees the final pose.
    Object& Clone(const Object& original, Object* parent, const glm::vec3* worldPosition = nullptr,
                  const glm::quat* worldRotation = nullptr);
    /// A detached copy (fields copied, references inside the tree following it), not yet woken.
    Object& CloneDetached(const Object& original);
    void Reparent(Object& child, Object* newParent);
    int RootIndexOf(const Object& o) const;
    void SetActive(Object& o, bool active);
    void SetEnabled(Component& c, bool enabled);
    void DestroyLater(Object& o, double delaySeconds);
    void DestroyLater(Component& c);
    void DestroyNow(Object& o);
    void AttachComponent(Object& o, std::unique_ptr<Component> c, const ComponentType& type);

    // Sequences.
    void AdoptSequence(Component& owner, Sequence::Handle h);
    std::size_t sequenceCount() const { return sequences_.size(); }

    // Systems.
    template <class S>
    S& GetSystem() {
        auto it = systemIndex_.find(typeid(S));
        if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>();
        S& ref = *s;
        AddSystem(typeid(S), std::move(s));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    /// While one lives, the errors that guarded calls log are also kept in it, so that whoever
    /// started those calls (the automation's `call` and `click`) can report them. Nests.
    class GuardReport {
    public:
        GuardReport() : outer_(current_) { current_ = this; }
        ~GuardReport() { current_ = outer_; }
        GuardReport(const GuardReport&) = delete;
        GuardReport& operator=(const GuardReport&) = delete;
        const std::vector<std::string>& errors() const { return errors_; }

    private:
        friend class Engine;
        GuardReport* outer_;
        std::vector<std::string> errors_;
        static inline GuardReport* current_ = nullptr;
    };

    /// Runs a call into game code: an exception ends that call only and is logged as an error.
    template <class F>
    static void Guard(F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(e.what());
        } catch (...) {
            LogException("unknown exception");
        }
    }

    /// Objects carrying a tag (any state, scene order not kept); "Untagged" is not indexed.
    const std::vector<Object*>& TaggedObjects(const std::string& tag) const;
    void Retag(Object& o, const std::string& oldTag);
    /// True when a comes before b in scene order (depth first, children in order).
    bool BeforeInSceneOrder(const Object& a, const Object& b) const;

    std::size_t objectCount() const { return owned_.size(); }
    std::size_t componentCount() const;

private:
    struct SequenceEntry {
        Sequence::Handle handle;
        SlotRef owner;
        bool running = false;
        bool dead = false;
    };
    struct DelayedDestroy {
        Handle<Object> object;
        double at;
    };

    static constexpr double kTimeEpsilon = 1e-9;  // sums of frame times must not miss a step by round-off

    static void LogException(const char* message);
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> s);
    std::vector<EngineSystem*> SystemsSnapshot() const;
    void RefreshActive(Object& o);
    void Wake(Component& c);
    void FlushStarts();
    void RunHook(std::vector<Component*>& list, void (Component::*hook)());
    void ResumeSequences();
    void KillSequences(const Component& owner);
    void EndOfFrame();
    void DestroyAll();
    void Compact();
    void FreeGraveyard();
    void CollectSubtree(Object& o, std::vector<Object*>& out);
    Object& CloneTree(const Object& src, std::unordered_map<const Object*, Object*>& om,
                      std::unordered_map<const Component*, Component*>& cm);

    std::vector<std::unique_ptr<Object>> owned_;       // every live object: scene, detached, templates
    std::vector<std::unique_ptr<Object>> graveyard_;   // destroyed, freed at a safe point
    std::vector<Object*> roots_;
    std::unordered_map<std::string, std::vector<Object*>> tagIndex_;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_, pendingStarts_;
    std::vector<SequenceEntry> sequences_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    std::unique_ptr<SceneSource> sceneSource_;
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool listsDirty_ = false;        // something was destroyed: compact the call lists
    bool componentsRemoved_ = false; // a single component was destroyed: drop it from its object
};

/// Sibling indices from the scene root down to `o`: comparing two keys compares depth-first
/// scene order (the order of find by tag, of canvases and of cameras that tie).
std::vector<int> SceneOrderKey(const Object& o);

/// Scene flow as the game sees it.
namespace SceneManager {
/// Requests a scene by name; it is loaded at the end of the current frame.
void LoadScene(const std::string& name);
const std::string& GetActiveSceneName();
}  // namespace SceneManager

}  // namespace tv
