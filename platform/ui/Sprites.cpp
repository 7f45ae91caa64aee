/*
 * Keeps a process-wide table from sprite names to images and fills it lazily. Find is the way in
 * for drawing: a registered entry runs its generator at the first lookup, while an unknown name is
 * tried as a PNG file, and either result, failure included, stays in the table. Register replaces
 * the whole entry and destroys the old image, so a pointer from Find lasts only until its name is
 * registered again.
 */
#include "platform/ui/Sprites.h"

#include <map>
#include <memory>

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/BuiltinSprites.h"

namespace tv::Sprites {
namespace {

struct Entry {
    Generator generate;                  // null once made, or for loaded files
    std::unique_ptr<SpriteImage> image;  // null until made; stays null when missing
    std::uint32_t revision = 0;
    bool missing = false;
};

struct Registry {
    std::map<std::string, Entry, std::less<>> entries;
    // One counter serves every entry, so a replaced sprite gets a new number and caches that
    // compare revisions notice the change.
    std::uint32_t nextRevision = 1;
    Registry() {
        for (auto& [name, gen] : ui::BuiltinSprites()) entries[name] = Entry{std::move(gen), nullptr, nextRevision++, false};
    }
};

Registry& Get() {
    static Registry r;
    return r;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

std::unique_ptr<SpriteImage> LoadFile(const std::string& name) {
    std::string path = Resources::AssetDir() + "/sprites/" + name + ".png";
    int w = 0, h = 0, n = 0;
    // The 4 asks stb_image for RGBA whatever the file holds; n only receives the file's own
    // channel count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return nullptr;
    auto image = std::make_unique<SpriteImage>();
    image->width = w;
    image->height = h;
    image->rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

// A made or given image whose size does not match its bytes is refused.
bool Check(const std::string& name, const SpriteImage& s) {
    if (s.width > 0 && s.height > 0 && s.rgba.size() == static_cast<std::size_t>(s.width) * s.height * 4) return true;
    Log::Error("sprite \"" + name + "\": " + std::to_string(s.width) + " x " + std::to_string(s.height) + " texels with " +
               std::to_string(s.rgba.size()) + " bytes");
    return false;
}

}  // namespace

bool IsValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        // Only whole parts are compared, so "a..b" passes while "a/../b" is refused; an empty part
        // comes from a double slash.
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            if (!IsNameChar(c)) return false;
        }
        start = end + 1;
    }
    return true;
}

void Register(const std::string& name, Generator generate) {
    Registry& r = Get();
    r.entries[name] = Entry{std::move(generate), nullptr, r.nextRevision++, false};
}

void Register(const std::string& name, SpriteImage image) {
    Registry& r = Get();
    // Checked before the move below empties the image. A refused one is stored as missing, so Find
    // returns null without trying a file.
    bool ok = Check(name, image);
    r.entries[name] = Entry{nullptr, ok ? std::make_unique<SpriteImage>(std::move(image)) : nullptr, r.nextRevision++, !ok};
}

const SpriteImage* Find(const std::string& name, std::uint32_t* revision) {
    Registry& r = Get();
    auto it = r.entries.find(name);
    if (it == r.entries.end()) {
        // Not registered: a PNG under assets/sprites, looked for once.
        Entry e;
        e.revision = r.nextRevision++;
        if (IsValidName(name)) e.image = LoadFile(name);
        if (!e.image) {
            // The failure is stored too, so later lookups neither touch the disk nor warn again
            // until the name is registered.
            e.missing = true;
            Log::Warning(IsValidName(name) ? "sprite \"" + name + "\" not found (no built-in, registered sprite or assets/sprites/" + name + ".png)"
                                           : "sprite name \"" + name + "\" is not a valid name");
        }
        it = r.entries.emplace(name, std::move(e)).first;
    }
    Entry& e = it->second;
    if (!e.image && !e.missing && e.generate) {
        e.image = std::make_unique<SpriteImage>(e.generate());
        // Makes the generator run once and frees whatever it captured.
        e.generate = nullptr;
        if (!Check(name, *e.image)) {
            e.image.reset();
            e.missing = true;
        }
    }
    if (revision) *revision = e.revision;
    return e.image.get();
}

}  // namespace tv::Sprites
