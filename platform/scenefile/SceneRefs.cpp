/*
 * Translates between objects and slash-separated paths, in both directions. Lookup first tries the
 * path as written and falls back to a walk that understands "Name[N]" if the path contains a
 * bracket. The reverse direction counts equally named siblings to produce those indexes. SceneRefs
 * applies the lookup to the engine's current roots, while other callers may pass a root list of
 * their own.
 */
#include "platform/scenefile/SceneRefs.h"

#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/scenefile/Templates.h"

namespace tv {

namespace {

/// "Name[N]" split into the name and N (from 1); N is 0 for a segment without a valid index.
std::pair<std::string_view, std::size_t> Indexed(std::string_view segment) {
    // "Door[12]" has size 8 and its bracket at 4, so two digits are cut out and the result is
    // "Door" and 12. "Door[]" fails the length test.
    const std::size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open + 2 >= segment.size() || segment.back() != ']') return {segment, 0};
    const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    // Six digits at most keep n from overflowing. A leading zero is refused, which rules out both
    // "[0]" and "[01]".
    if (digits.size() > 6 || digits[0] == '0') return {segment, 0};
    std::size_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return {segment, 0};
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return {segment.substr(0, open), n};
}

/// The sibling a segment names: the first called so as written, else the Nth of "Name[N]".
template <class List, class NameOf>
auto Pick(const List& siblings, std::string_view segment, NameOf nameOf) -> typename List::value_type {
    // The literal match goes first, so an object really named "Crate[2]" is found ahead of the
    // second "Crate".
    for (auto* s : siblings) {
        if (nameOf(s) == segment) return s;
    }
    auto [name, nth] = Indexed(segment);
    for (auto* s : siblings) {
        // The countdown moves only on a name match, thanks to short-circuiting; an nth of 0 from
        // Indexed selects nothing.
        if (nth > 0 && nameOf(s) == name && --nth == 0) return s;
    }
    return nullptr;
}

/// The segment that names `object` among its siblings.
template <class List, class ObjectOf>
std::string SegmentOf(const List& siblings, const Object& object, ObjectOf objectOf) {
    std::size_t nth = 0;
    for (auto* s : siblings) {
        const Object& o = objectOf(s);
        if (o.name == object.name) ++nth;
        // Stopping at the object itself makes nth its rank among namesakes. For Crate, Lamp, Crate
        // the last one becomes "Crate[2]" and the first stays "Crate".
        if (&o == &object) break;
    }
    return nth > 1 ? object.name + "[" + std::to_string(nth) + "]" : object.name;
}

// Settles on one object per segment and does not go back to try another sibling if a later segment
// fails.
Object* FindIndexed(const std::vector<Object*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    Object* at = Pick(roots, path.substr(0, slash), [](Object* o) -> std::string_view { return o->name; });
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    while (at && !path.empty()) {
        const std::size_t next = path.find('/');
        Transform* child = Pick(at->transform().children(), path.substr(0, next),
                                [](Transform* t) -> std::string_view { return t->gameObject().name; });
        at = child ? &child->gameObject() : nullptr;
        path = next == std::string_view::npos ? std::string_view() : path.substr(next + 1);
    }
    return at;
}

}  // namespace

Object* FindByPath(const std::vector<Object*>& roots, const std::string& path) {
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Several roots may share the name, so a root that lacks the rest of the path does not end the
    // search.
    for (Object* r : roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return path.find('[') == std::string::npos ? nullptr : FindIndexed(roots, path);
}

// Recurses up to the root and joins segments on the way back; the roots list serves as the
// siblings of a parentless object.
std::string UniquePath(const std::vector<Object*>& roots, const Object& object) {
    const Transform* parent = object.transform().parent();
    if (!parent) return SegmentOf(roots, object, [](Object* o) -> const Object& { return *o; });
    return UniquePath(roots, parent->gameObject()) + "/" +
           SegmentOf(parent->children(), object, [](Transform* t) -> const Object& { return t->gameObject(); });
}

Object* SceneRefs::Resolve(const std::string& path) const { return FindByPath(Engine::Current().roots(), path); }

std::string SceneRefs::PathOf(const Object& object) const { return object.path(); }

Object* SceneRefs::Template(const std::string& name) const { return Templates::Find(name); }

}  // namespace tv
