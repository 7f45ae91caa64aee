#include "app/Automation.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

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

struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits off the first `count` words; the rest of the line (which may hold JSON with blanks)
// goes into `rest`.
std::vector<std::string> Words(const std::string& line, std::size_t count, std::string* rest) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (out.size() < count) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (rest) *rest = line.substr(i);
    return out;
}

void Need(const std::vector<std::string>& w, std::size_t n, const char* usage) {
    if (w.size() != n) throw CommandError(std::string("usage: ") + usage);
}

double Number(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        throw CommandError(std::string(what) + " must be a number, got \"" + text + "\"");
    }
}

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

tv::Object& Target(const std::string& path) {
    tv::Object* o = Automation::ResolvePath(path);
    if (!o) throw CommandError("no object at \"" + path + "\"");
    return *o;
}

tv::Component& ComponentOf(tv::Object& o, const std::string& type) {
    tv::Component* c = o.GetComponent(type);
    if (!c) {
        if (!tv::registry::Find(type)) throw CommandError("unknown component type \"" + type + "\"");
        throw CommandError("\"" + o.path() + "\" has no component " + type);
    }
    return *c;
}

std::pair<std::string, std::string> SplitMember(const std::string& text) {
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        throw CommandError("expected Type.member, got \"" + text + "\"");
    }
    return {text.substr(0, dot), text.substr(dot + 1)};
}

const tv::FieldInfo& FieldOf(const tv::Component& c, const std::string& field) {
    const tv::FieldInfo* f = c.type().FindField(field);
    if (!f) throw CommandError(c.typeName() + " has no field \"" + field + "\"");
    return *f;
}

nlohmann::ordered_json ObjectInfo(tv::Object& o) {
    Json children = Json::array();
    for (tv::Transform* c : o.transform().children()) children.push_back(c->gameObject().name);
    Json components = Json::array();
    for (const auto& c : o.components()) components.push_back(c->typeName());
    return nlohmann::ordered_json{{"name", o.name},
            {"path", o.path()},
            {"tag", o.tag()},
            {"layer", o.layer},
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
    fields["enabled"] = c.enabled();
    for (const tv::FieldInfo& f : c.type().fields) {
        try {
            fields[f.name] = f.get(c, tv::NullRefContext());
        } catch (const std::exception& e) {
            fields[f.name] = std::string("<error: ") + e.what() + ">";
        }
    }
    return fields;
}

}  // namespace

tv::Object* Automation::ResolvePath(const std::string& path) {
    if (path.empty()) return nullptr;
    if (path[0] == '#') return tv::Object::FindWithTag(path.substr(1));
    if (path[0] == '@') {
        std::string type = path.substr(1);
        tv::Object* found = nullptr;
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
    std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || line[first] == '#') return {};
    nlohmann::ordered_json answer;
    try {
        answer = Run(line.substr(first));
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

nlohmann::ordered_json Automation::Run(const std::string& line) {
    tv::Engine& engine = tv::Engine::Current();
    std::string rest;
    std::vector<std::string> head = Words(line, 1, &rest);
    const std::string& cmd = head[0];
    nlohmann::ordered_json ok = {{"ok", true}};
    auto frameAnswer = [&] {
        ok["frame"] = tv::Time::frameCount;
        ok["scene"] = engine.activeSceneName();
        return ok;
    };

    if (cmd == "frames") {
        auto w = Words(rest, 2, nullptr);
        Need(w, 1, "frames N");
        double n = Number(w[0], "N");
        if (n < 0 || n != std::floor(n)) throw CommandError("N must be a whole number of frames");
        for (long i = 0; i < static_cast<long>(n) && !tv::Application::quitRequested(); ++i) host_.RunFrame();
        return frameAnswer();
    }
    if (cmd == "seconds") {
        auto w = Words(rest, 2, nullptr);
        Need(w, 1, "seconds S");
        double s = Number(w[0], "S");
        if (s < 0) throw CommandError("S must not be negative");
        long n = static_cast<long>(std::ceil(s / host_.frameDt() - 1e-9));
        for (long i = 0; i < n && !tv::Application::quitRequested(); ++i) host_.RunFrame();
        return frameAnswer();
    }
    if (cmd == "scene") {
        ok["scene"] = engine.activeSceneName();
        return ok;
    }
    if (cmd == "load") {
        auto w = Words(rest, 2, nullptr);
        Need(w, 1, "load NAME");
        engine.RequestScene(w[0]);
        host_.RunFrame();
        if (engine.activeSceneName() != w[0]) throw CommandError("scene \"" + w[0] + "\" did not load (see the log)");
        ok["scene"] = engine.activeSceneName();
        return ok;
    }
    if (cmd == "click") {
        auto w = Words(rest, 2, nullptr);
        Need(w, 1, "click PATH");
        tv::Object& o = Target(w[0]);
        tv::Component& button = ComponentOf(o, "Button");
        if (!o.activeInHierarchy()) throw CommandError("\"" + o.path() + "\" is not active");
        const tv::OperationInfo* click = button.type().FindOperation("Click");
        if (!click) throw CommandError("Button has no Click operation");
        engine.StartPending();
        tv::Engine::Guard([&] { click->call(button); });
        return ok;
    }
    if (cmd == "call") {
        auto w = Words(rest, 3, nullptr);
        Need(w, 2, "call PATH Type.Operation");
        auto [type, op] = SplitMember(w[1]);
        tv::Component& c = ComponentOf(Target(w[0]), type);
        const tv::OperationInfo* info = c.type().FindOperation(op);
        if (!info) throw CommandError(type + " has no operation \"" + op + "\"");
        // Like a button press: what has not started yet starts first, and an exception is
        // logged and ends the call.
        engine.StartPending();
        tv::Engine::Guard([&] { info->call(c); });
        return ok;
    }
    if (cmd == "get") {
        auto w = Words(rest, 3, nullptr);
        if (w.empty() || w.size() > 2) throw CommandError("usage: get PATH [Type[.field]]");
        tv::Object& o = Target(w[0]);
        if (w.size() == 1) {
            ok["object"] = ObjectInfo(o);
            return ok;
        }
        auto dot = w[1].find('.');
        if (dot == std::string::npos) {
            ok["fields"] = Fields(ComponentOf(o, w[1]));
            return ok;
        }
        auto [type, field] = SplitMember(w[1]);
        tv::Component& c = ComponentOf(o, type);
        if (field == "enabled") {
            ok["value"] = c.enabled();
            return ok;
        }
        ok["value"] = FieldOf(c, field).get(c, tv::NullRefContext());
        return ok;
    }
    if (cmd == "set") {
        std::string json;
        auto w = Words(rest, 2, &json);
        if (w.size() != 2 || json.empty()) throw CommandError("usage: set PATH Type.field JSON");
        auto [type, field] = SplitMember(w[1]);
        tv::Component& c = ComponentOf(Target(w[0]), type);
        Json value;
        try {
            value = Json::parse(json);
        } catch (const std::exception&) {
            throw CommandError("not valid JSON: " + json);
        }
        if (field == "enabled") {
            if (!value.is_boolean()) throw CommandError("enabled takes true or false");
            c.SetEnabled(value.get<bool>());
            return ok;
        }
        const tv::FieldInfo& f = FieldOf(c, field);
        if (!f.set) throw CommandError(type + "." + field + " cannot be set");
        try {
            f.set(c, value, tv::NullRefContext());
        } catch (const tv::FieldError& e) {
            throw CommandError(type + "." + field + ": " + e.what());
        }
        return ok;
    }
    if (cmd == "static" || cmd == "setstatic") {
        std::string json;
        auto w = Words(rest, 1, &json);
        if (w.size() != 1 || (cmd == "setstatic") == json.empty()) {
            throw CommandError(cmd == "static" ? "usage: static Type.field" : "usage: setstatic Type.field JSON");
        }
        SplitMember(w[0]);
        const tv::StaticInfo* s = tv::registry::FindStatic(w[0]);
        if (!s) throw CommandError("no static \"" + w[0] + "\"");
        if (cmd == "static") {
            ok["value"] = s->get();
            return ok;
        }
        Json value;
        try {
            value = Json::parse(json);
        } catch (const std::exception&) {
            throw CommandError("not valid JSON: " + json);
        }
        try {
            s->set(value);
        } catch (const tv::FieldError& e) {
            throw CommandError(w[0] + ": " + e.what());
        }
        return ok;
    }
    if (cmd == "find") {
        auto w = Words(rest, 2, nullptr);
        Need(w, 1, "find TAG");
        Json paths = Json::array();
        for (tv::Object* o : tv::Object::FindGameObjectsWithTag(w[0])) paths.push_back(o->path());
        ok["paths"] = paths;
        return ok;
    }
    if (cmd == "touch") {
        auto w = Words(rest, 5, nullptr);
        Need(w, 4, "touch ID PHASE X Y");
        double id = Number(w[0], "ID");
        bool known = false;
        tv::TouchPhase phase = tv::Input::ParsePhase(w[1], &known);
        if (!known) throw CommandError("PHASE is began, moved, stationary, ended or canceled, got \"" + w[1] + "\"");
        tv::Input::QueueTouch(static_cast<int>(id), phase,
                              {static_cast<float>(Number(w[2], "X")), static_cast<float>(Number(w[3], "Y"))});
        return ok;
    }
    if (cmd == "key") {
        auto w = Words(rest, 3, nullptr);
        Need(w, 2, "key NAME down|up");
        if (!tv::Input::IsKnownKey(w[0])) {
            throw CommandError("unknown key \"" + w[0] + "\" (up, down, left, right, w, a, s, d, space, escape)");
        }
        if (w[1] != "down" && w[1] != "up") throw CommandError("key NAME takes down or up");
        tv::Input::QueueKey(w[0], w[1] == "down");
        return ok;
    }
    if (cmd == "log") {
        ok["lines"] = tv::Log::TakeLines();
        return ok;
    }
    if (cmd == "stats") {
        ok["objects"] = engine.objectCount();
        ok["components"] = engine.componentCount();
        ok["bodies"] = tv::Stats::bodies;
        ok["voices"] = tv::Stats::voices;
        ok["drawCalls"] = tv::Stats::drawCalls;
        ok["triangles"] = tv::Stats::triangles;
        ok["frameMs"] = tv::Stats::frameMs;
        return ok;
    }
    if (cmd == "screenshot") {
        auto w = Words(rest, 2, nullptr);
        Need(w, 1, "screenshot FILE");
        std::string error;
        if (!host_.Screenshot(w[0], &error)) throw CommandError(error);
        return ok;
    }
    if (cmd == "quit") {
        quit_ = true;
        return ok;
    }
    throw CommandError("unknown command \"" + cmd + "\"");
}

}  // namespace app
