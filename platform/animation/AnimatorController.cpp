/*
 * Turns a controller's JSON text into parameters, layers, states and transitions, and refuses
 * anything it does not understand with an error that names the exact field. Parse reads the
 * parameters first, then each layer's states, then its transitions, because later parts refer to
 * earlier ones by name and are stored as indices. Register puts a parsed text in a cache, and Load
 * answers from that cache or reads the file. A mutex guards the cache, and its entries are shared
 * as const, so many animators can run from one controller.
 */
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Resources.h"

namespace tv {
namespace {

using Json = nlohmann::json;

// Reads one JSON object of the file, naming the field in every error.
class Reader {
public:
    // The JSON value and the label are held by reference, so both must outlive the reader; the
    // path is its own copy.
    Reader(const Json& j, std::string path, const std::string& label) : j_(j), path_(std::move(path)), label_(label) {
        if (!j_.is_object()) Fail("", "expected an object");
    }

    // Builds messages such as "label: layers[0].states[2].length: must be above 0 seconds". An
    // empty key blames the object itself, and at the root, where the path is empty too, only the
    // label precedes the message.
    [[noreturn]] void Fail(const std::string& key, const std::string& message) const {
        std::string where = path_;
        if (!key.empty()) where += (where.empty() ? "" : ".") + key;
        throw AnimatorControllerError(label_ + ": " + (where.empty() ? "" : where + ": ") + message);
    }
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

    // A misspelt optional field would otherwise fall back to its default without a word; here it
    // stops the load.
    void Only(std::initializer_list<const char*> keys) const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Fail(it.key(), "unknown field");
        }
    }
    bool Has(const char* key) const { return j_.contains(key); }
    // Gives the value unchecked; callers make sure with Has that the key is there and test the
    // type themselves.
    const Json& Raw(const char* key) const { return j_.at(key); }

    // The fallback is only for an absent key. A key that is present with the wrong type is an
    // error even when the field is optional.
    std::string String(const char* key, bool required, const std::string& fallback = "") const {
        if (!Has(key)) {
            if (required) Fail(key, "missing");
            return fallback;
        }
        const Json& v = j_.at(key);
        if (!v.is_string()) Fail(key, "expected a string");
        return v.get<std::string>();
    }
    double Number(const char* key, bool required, double fallback = 0) const {
        if (!Has(key)) {
            if (required) Fail(key, "missing");
            return fallback;
        }
        const Json& v = j_.at(key);
        // Whole numbers pass as well, so a length may be written 1 or 1.0.
        if (!v.is_number()) Fail(key, "expected a number");
        return v.get<double>();
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const Json& v = j_.at(key);
        if (!v.is_boolean()) Fail(key, "expected true or false");
        return v.get<bool>();
    }
    const Json& Array(const char* key, bool required) const {
        // Static because a reference to it is returned; a local array would be gone by the time
        // the caller looped over it.
        static const Json empty = Json::array();
        if (!Has(key)) {
            if (required) Fail(key, "missing");
            return empty;
        }
        const Json& v = j_.at(key);
        if (!v.is_array()) Fail(key, "expected an array");
        return v;
    }

private:
    const Json& j_;
    std::string path_;
    const std::string& label_;
};

std::string Indexed(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Needs no return at the end, as Fail always throws.
ParameterType ParseType(const Reader& r, const std::string& t) {
    if (t == "float") return ParameterType::Float;
    if (t == "int") return ParameterType::Int;
    if (t == "bool") return ParameterType::Bool;
    if (t == "trigger") return ParameterType::Trigger;
    r.Fail("type", "\"" + t + "\" is not float, int, bool or trigger");
}

void ReadParameters(const Json& root, const std::string& label, AnimatorController& c) {
    Reader top(root, "", label);
    const Json& list = top.Array("parameters", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Reader r(list[i], Indexed("parameters", i), label);
        r.Only({"name", "type", "default"});
        AnimatorParameter p;
        p.name = r.String("name", true);
        if (p.name.empty()) r.Fail("name", "empty");
        // The new parameter is not in the list yet, so a match can only be an earlier one. Unique
        // names are what let a name stand for one index.
        if (c.FindParameter(p.name) >= 0) r.Fail("name", "a second parameter \"" + p.name + "\"");
        p.type = ParseType(r, r.String("type", true));
        if (r.Has("default")) {
            const Json& d = r.Raw("default");
            // The default must suit the declared type; without one, the parameter keeps the
            // initial value its struct gives it.
            switch (p.type) {
                case ParameterType::Float:
                    if (!d.is_number()) r.Fail("default", "expected a number");
                    p.defaultFloat = d.get<float>();
                    break;
                case ParameterType::Int:
                    // A number written 2.0 is a floating-point value to the JSON library and is
                    // refused here.
                    if (!d.is_number_integer()) r.Fail("default", "expected an integer");
                    p.defaultInt = d.get<int>();
                    break;
                case ParameterType::Bool:
                    if (!d.is_boolean()) r.Fail("default", "expected true or false");
                    p.defaultBool = d.get<bool>();
                    break;
                case ParameterType::Trigger:
                    // Even false is refused for a trigger.
                    r.Fail("default", "a trigger has no default: it starts reset");
            }
        }
        c.parameters.push_back(std::move(p));
    }
}

// Reads one comparison, such as {"param": "Speed", "greater": 0.1}. The parameter's type decides
// which operators are allowed and what kind of value must follow.
AnimatorCondition ReadCondition(const Reader& r, const AnimatorController& c) {
    r.Only({"param", "equals", "notEquals", "greater", "less"});
    AnimatorCondition cond;
    const std::string name = r.String("param", true);
    // Keeps the index, not the name, which is why every parameter must be read before any layer.
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) r.Fail("param", "no parameter \"" + name + "\"");
    const ParameterType type = c.parameters[cond.parameter].type;
    int ops = 0;
    const char* opKey = nullptr;
    // Counts the operators present. Since more than one is an error, opKey afterwards names the
    // single one used.
    for (const char* k : {"equals", "notEquals", "greater", "less"}) {
        if (r.Has(k)) {
            ++ops;
            opKey = k;
        }
    }
    if (ops > 1) r.Fail("", "a condition compares once (equals, notEquals, greater or less)");
    // A bare {"param": "Jump"} means "is set", which only makes sense for a bool or a trigger; a
    // number needs something to be compared with.
    if (ops == 0) {
        if (type != ParameterType::Trigger && type != ParameterType::Bool) {
            r.Fail("param", "\"" + name + "\" is a number: say equals, notEquals, greater or less");
        }
        cond.op = AnimatorCondition::Op::Set;
        return cond;
    }
    const std::string op = opKey;
    const Json& v = r.Raw(opKey);
    switch (type) {
        case ParameterType::Trigger:
            // Fail does not return, so control cannot run on into the bool case.
            r.Fail(op, "\"" + name + "\" is a trigger: the condition is only that it is set");
        case ParameterType::Bool:
            if (op != "equals") r.Fail(op, "\"" + name + "\" is a bool: use equals");
            if (!v.is_boolean()) r.Fail(op, "expected true or false");
            cond.op = AnimatorCondition::Op::Equals;
            // Booleans become 1 or 0 so that they share the one numeric value field with the
            // number types.
            cond.value = v.get<bool>() ? 1.0f : 0.0f;
            return cond;
        case ParameterType::Float:
            // Exact equality on a float seldom holds after arithmetic, so only the two ordered
            // comparisons are accepted.
            if (op != "greater" && op != "less") r.Fail(op, "\"" + name + "\" is a float: use greater or less");
            if (!v.is_number()) r.Fail(op, "expected a number");
            break;
        // An int may use all four operators, but its value must be whole.
        case ParameterType::Int:
            if (!v.is_number_integer()) r.Fail(op, "expected an integer");
            break;
    }
    // Stored as a float: whole numbers up to 16,777,216 in size keep their exact value.
    cond.value = v.get<float>();
    // Only number parameters get this far, with one of four known keys, so the last branch can
    // only be "less".
    cond.op = op == "equals"      ? AnimatorCondition::Op::Equals
              : op == "notEquals" ? AnimatorCondition::Op::NotEquals
              : op == "greater"   ? AnimatorCondition::Op::Greater
                                  : AnimatorCondition::Op::Less;
    return cond;
}

// Finds only states already added to this layer, so it must run after the state list is read. A
// name from another layer is an error.
int StateIndex(const Reader& r, const AnimatorLayer& layer, const char* key, const std::string& name) {
    const int i = layer.FindState(name);
    if (i < 0) r.Fail(key, "no state \"" + name + "\" on layer \"" + layer.name + "\"");
    return i;
}

void ReadLayer(const Reader& r, std::size_t index, const std::string& label, AnimatorController& c) {
    r.Only({"name", "weight", "mask", "entry", "states", "transitions"});
    AnimatorLayer layer;
    // Unnamed layers are called after their position: "Base Layer" for the first, then "Layer 1",
    // "Layer 2" and so on.
    layer.name = r.String("name", false, index == 0 ? "Base Layer" : "Layer " + std::to_string(index));
    layer.weight = static_cast<float>(r.Number("weight", false, 1));
    // Both ends are allowed on upper layers, so a weight of 0 is valid there.
    if (layer.weight < 0 || layer.weight > 1) r.Fail("weight", "must lie in [0, 1]");
    if (index == 0 && layer.weight != 1) r.Fail("weight", "layer 0 always has weight 1");
    if (r.Has("mask")) {
        const Json& mask = r.Array("mask", false);
        // A given mask starts with no joints and gains a bit for each name, so an empty list means
        // none. With no "mask" field the layer keeps its struct's default. Naming a joint twice
        // changes nothing.
        layer.mask = 0;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            // kHumanJointCount serves as "no such joint", so entries that are not strings and
            // unknown names share one error.
            const HumanJoint j = mask[i].is_string() ? HumanJointByName(mask[i].get<std::string>()) : kHumanJointCount;
            if (j == kHumanJointCount) r.Fail(Indexed("mask", i), "not a joint name (\"Hips\", \"UpperArm.L\" …)");
            layer.mask |= JointBit(j);
        }
    }

    const Json& states = r.Array("states", true);
    if (states.empty()) r.Fail("states", "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        Reader s(states[i], r.Path(Indexed("states", i)), label);
        s.Only({"name", "clip", "length", "loop", "speed", "fullBody"});
        AnimatorState st;
        st.name = s.String("name", true);
        if (st.name.empty()) s.Fail("name", "empty");
        if (layer.FindState(st.name) >= 0) s.Fail("name", "a second state \"" + st.name + "\"");
        const std::string clip = s.String("clip", false);
        // A state may do without a clip; an empty string counts the same as leaving the field out.
        if (!clip.empty()) {
            st.clip = FindPoseClip(clip);
            if (!st.clip) s.Fail("clip", "no pose clip \"" + clip + "\"");
        }
        st.length = s.Number("length", true);
        // Written as "not above 0" instead of "0 or less" so that a NaN would fail as well.
        if (!(st.length > 0) || !std::isfinite(st.length)) s.Fail("length", "must be above 0 seconds");
        st.loop = s.Bool("loop", false);
        st.speed = s.Number("speed", false, 1);
        // Zero is allowed here, unlike for the length: the state then stands still.
        if (st.speed < 0 || !std::isfinite(st.speed)) s.Fail("speed", "must be 0 or more");
        st.fullBody = s.Bool("fullBody", false);
        if (st.fullBody && index != 0) s.Fail("fullBody", "only states of layer 0 can hold the whole body");
        layer.states.push_back(std::move(st));
    }
    // Looked up only now that all states are in the list; the entry is required and has no
    // fallback to the first state.
    layer.entry = StateIndex(r, layer, "entry", r.String("entry", true));

    const Json& transitions = r.Array("transitions", false);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        Reader t(transitions[i], r.Path(Indexed("transitions", i)), label);
        t.Only({"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
        AnimatorTransition tr;
        if (!t.Has("from")) t.Fail("from", "missing (a state, a list of states, or \"*\" for any state)");
        const Json& from = t.Raw("from");
        // "*" leaves the list empty, and an empty list is what marks a transition from any state.
        // That is why an empty JSON array is refused below instead of being stored.
        if (from.is_string()) {
            if (from.get<std::string>() != "*") tr.from.push_back(StateIndex(t, layer, "from", from.get<std::string>()));
        } else if (from.is_array() && !from.empty()) {
            for (std::size_t k = 0; k < from.size(); ++k) {
                if (!from[k].is_string()) t.Fail(Indexed("from", k), "expected a state name");
                // The temporary string behind c_str() lives until the end of this whole statement,
                // long enough for StateIndex to use it in an error.
                tr.from.push_back(StateIndex(t, layer, Indexed("from", k).c_str(), from[k].get<std::string>()));
            }
        } else {
            t.Fail("from", "expected a state, a list of states, or \"*\"");
        }
        tr.to = StateIndex(t, layer, "to", t.String("to", true));
        const Json& conds = t.Array("conditions", false);
        for (std::size_t k = 0; k < conds.size(); ++k) {
            tr.conditions.push_back(ReadCondition(Reader(conds[k], t.Path(Indexed("conditions", k)), label), c));
        }
        tr.hasExitTime = t.Bool("hasExitTime", false);
        tr.exitTime = t.Number("exitTime", false, 1);
        // An exit time without the flag would have no effect, so it is treated as a mistake. Left
        // out altogether, exitTime is 1.
        if (t.Has("exitTime") && !tr.hasExitTime) t.Fail("exitTime", "given without \"hasExitTime\": true");
        if (tr.exitTime < 0 || !std::isfinite(tr.exitTime)) t.Fail("exitTime", "must be 0 or more");
        // Zero is valid; a transition that says nothing gets 0.1 seconds.
        tr.duration = t.Number("duration", false, 0.1);
        if (tr.duration < 0 || !std::isfinite(tr.duration)) t.Fail("duration", "must be 0 or more seconds");
        tr.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
        // An empty from list means any state, the only case in which the flag is accepted.
        if (tr.canTransitionToSelf && !tr.from.empty()) {
            t.Fail("canTransitionToSelf", "only for transitions from any state (\"*\")");
        }
        if (tr.conditions.empty() && !tr.hasExitTime) {
            t.Fail("conditions", "a transition needs a condition or an exit time, or it fires every frame");
        }
        layer.transitions.push_back(std::move(tr));
    }
    // Added only when complete: an error anywhere above leaves no half-read layer in the
    // controller.
    c.layers.push_back(std::move(layer));
}

}  // namespace

// Returns -1 when nothing matches. Names are unique within a layer, so the first match is the only
// one.
int AnimatorLayer::FindState(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// Same search over the parameters; a negative result also serves as the duplicate test while they
// are being read.
int AnimatorController::FindParameter(const std::string& n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// The path doubles as the cache key, so Register and Load must both build it here to meet on the
// same entry.
std::string AnimatorController::PathOf(const std::string& name) { return Resources::AssetDir() + "/animators/" + name + ".json"; }

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& label) {
    Json root;
    try {
        // Syntax errors are turned into AnimatorControllerError with the label in front, the same
        // type the field checks throw.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw AnimatorControllerError(label + ": not valid JSON: " + e.what());
    }
    Reader top(root, "", label);
    top.Only({"parameters", "layers"});
    auto c = std::make_shared<AnimatorController>();
    // Must come before the layers, whose conditions look the parameters up.
    ReadParameters(root, label, *c);
    const Json& layers = top.Array("layers", true);
    if (layers.empty()) top.Fail("layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) ReadLayer(Reader(layers[i], Indexed("layers", i), label), i, label, *c);
    return c;
}

namespace {
// The lock and the cache are function-local statics, created on first use, so registering during
// another file's static initialisation still finds them ready.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}
}  // namespace

void AnimatorController::Register(const std::string& name, const std::string& jsonText) {
    // Parsed before the lock is taken: bad text throws with the cache unchanged, and other threads
    // do not wait for the parsing.
    auto c = Parse(jsonText, name);
    c->name = name;
    std::lock_guard<std::mutex> guard(CacheLock());
    // Replaces an earlier entry for the same name. Whoever already holds the old controller keeps
    // it alive through their own pointer.
    Cache()[PathOf(name)] = std::move(c);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    const std::string path = PathOf(name);
    // Held through the file read and the parse, so two threads that ask for the same name load it
    // once and share the result.
    std::lock_guard<std::mutex> guard(CacheLock());
    auto& cache = Cache();
    auto it = cache.find(path);
    // The cache comes first, so a registered controller needs no file and takes the place of one
    // with the same name.
    if (it != cache.end()) return it->second;
    // Refuses an empty name and any name containing ".." before a file is looked for.
    if (name.empty() || name.find("..") != std::string::npos) {
        throw AnimatorControllerError("\"" + name + "\" is not a controller name");
    }
    std::string text;
    try {
        text = Resources::ReadText(path);
    } catch (const std::exception&) {
        throw AnimatorControllerError(path + ": no such controller file");
    }
    // If this throws, nothing is cached and a later Load reads the file again.
    auto c = Parse(text, path);
    // Set before the controller is shared, since those who get it from the cache see it as const.
    c->name = name;
    cache.emplace(path, c);
    return c;
}

}  // namespace tv
