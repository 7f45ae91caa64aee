/*
 * Walks the current scene depth first and folds what it meets into one 64-bit hash, each object
 * before its children. The result depends on the order of the bytes, so changing what is hashed,
 * or when, makes the digests in existing recordings stop matching.
 */
#include "app/SceneDigest.h"

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

class Fnv1a {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 1099511628211ull;
        }
    }
    // Strings with their length, so that ("ab", "c") and ("a", "bc") differ.
    void Text(const std::string& s) {
        const std::uint64_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), s.size());
    }
    // Hashes raw bytes, so T must have no padding. Floats must match bit for bit: 0.0 and -0.0
    // differ.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void Walk(const tv::Object& o, Fnv1a& h, SceneDigest& d) {
    ++d.objects;
    h.Text(o.name);
    h.Value(o.activeSelf());
    const glm::vec3 p = o.transform().position();
    const glm::quat q = o.transform().rotation();
    const glm::vec3 s = o.transform().localScale();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) h.Value(f);
    for (const auto& c : o.components()) {
        if (const auto* text = dynamic_cast<const tv::Text*>(c.get())) {
            ++d.texts;
            h.Text(text->text);
        }
    }
    const auto& children = o.transform().children();
    // The child count keeps nestings apart: A with children B and C gives counts 2, 0, 0, while A
    // holding B holding C gives 1, 1, 0.
    h.Value(static_cast<std::uint64_t>(children.size()));
    for (const tv::Transform* child : children) Walk(child->gameObject(), h, d);
}

}  // namespace

std::string SceneDigest::hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    // The lowest digit goes last: 0x1f puts f at index 15 and 1 at index 14, with zeros before
    // them.
    for (int i = 0; i < 16; ++i) s[static_cast<std::size_t>(15 - i)] = kDigits[(value >> (4 * i)) & 0xF];
    return s;
}

SceneDigest DigestScene() {
    const tv::Engine& engine = tv::Engine::Current();
    SceneDigest d;
    Fnv1a h;
    h.Text(engine.activeSceneName());
    for (const tv::Object* root : engine.roots()) Walk(*root, h, d);
    d.value = h.value();
    return d;
}

}  // namespace app
