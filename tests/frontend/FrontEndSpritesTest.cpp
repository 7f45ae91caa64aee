// The painted front-end pictures: made on first use through the sprite registry, full-screen
// and opaque, different from each other, and dark enough where the captions stand.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "frontend/LoadingBackgrounds.h"
#include "platform/ui/Sprites.h"

namespace tvtest {
namespace {

/// Mean brightness (0–1) of the rows [top0, top1) counted from the top.
double Brightness(const tv::SpriteImage& s, int top0, int top1) {
    double sum = 0;
    for (int y = top0; y < top1; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const std::uint8_t* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
        }
    }
    return sum / (static_cast<double>(top1 - top0) * s.width);
}

/// Mean difference per channel (0–255) of two pictures of one size.
double Difference(const tv::SpriteImage& a, const tv::SpriteImage& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
}

TEST(FrontEndSpritesTest, SixDistinctOpaqueMoodyBackgrounds) {
    const auto& pictures = frontend::LoadingBackgrounds();
    ASSERT_EQ(pictures.size(), 6u);
    std::vector<const tv::SpriteImage*> made;
    for (const auto& [name, paint] : pictures) {
        const tv::SpriteImage* s = tv::Sprites::Find(name);
        ASSERT_NE(s, nullptr) << name << " is registered";
        EXPECT_EQ(s->width * 9, s->height * 16) << name << ": the screen's shape";
        EXPECT_FALSE(s->sliced()) << name;
        bool opaque = true;
        for (std::size_t i = 3; i < s->rgba.size(); i += 4) opaque = opaque && s->rgba[i] == 255;
        EXPECT_TRUE(opaque) << name << " covers what is behind it";
        // The caption (top fifth) and the loading text and bar (bottom fifth) are white and
        // bright: the picture stays dark there.
        EXPECT_LT(Brightness(*s, 0, s->height / 5), 0.4) << name;
        EXPECT_LT(Brightness(*s, s->height * 4 / 5, s->height), 0.4) << name;
        made.push_back(s);
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            EXPECT_GT(Difference(*made[i], *made[j]), 12.0) << pictures[i].first << " and " << pictures[j].first;
        }
    }
}

TEST(FrontEndSpritesTest, MenuAndBarSpritesAreRegistered) {
    for (const char* name : {"menu/backdrop", "menu/icon-thornkeep", "menu/icon-quillmarsh", "loading/bar-fill",
                             "frontend/shade-bottom", "frontend/shade-top"}) {
        const tv::SpriteImage* s = tv::Sprites::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->width, 0) << name;
    }
    // The bar's fill is stretched by hundreds: every column must be the same.
    const tv::SpriteImage& bar = *tv::Sprites::Find("loading/bar-fill");
    for (int y = 0; y < bar.height; ++y) {
        const std::uint8_t* row = &bar.rgba[static_cast<std::size_t>(y) * bar.width * 4];
        for (int x = 1; x < bar.width; ++x) ASSERT_EQ(std::memcmp(row, row + x * 4, 4), 0) << "row " << y << ", column " << x;
    }
}

}  // namespace
}  // namespace tvtest
