/*
 * Turns one line of text into one action on the running game and one line of JSON. Execute filters
 * out lines that get no answer, hands the rest to Run and converts any exception into an error
 * answer. Run splits the line into words, compares the first with each command in turn, and uses
 * the helpers above it to find objects, components and members, which throw when something is
 * missing. Commands that change the game check their words first, then write to the recorder if
 * one is set, and only then act; frames advance solely through the host.
 */
#include "app/Automation.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/CommandWords.h"
#include "app/Recorder.h"
#include "app/SceneDigest.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scenefile/Fields.h"
#include "platform/scenefile/SceneRefs.h"

namespace app {
namespace {

using tv::Json;
using Words = std::vector<std::string>;

// Carries a message meant for the script: Execute copies the text unchanged into the answer's
// error entry.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The most frames one `frames` or `seconds` command runs: about 4.6 hours of play at 60 frames
/// a second, so a mistyped count ends with an error instead of a run that never ends.
constexpr long long kMaxFramesPerCommand = 1'000'000;

// The words after the command; exactly `n` of them.
Words Args(const Words& words, std::size_t n, const char* usage) {
    // The command itself is words[0], so a command with n arguments has n + 1 words: "load X" has
    // two for n = 1. Too many words are refused as well as too few.
    if (words.size() != n + 1) throw CommandError(std::string("usage: ") + usage);
    return Words(words.begin() + 1, words.end());
}

// Puts several messages on one line: "a" and "b" become "a; b". An empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "; ") + l;
    return text;
}

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Throws instead of returning null, so callers can use the object at once. The reference lasts
// only as long as the object does, so it must not be kept across frames.
tv::Object& Target(const std::string& word) {
    const std::string path = Name(word);
    tv::Object* o = Automation::ResolvePath(path);
    if (!o) throw CommandError("no object at " + Quoted(path));
    return *o;
}

tv::Component& ComponentOf(tv::Object& o, const std::string& type) {
    tv::Component* c = o.GetComponent(type);
    if (!c) {
        // Tells a mistyped type name from a real type that this object happens to lack.
        if (!tv::registry::Find(type)) throw CommandError("unknown component type " + Quoted(type));
        throw CommandError("\"" + o.path() + "\" has no component " + type);
    }
    return *c;
}

std::pair<std::string, std::string> SplitMember(const std::string& text) {
    // The split is at the first dot, so "A.b.c" gives "A" and "b.c". A dot at either end, or none,
    // is refused, so both halves are never empty.
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        throw CommandError("expected Type.member, got " + Quoted(text));
    }
    return {text.substr(0, dot), text.substr(dot + 1)};
}

const tv::FieldInfo& FieldOf(const tv::Component& c, const std::string& field) {
    const tv::FieldInfo* f = c.type().FindField(field);
    if (!f) throw CommandError(c.typeName() + " has no field " + Quoted(field));
    return *f;
}

// References in `call` arguments and `set` values take the automation's PATH forms too.
class AutomationRefs : public tv::SceneRefs {
public:
    tv::Object* Resolve(const std::string& path) const override { return Automation::ResolvePath(path); }
};

// What `get` and `set` reach on an object itself rather than on one of its components: the
// transform (world position, world rotation in Euler degrees, local scale) and the active flag.
// A position set moves the object's body at the next step, as a transform set by the game does.
struct ObjectMember {
    // A row is found by type and name together. The accessors are plain function pointers, so the
    // lambdas in the table below cannot capture anything.
    const char* type;
    const char* name;
    Json (*get)(tv::Object&);
    void (*set)(tv::Object&, const Json&);
};

glm::vec3 Vector(const Json& j) {
    glm::vec3 v;
    // A vector holds no references to scene objects, so a context that resolves none is enough.
    tv::FieldCodec<glm::vec3>::Set(v, j, tv::NullRefContext());
    return v;
}

const ObjectMember kObjectMembers[] = {
    {"Transform", "position", [](tv::Object& o) { return Vec(o.transform().position()); },
     [](tv::Object& o, const Json& j) { o.transform().SetPosition(Vector(j)); }},
    {"Transform", "rotation", [](tv::Object& o) { return Vec(o.transform().eulerAngles()); },
     [](tv::Object& o, const Json& j) { o.transform().SetEulerAngles(Vector(j)); }},
    {"Transform", "localScale", [](tv::Object& o) { return Vec(o.transform().localScale()); },
     [](tv::Object& o, const Json& j) { o.transform().SetLocalScale(Vector(j)); }},
    {"Object", "active", [](tv::Object& o) { return Json(o.activeSelf()); },
     [](tv::Object& o, const Json& j) {
         bool active = true;
         tv::FieldCodec<bool>::Set(active, j, tv::NullRefContext());
         o.SetActive(active);
     }},
};

// These two names are tested before any component lookup. A row in kObjectMembers with a third
// type name would stay out of reach until that name is added here.
bool IsObjectType(const std::string& type) { return type == "Transform" || type == "Object"; }

const ObjectMember& ObjectMemberOf(const std::string& type, const std::string& name) {
    // Collects the members of the type while searching, for use in the error only: an unknown
    // member of Transform is answered with "position, rotation, localScale".
    std::string names;
    for (const ObjectMember& m : kObjectMembers) {
        if (m.type != type) continue;
        if (m.name == name) return m;
        names += (names.empty() ? "" : ", ") + std::string(m.name);
    }
    throw CommandError(type + " has no member " + Quoted(name) + " (" + names + ")");
}

// The ordered JSON type keeps the keys in the order written here. Children are listed by bare
// name, so copies look alike there, while the object's own path is made unique.
nlohmann::ordered_json ObjectInfo(tv::Object& o) {
    Json children = Json::array();
    for (tv::Transform* c : o.transform().children()) children.push_back(c->gameObject().name);
    Json components = Json::array();
    for (const auto& c : o.components()) components.push_back(c->typeName());
    return nlohmann::ordered_json{{"name", o.name},
            {"path", tv::UniquePath(tv::Engine::Current().roots(), o)},
            {"tag", o.tag()},
            {"layer", o.layer.get()},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"position", Vec(o.transform().position())},
            {"rotation", Vec(o.transform().eulerAngles())},
            {"scale", Vec(o.transform().localScale())},
            {"children", children},
            {"components", components}};
}

Json Fields(const tv::Component& c) {
    Json fields = Json::object();
    // Written by hand because the enabled flag belongs to the component itself, not to its table
    // of fields.
    fields["enabled"] = c.enabled();
    for (const tv::FieldInfo& f : c.type().fields) {
        try {
            fields[f.name] = f.get(c, tv::NullRefContext());
        } catch (const std::exception& e) {
            // A getter that throws costs only its own entry; the remaining fields are still
            // answered.
            fields[f.name] = std::string("<error: ") + e.what() + ">";
        }
    }
    return fields;
}

// Runs game code as the engine does (an exception is logged and ends the call) and turns what
// the guarded calls logged into the command's error, so a script sees the failure.
template <class F>
void RunReported(F&& fn) {
    // Must exist before Guard runs. Guard does not let the exception out, so this report is how
    // the failure gets back to the caller.
    tv::Engine::GuardReport report;
    tv::Engine::Guard(std::forward<F>(fn));
    if (!report.errors().empty()) throw CommandError(Joined(report.errors()));
}

}  // namespace

tv::Object* Automation::ResolvePath(const std::string& path) {
    if (path.empty()) return nullptr;
    // The first character selects the form, so an object whose name begins with # or @ at the root
    // is not reached by its plain path.
    if (path[0] == '#') return tv::Object::FindWithTag(path.substr(1));
    if (path[0] == '@') {
        std::string type = path.substr(1);
        tv::Object* found = nullptr;
        // Depth first, a parent before its children and the roots in order; returning true stops
        // the search at all levels. A std::function is used because the lambda calls itself by
        // name. The active flag is not tested, so the match may be an inactive object.
        std::function<bool(tv::Object&)> walk = [&](tv::Object& o) {
            if (o.GetComponent(type)) {
                found = &o;
                return true;
            }
            for (tv::Transform* c : o.transform().children()) {
                if (walk(c->gameObject())) return true;
            }
            return false;
        };
        for (tv::Object* r : tv::Engine::Current().roots()) {
            if (walk(*r)) break;
        }
        return found;
    }
    return tv::FindByPath(tv::Engine::Current().roots(), path);
}

std::string Automation::Execute(const std::string& line) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // The test is made after skipping blanks, so an indented # line also counts as a comment.
    if (first == line.size() || line[first] == '#') return {};
    nlohmann::ordered_json answer;
    try {
        answer = Run(line);
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    // An indent of -1 keeps the answer on one line. The replace handler substitutes bytes that are
    // not valid UTF-8 instead of throwing, which matters because this call stands outside the try
    // block and Execute promises not to throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Each branch fills in the ok answer and returns it, or throws. A throw discards whatever was
// filled in so far, so an error answer never carries half a result.
nlohmann::ordered_json Automation::Run(const std::string& line) {
    tv::Engine& engine = tv::Engine::Current();
    const Words words = SplitWords(line);
    // Execute has already turned away blank lines, so a first word is expected; at() throws rather
    // than reading past the end if there is none.
    const std::string& cmd = words.at(0);
    nlohmann::ordered_json ok = {{"ok", true}};
    // Called after the frames have run, so it reports the frame count and scene they ended on, not
    // those at the start.
    auto frameAnswer = [&] {
        ok["frame"] = tv::Time::frameCount;
        ok["scene"] = engine.activeSceneName();
        return ok;
    };
    auto runFrames = [&](long long n) {
        // A quit request ends the loop before the next frame, and the command still answers ok.
        // Fewer than n frames may have run, which shows in the frame number answered.
        for (long long i = 0; i < n && !tv::Application::quitRequested(); ++i) host_.RunFrame();
    };

    if (cmd == "frames") {
        const Words w = Args(words, 1, "frames N");
        runFrames(WholeNumber(w[0], "N", 0, kMaxFramesPerCommand, " of frames"));
        return frameAnswer();
    }
    if (cmd == "seconds") {
        const Words w = Args(words, 1, "seconds S");
        const double s = Number(w[0], "S");
        if (s < 0) throw CommandError("S must not be negative");
        // Rounds up to whole frames: with a frame of 0.02 s, 0.51 s is 25.5 frames and runs 26.
        // The small subtraction absorbs division error, so a quotient just above 25 stays 25
        // instead of becoming 26. Zero seconds gives zero frames.
        const double frames = std::ceil(s / host_.frameDt() - 1e-9);
        // Written as a negated comparison so that NaN is refused along with infinity and large
        // counts. It has to come before the cast below, since converting an out-of-range double to
        // an integer is undefined.
        if (!(frames <= static_cast<double>(kMaxFramesPerCommand))) {
            throw CommandError("S = " + w[0] + " needs more than the " + std::to_string(kMaxFramesPerCommand) +
                               " frames one command may run");
        }
        runFrames(static_cast<long long>(frames));
        return frameAnswer();
    }
    if (cmd == "scene") {
        Args(words, 0, "scene");
        ok["scene"] = engine.activeSceneName();
        return ok;
    }
    if (cmd == "load") {
        const std::string name = Name(Args(words, 1, "load NAME")[0]);
        engine.RequestScene(name);
        if (recorder_) recorder_->Request(name);
        // Set up before the frame so that errors logged while loading can be quoted in the answer.
        tv::Engine::GuardReport report;
        host_.RunFrame();
        // Success is judged by the scene that is active after the frame, because a failed load
        // need not throw out of RunFrame.
        if (engine.activeSceneName() != name) {
            throw CommandError("scene " + Quoted(name) + " did not load" +
                               (report.errors().empty() ? " (see the log)" : ": " + Joined(report.errors())));
        }
        ok["scene"] = engine.activeSceneName();
        return ok;
    }
    if (cmd == "click") {
        tv::Object& o = Target(Args(words, 1, "click PATH")[0]);
        tv::Component& button = ComponentOf(o, "Button");
        // ComponentOf finds a button on a hidden object too, so activity is checked separately,
        // and through the parents: a visible button under an inactive panel is refused.
        if (!o.activeInHierarchy()) throw CommandError("\"" + o.path() + "\" is not active");
        const tv::OperationInfo* click = button.type().FindOperation("Click");
        if (!click) throw CommandError("Button has no Click operation");
        // The bound operations run guarded inside the click; what they raise is the answer.
        const auto run = click->bind(button, {}, tv::NullRefContext());
        // Recorded after every check, so a refused click leaves nothing in the replay, and before
        // the click changes the game.
        if (recorder_) recorder_->Command(line);
        engine.StartPending();
        RunReported(run);
        return ok;
    }
    if (cmd == "call") {
        if (words.size() < 3) throw CommandError("usage: call PATH Type.Operation [ARG ...]");
        auto [type, op] = SplitMember(words[2]);
        tv::Component& c = ComponentOf(Target(words[1]), type);
        const tv::OperationInfo* info = c.type().FindOperation(op);
        if (!info) throw CommandError(type + " has no operation " + Quoted(op));
        std::vector<Json> args;
        // Words 0 to 2 are the command, the path and Type.Operation; arguments start at 3. None at
        // all is allowed and gives an empty list.
        for (std::size_t i = 3; i < words.size(); ++i) args.push_back(Value(words[i]));
        std::function<Json()> run;
        try {
            // Binding takes the arguments without running the operation. A mismatch raised here
            // therefore stops the command before it is recorded or the game is touched.
            run = info->bind(c, args, AutomationRefs());
        } catch (const std::exception& e) {
            throw CommandError(type + "." + op + ": " + e.what());
        }
        if (recorder_) recorder_->Command(line);
        // Like a button press: what has not started yet starts first.
        engine.StartPending();
        Json value;
        // The result is passed out through the captured variable because RunReported returns
        // nothing. If the operation fails, RunReported throws and the value is never answered.
        RunReported([&] { value = run(); });
        // An operation without a result has no value entry at all, which a script can tell from
        // one that returned null.
        if (info->returnsValue) ok["value"] = value;
        return ok;
    }
    if (cmd == "get") {
        if (words.size() < 2 || words.size() > 3) throw CommandError("usage: get PATH [Type[.field]]");
        tv::Object& o = Target(words[1]);
        if (words.size() == 2) {
            ok["object"] = ObjectInfo(o);
            return ok;
        }
        const std::string& member = words[2];
        // Without a dot the word names a whole type, and every member is answered under fields;
        // with one it names a single member, answered under value.
        if (member.find('.') == std::string::npos) {
            if (IsObjectType(member)) {
                Json fields = Json::object();
                for (const ObjectMember& m : kObjectMembers) {
                    if (m.type == member) fields[m.name] = m.get(o);
                }
                ok["fields"] = fields;
            } else {
                ok["fields"] = Fields(ComponentOf(o, member));
            }
            return ok;
        }
        auto [type, field] = SplitMember(member);
        if (IsObjectType(type)) {
            ok["value"] = ObjectMemberOf(type, field).get(o);
            return ok;
        }
        tv::Component& c = ComponentOf(o, type);
        // The enabled flag is matched by name first, as it is not looked up in the field table.
        ok["value"] = field == "enabled" ? Json(c.enabled()) : FieldOf(c, field).get(c, tv::NullRefContext());
        return ok;
    }
    if (cmd == "set") {
        const Words w = Args(words, 3, "set PATH Type.field JSON");
        auto [type, field] = SplitMember(w[1]);
        tv::Object& o = Target(w[0]);
        // Parsed before the recording step, so text that cannot be read as a value ends the
        // command with nothing recorded.
        const Json value = Value(w[2]);
        // Written to the recording once the member is known to be there, before it changes.
        auto record = [&] {
            if (recorder_) recorder_->Command(line);
        };
        try {
            if (IsObjectType(type)) {
                const ObjectMember& member = ObjectMemberOf(type, field);
                record();
                member.set(o, value);
                return ok;
            }
            tv::Component& c = ComponentOf(o, type);
            if (field == "enabled") {
                if (!value.is_boolean()) throw CommandError("enabled takes true or false");
                record();
                c.SetEnabled(value.get<bool>());
                return ok;
            }
            const tv::FieldInfo& f = FieldOf(c, field);
            // A field without a setter can be read by get but not written; this is checked before
            // the line is recorded.
            if (!f.set) throw CommandError(type + "." + field + " cannot be set");
            record();
            f.set(c, value, AutomationRefs());
        } catch (const tv::FieldError& e) {
            // Adds the member's name to the codec's message. A CommandError thrown inside the
            // block is not caught here and keeps its own text.
            throw CommandError(type + "." + field + ": " + e.what());
        }
        return ok;
    }
    if (cmd == "static" || cmd == "setstatic") {
        const bool setting = cmd == "setstatic";
        const Words w = Args(words, setting ? 2 : 1, setting ? "setstatic Type.field JSON" : "static Type.field");
        // Called only for its check of the form; the result is dropped because statics are looked
        // up by the whole "Type.member" text.
        SplitMember(w[0]);
        const tv::StaticInfo* s = tv::registry::FindStatic(w[0]);
        if (!s) throw CommandError("no static " + Quoted(w[0]));
        if (!setting) {
            ok["value"] = s->get();
            return ok;
        }
        const Json value = Value(w[1]);
        if (recorder_) recorder_->Command(line);
        try {
            s->set(value);
        } catch (const tv::FieldError& e) {
            throw CommandError(w[0] + ": " + e.what());
        }
        return ok;
    }
    if (cmd == "find") {
        const std::string tag = Name(Args(words, 1, "find TAG")[0]);
        Json paths = Json::array();
        for (tv::Object* o : tv::Object::FindGameObjectsWithTag(tag)) {
            // Copies share a name, so each gets a path that singles it out and can be used as PATH
            // in a later command.
            paths.push_back(tv::UniquePath(engine.roots(), *o));
        }
        ok["paths"] = paths;
        return ok;
    }
    if (cmd == "touch") {
        const Words w = Args(words, 4, "touch ID PHASE X Y");
        // The upper bound is the largest int, so the cast cannot change the number; negative ids
        // are refused.
        const auto id = static_cast<int>(WholeNumber(w[0], "ID", 0, std::numeric_limits<int>::max()));
        bool known = false;
        tv::TouchPhase phase = tv::Input::ParsePhase(w[1], &known);
        // The returned phase means something only when the flag is set, so the flag is tested
        // before the phase is used.
        if (!known) {
            throw CommandError("PHASE is began, moved, stationary, ended or canceled, got " + Quoted(w[1]));
        }
        const glm::vec2 position{Coordinate(w[2], "X"), Coordinate(w[3], "Y")};
        if (recorder_) recorder_->Touch(id, phase, position);
        tv::Input::QueueTouch(id, phase, position);
        return ok;
    }
    if (cmd == "key") {
        const Words w = Args(words, 2, "key NAME down|up");
        if (!tv::Input::IsKnownKey(w[0])) {
            throw CommandError("unknown key " + Quoted(w[0]) + " (up, down, left, right, w, a, s, d, space, escape)");
        }
        // Any other word is refused here, so below a comparison with "down" is enough: false can
        // only mean "up".
        if (w[1] != "down" && w[1] != "up") throw CommandError("key NAME takes down or up");
        if (recorder_) recorder_->Key(w[0], w[1] == "down");
        // Only queued, like a touch: frames have to be run afterwards for the game to see it.
        tv::Input::QueueKey(w[0], w[1] == "down");
        return ok;
    }
    if (cmd == "log") {
        Args(words, 0, "log");
        ok["lines"] = tv::Log::TakeLines();
        return ok;
    }
    if (cmd == "stats") {
        Args(words, 0, "stats");
        // The object and component counts are asked of the engine now; the remaining figures are
        // read as they were last stored in Stats.
        ok["objects"] = engine.objectCount();
        ok["components"] = engine.componentCount();
        ok["bodies"] = tv::Stats::bodies;
        ok["voices"] = tv::Stats::voices;
        ok["drawCalls"] = tv::Stats::drawCalls;
        ok["triangles"] = tv::Stats::triangles;
        ok["frameMs"] = tv::Stats::frameMs;
        return ok;
    }
    if (cmd == "digest") {
        Args(words, 0, "digest");
        const SceneDigest digest = DigestScene();
        ok["digest"] = digest.hex();
        ok["objects"] = digest.objects;
        ok["texts"] = digest.texts;
        return ok;
    }
    if (cmd == "screenshot") {
        const std::string file = Name(Args(words, 1, "screenshot FILE")[0]);
        std::string error;
        // The host supplies the reason for a failure, and that text becomes the command's error.
        if (!host_.Screenshot(file, &error)) throw CommandError(error);
        return ok;
    }
    if (cmd == "quit") {
        Args(words, 0, "quit");
        // Only raises a flag. The surrounding loop has to read quitRequested() and stop, so this
        // command's own answer can still be delivered.
        quit_ = true;
        return ok;
    }
    // Every branch above returns or throws, so only a word that matched no command gets here.
    throw CommandError("unknown command " + Quoted(cmd));
}

}  // namespace app
