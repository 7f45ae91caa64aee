/*
 * Checks how sprites are named, made, loaded and drawn. A name leads to a picture that was
 * registered, generated on first use or read from a PNG under the asset folder, and a number
 * returned with it tells callers when the picture has been replaced. Png writes a minimal file by
 * hand, so the loading test needs no picture prepared beforehand. The last test carries two
 * sprites through layout and the draw list to see which texture each batch uses.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/Resources.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/SpriteChecks.h"

namespace tvtest {
namespace {

// An uncompressed PNG (stored deflate blocks): enough for a test picture.
std::string Png(int w, int h, const std::vector<std::uint8_t>& rgba) {
    // The bitwise CRC-32 that PNG uses. The expression 0u - (c & 1u) is all ones when the low bit
    // is set and zero otherwise, so the polynomial is applied without a branch.
    auto crc = [](const std::string& data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : data) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // The length counts the data alone, while the checksum covers the type and the data.
    auto chunk = [&](const std::string& type, const std::string& data) { return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data)); };
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG row starts with a filter byte; zero means that the pixels follow unchanged.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&rgba[static_cast<std::size_t>(y) * w * 4]), static_cast<std::size_t>(w) * 4);
    }
    std::string z = "\x78\x01";
    // Adler-32 of the uncompressed bytes, which zlib expects after the last block.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, because its length is a 16-bit field, followed by
    // its complement. A 2 × 2 picture makes 2 × (1 + 8) = 18 bytes, so one final block is written
    // with the header 01 12 00 ED FF.
    for (std::size_t i = 0; i < raw.size() || i == 0; i += 65535) {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - i);
        bool last = i + n >= raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(i, n);
    }
    z += be32((b << 16) | a);
    // The explicit length keeps the zero bytes, the first of which would otherwise end the string.
    std::string ihdr = be32(static_cast<std::uint32_t>(w)) + be32(static_cast<std::uint32_t>(h)) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

class SpritesTest : public EngineTest {};

TEST_F(SpritesTest, BuiltInsAreWhiteShapesAndTheFramesAreSliced) {
    for (const char* name : {"ui/button", "ui/panel", "ui/bar"}) ExpectWhiteShape(name, true);
    ExpectWhiteShape("ui/circle", false);
    EXPECT_EQ(tv::Sprites::Find("ui/circle")->width, 256);
}

TEST_F(SpritesTest, RegisteredGeneratorsRunOnceOnFirstUseAndCanBeReplaced) {
    int made = 0;
    tv::Sprites::Register("test/backdrop", [&] {
        ++made;
        tv::SpritePainter p(8, 4);
        p.Fill([](glm::vec2 q) { return tv::sdf::Box(q, {0, 0}, {8, 4}); }, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
        return p.Finish();
    });
    EXPECT_EQ(made, 0);
    std::uint32_t first = 0, again = 0, replaced = 0;
    const tv::SpriteImage* s = tv::Sprites::Find("test/backdrop", &first);
    tv::Sprites::Find("test/backdrop", &again);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first, again);
    EXPECT_EQ(s->width, 8);
    EXPECT_EQ(s->rgba[0], 51);  // 0.2 × 255
    tv::SpriteImage red;
    red.width = red.height = 1;
    red.rgba = {255, 0, 0, 255};
    tv::Sprites::Register("test/backdrop", red);
    EXPECT_EQ(tv::Sprites::Find("test/backdrop", &replaced)->rgba[0], 255);
    EXPECT_NE(replaced, first) << "drawers see the change";
    // A picture whose bytes do not match its size is refused with an error.
    tv::SpriteImage broken;
    // rgba stays empty, although 4 × 4 pixels need 64 bytes.
    broken.width = 4;
    broken.height = 4;
    tv::Sprites::Register("test/broken", broken);
    EXPECT_EQ(tv::Sprites::Find("test/broken"), nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(SpritesTest, PngFilesUnderAssetsAreLoadedAndBadNamesReadNoFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tarnvale-sprites-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites" / "loading");
    // Red and green on top, then blue at alpha 128 and white at alpha 0. The full colour values of
    // the last two show that loading does not multiply colour by alpha.
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0};
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before Find reads it.
    std::ofstream(dir / "sprites" / "loading" / "tiles.png", std::ios::binary) << Png(2, 2, pixels);
    std::string oldDir = tv::Resources::AssetDir();
    tv::Resources::SetAssetDir(dir.string());

    const tv::SpriteImage* s = tv::Sprites::Find("loading/tiles");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 2);
    EXPECT_EQ(s->height, 2);
    EXPECT_EQ(s->rgba, pixels) << "top row first, as in the file";

    std::size_t warnings = LogLines().size();
    EXPECT_EQ(tv::Sprites::Find("loading/none"), nullptr);
    EXPECT_EQ(tv::Sprites::Find("loading/none"), nullptr);
    EXPECT_EQ(LogLines().size(), warnings + 1) << "a missing sprite is reported once";
    tv::Resources::SetAssetDir(oldDir);
    fs::remove_all(dir);

    // Dots, digits and hyphens are accepted inside a segment, but a segment of two dots, a
    // doubled, leading or trailing slash, a space or a backslash is refused.
    struct Name {
        const char* name;
        bool valid;
    } names[] = {{"ui/button", true}, {"loading/forest-1.v2", true}, {"../secret", false}, {"a/../../b", false},
                 {"/etc/passwd", false}, {"a//b", false}, {"a/", false}, {"", false}, {"a b", false}, {"a\\b", false}};
    for (const Name& n : names) EXPECT_EQ(tv::Sprites::IsValidName(n.name), n.valid) << n.name;
}

TEST_F(SpritesTest, BigSpritesGetTheirOwnTexture) {
    tv::SpritePainter p(512, 300);
    p.Fill([](glm::vec2 q) { return tv::sdf::Circle(q, {256, 150}, 140); }, glm::vec4(1));
    tv::Sprites::Register("test/big", p.Finish());
    LoadSceneText(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "Image", "sprite": "test/big"}]},
        {"name": "Icon", "rect": {"size": [64, 64]}, "components": [{"type": "Image", "sprite": "ui/circle"}]}]}]})");
    tv::UiDrawList list(1024);
    const auto& d = list.Build(engine().GetSystem<tv::UiSystem>().Layout());
    ASSERT_EQ(d.textures.size(), 1u);
    EXPECT_EQ(d.textures[0].name, "test/big");
    ASSERT_EQ(d.batches.size(), 2u);
    // Index 0 is the shared atlas and index 1 stands for textures[0]. Back is drawn before Icon,
    // and the change of texture splits them into two batches.
    EXPECT_EQ(d.batches[0].texture, 1);
    EXPECT_EQ(d.batches[1].texture, 0);
}

}  // namespace
}  // namespace tvtest
