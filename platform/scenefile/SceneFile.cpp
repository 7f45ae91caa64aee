/*
 * Turns JSON text into a tree of objects that stay outside the live scene until the whole text has
 * been accepted. Parsing and top-level key checks come first, then a Builder creates objects and
 * components, and a second pass sets component fields. Build calls have to precede FillFields, and
 * Commit comes last, handing the roots to the caller. An exception before Commit makes the Builder
 * destroy its roots. Scene loading and template loading share this path and differ in their
 * top-level keys and in what happens to the finished roots.
 */
#include "platform/scenefile/SceneFile.h"

#include <map>

#include "platform/core/Resources.h"
#include "platform/scenefile/Fields.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/scenefile/Templates.h"

namespace tv {
namespace {

// A function-local static is constructed on first use, so a shorthand can be registered during
// static initialisation of another source file. The map belongs to the process, not to one engine.
std::map<std::string, std::string>& Shorthands() {
    static std::map<std::string, std::string> map;
    return map;
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

Json Parse(const std::string& text, const std::string& label) {
    // Depth is checked on the raw text before parsing, so that over-deep input is refused before
    // Json::parse and the recursive Build have to handle it.
    if (std::size_t at = FindTooDeepJson(text); at != std::string::npos) {
        throw SceneFileError(label + ": " + LineAndColumn(text, at) + ": nested deeper than " +
                             std::to_string(kMaxJsonDepth) + " levels");
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's own text carries its "[json.exception…]" prefix; keep the part after it.
        if (auto p = what.find("]: "); p != std::string::npos) what = what.substr(p + 3);
        throw SceneFileError(label + ": " + LineAndColumn(text, e.byte) + ": not valid JSON: " + what);
    }
}

// Builds one file's objects detached, then fills the fields once every object exists, so
// references may point forward.
class Builder : public RefContext {
public:
    explicit Builder(std::string label) : label_(std::move(label)) {}

    // Runs during unwinding when Build or FillFields throws. Listing the roots is enough because
    // every other object was parented below one of them.
    ~Builder() override {
        if (!committed_) {
            for (Object* r : roots_) Engine::Current().DestroyNow(*r);
        }
    }

    // Recursive: a root has a null parent and an empty parentPath. Object-level keys are applied
    // at once, while component fields wait in pending_ for FillFields. A description without a
    // template needs a name; with one, the clone keeps its own name unless "name" overrides it.
    Object& Build(const Json& desc, Object* parent, const std::string& parentPath) {
        if (!desc.is_object()) Fail(parentPath, "", "an object must be a JSON object, got " + JsonKind(desc));
        std::string name;
        if (desc.contains("name")) {
            if (!desc["name"].is_string()) Fail(parentPath, "", "\"name\" must be a string");
            name = desc["name"].get<std::string>();
        }
        Engine& engine = Engine::Current();
        Object* o = nullptr;
        std::string path;
        if (desc.contains("template")) {
            const Json& t = desc["template"];
            if (!t.is_string()) Fail(parentPath, "", "\"template\" must name a template");
            Object* proto = Templates::Find(t.get<std::string>());
            if (!proto) Fail(parentPath.empty() ? name : parentPath + "/" + name, "", "unknown template \"" + t.get<std::string>() + "\"");
            o = &engine.CloneDetached(*proto);
            if (!name.empty()) o->name = name;
        } else {
            if (name.empty()) Fail(parentPath, "", "an object needs a \"name\"");
            o = &engine.CreateDetached(name);
        }
        // Linking the object to its parent or to roots_ comes before the remaining checks, so that
        // a later failure still lets the destructor reach it.
        if (parent) {
            o->transform().SetParent(&parent->transform(), false);
        } else {
            roots_.push_back(o);
        }
        // Uses o->name instead of the local name, which is empty when a template supplied it. With
        // parentPath "Town" and an object "Door" the path is "Town/Door".
        path = parentPath.empty() ? o->name : parentPath + "/" + o->name;

        for (auto& [key, value] : desc.items()) {
            try {
                // These keys are handled before or after the loop; skipping them keeps them from
                // reaching the unknown-key error.
                if (key == "name" || key == "template" || key == "components" || key == "children") continue;
                if (key == "tag") {
                    std::string tag;
                    FieldCodec<std::string>::Set(tag, value, *this);
                    o->SetTag(std::move(tag));
                } else if (key == "layer") {
                    int layer = 0;
                    FieldCodec<int>::Set(layer, value, *this);
                    if (layer < 0 || layer > 31) throw FieldError("a layer is 0 to 31");
                    o->layer = layer;
                } else if (key == "active") {
                    bool active = true;
                    FieldCodec<bool>::Set(active, value, *this);
                    o->SetActive(active);
                } else if (key == "position") {
                    glm::vec3 p;
                    FieldCodec<glm::vec3>::Set(p, value, *this);
                    o->transform().SetLocalPosition(p);
                } else if (key == "rotation") {
                    glm::quat q;
                    FieldCodec<glm::quat>::Set(q, value, *this);
                    o->transform().SetLocalRotation(q);
                } else if (key == "scale") {
                    glm::vec3 s;
                    FieldCodec<glm::vec3>::Set(s, value, *this);
                    o->transform().SetLocalScale(s);
                } else if (auto it = Shorthands().find(key); it != Shorthands().end()) {
                    Json c = value;
                    if (!c.is_object()) throw FieldError("expected an object of " + it->second + " fields");
                    c["type"] = it->second;
                    AddComponent(*o, c, path);
                } else {
                    Fail(path, "", "unknown key \"" + key + "\"");
                }
            } catch (const FieldError& e) {
                Fail(path, key, e.what());
            }
        }
        if (desc.contains("components")) {
            const Json& list = desc["components"];
            if (!list.is_array()) Fail(path, "", "\"components\" must be an array");
            for (const Json& c : list) AddComponent(*o, c, path);
        }
        if (desc.contains("children")) {
            const Json& list = desc["children"];
            if (!list.is_array()) Fail(path, "", "\"children\" must be an array");
            for (const Json& c : list) Build(c, o, path);
        }
        return *o;
    }

    // Has to run after all Build calls, since a field may refer to an object that appears later in
    // the file. Components are filled in the order they were added.
    void FillFields() {
        for (const Pending& p : pending_) {
            const ComponentType& type = p.component->type();
            for (auto& [key, value] : p.desc->items()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    if (!value.is_boolean()) Fail(p.path, type.name + ".enabled", "expected true or false");
                    p.component->SetEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* f = type.FindField(key);
                if (!f) Fail(p.path, type.name + "." + key, "unknown field");
                if (!f->designer || !f->set) Fail(p.path, type.name + "." + key, "is run-time state, not a designer field");
                try {
                    f->set(*p.component, value, *this);
                } catch (const FieldError& e) {
                    Fail(p.path, type.name + "." + key, e.what());
                } catch (const SceneFileError&) {
                    throw;
                } catch (const std::exception& e) {
                    Fail(p.path, type.name + "." + key, e.what());
                }
            }
        }
    }

    // From here on the caller is responsible for the roots, because the destructor no longer
    // destroys them.
    std::vector<Object*> Commit() {
        committed_ = true;
        return roots_;
    }

    // Searches just the roots of this file, so a reference in it does not reach objects of the
    // running scene.
    Object* Resolve(const std::string& path) const override { return FindByPath(roots_, path); }
    std::string PathOf(const Object& object) const override { return object.path(); }
    Object* Template(const std::string& name) const override { return Templates::Find(name); }

private:
    struct Pending {
        Component* component;
        const Json* desc;
        // Kept for error messages, as Build's own path is gone by the time FillFields runs.
        std::string path;
    };

    // Checks the type and attaches an empty component; its other keys are not examined until
    // FillFields.
    void AddComponent(Object& o, const Json& desc, const std::string& path) {
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            Fail(path, "", "a component needs a \"type\" naming its class");
        }
        std::string typeName = desc["type"].get<std::string>();
        const ComponentType* type = registry::Find(typeName);
        if (!type) Fail(path, "", "unknown component type \"" + typeName + "\"");
        if (!type->create) Fail(path, "", "component type \"" + typeName + "\" cannot be created from a file");
        std::unique_ptr<Component> c = type->create();
        // Taken before the move, which leaves c empty.
        Component* raw = c.get();
        Engine::Current().AttachComponent(o, std::move(c), *type);
        // Keep the description alive: shorthands are built on the fly.
        owned_.push_back(std::make_unique<Json>(desc));
        pending_.push_back({raw, owned_.back().get(), path});
    }

    // Empty parts are left out. Label "a.json", path "Town/Door" and field "tag" give "a.json:
    // Town/Door: tag: " followed by the message.
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& message) const {
        std::string text = label_;
        if (!path.empty()) text += ": " + path;
        if (!field.empty()) text += ": " + field;
        throw SceneFileError(text + ": " + message);
    }

    std::string label_;
    std::vector<Object*> roots_;
    std::vector<Pending> pending_;
    // Held through unique_ptr so that the addresses stored in Pending stay valid when this vector
    // grows.
    std::vector<std::unique_ptr<Json>> owned_;
    bool committed_ = false;
};

}  // namespace

namespace SceneFile {

// Registering a key again replaces its component type.
void AddShorthand(const std::string& key, const std::string& componentType) { Shorthands()[key] = componentType; }

void CheckSceneName(const std::string& sceneName) {
    // Two dots are refused anywhere, so "a..b" fails just as "../a" does, while "Level 1" passes.
    const bool path = sceneName.find_first_of("/\\") != std::string::npos || sceneName.find("..") != std::string::npos;
    // A NUL byte is refused because a C-string file call would end the path there and drop the
    // ".json" suffix. The message quotes at most 60 bytes of the name.
    if (sceneName.empty() || path || sceneName.find('\0') != std::string::npos) {
        throw SceneFileError("\"" + sceneName.substr(0, 60) +
                             "\" is not a scene name: a name holds no \"/\", \"\\\" or \"..\"");
    }
}

std::string ScenePath(const std::string& sceneName) {
    CheckSceneName(sceneName);
    return Resources::AssetDir() + "/scenes/" + sceneName + ".json";
}

std::vector<Object*> BuildDetached(const std::string& text, const std::string& label, std::string* sceneName) {
    Json doc = Parse(text, label);
    if (!doc.is_object()) throw SceneFileError(label + ": a scene file holds one JSON object");
    for (auto& [k, v] : doc.items()) {
        if (k != "scene" && k != "objects") throw SceneFileError(label + ": unknown key \"" + k + "\"");
    }
    if (!doc.contains("scene") || !doc["scene"].is_string()) throw SceneFileError(label + ": \"scene\" must name the scene");
    // Written before the objects are built, so the caller's string may have changed even if this
    // call throws later.
    if (sceneName) *sceneName = doc["scene"].get<std::string>();
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw SceneFileError(label + ": \"objects\" must be an array");
    Builder b(label);
    for (const Json& o : doc["objects"]) b.Build(o, nullptr, "");
    b.FillFields();
    return b.Commit();
}

Object& BuildTemplate(const std::string& text, const std::string& label) {
    Json doc = Parse(text, label);
    if (!doc.is_object() || !doc.contains("root")) throw SceneFileError(label + ": a template file holds {\"template\": name, \"root\": {…}}");
    for (auto& [k, v] : doc.items()) {
        if (k != "template" && k != "root") throw SceneFileError(label + ": unknown key \"" + k + "\"");
    }
    Builder b(label);
    b.Build(doc["root"], nullptr, "");
    b.FillFields();
    // front() is valid because the single Build call with a null parent recorded exactly one root.
    return *b.Commit().front();
}

void LoadFromText(const std::string& text, const std::string& label) {
    std::string name;
    // Building comes before ResetScene, so text that is rejected leaves the current scene in
    // place.
    std::vector<Object*> roots = BuildDetached(text, label, &name);
    Engine& e = Engine::Current();
    // Keep the new tree out of the teardown of the old scene.
    std::vector<Handle<Object>> keep(roots.begin(), roots.end());
    e.ResetScene(name);
    for (auto& r : keep) e.AddToScene(*r, nullptr);
}

}  // namespace SceneFile

// Does the work that depends on the file up front: reading, building and the name check. The
// returned function just adds the finished roots, so a bad file is reported before the caller
// switches scenes.
std::function<void()> FileSceneSource::Prepare(const std::string& sceneName) {
    // Names the game and the automation request alike: never a way out of the scenes folder.
    std::string path = SceneFile::ScenePath(sceneName);
    std::string text;
    try {
        text = Resources::ReadText(path);
    } catch (const std::exception&) {
        throw SceneFileError("scene \"" + sceneName + "\" not found (" + path + ")");
    }
    std::string declared;
    std::vector<Object*> roots = SceneFile::BuildDetached(text, path, &declared);
    std::vector<Handle<Object>> keep(roots.begin(), roots.end());
    if (declared != sceneName) {
        // BuildDetached has already committed, so its Builder no longer cleans up and the roots
        // must be destroyed here before throwing.
        for (auto& r : keep) Engine::Current().DestroyNow(*r);
        throw SceneFileError(path + ": declares the scene \"" + declared + "\", expected \"" + sceneName + "\"");
    }
    return [keep] {
        for (auto& r : keep) {
            // Time may pass between Prepare and this call; a root destroyed meanwhile leaves an
            // empty handle and is skipped.
            if (r) Engine::Current().AddToScene(*r, nullptr);
        }
    };
}

}  // namespace tv
