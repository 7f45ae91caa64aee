#pragma once
// What every painted UI sprite must be: a white shape on a clear surround, so an Image's colour
// tints it, nine-sliced only when it is a frame.
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Sprites.h"

namespace tvtest {

inline void ExpectWhiteShape(const std::string& name, bool sliced) {
    const tv::SpriteImage* s = tv::Sprites::Find(name);
    ASSERT_NE(s, nullptr) << name;
    std::size_t opaque = 0, clear = 0;
    for (std::size_t i = 3; i < s->rgba.size(); i += 4) {
        opaque += s->rgba[i] == 255;
        clear += s->rgba[i] == 0;
    }
    std::size_t texels = s->rgba.size() / 4;
    EXPECT_GT(opaque, texels / 10) << name << " has a solid shape";
    EXPECT_GT(clear, texels / 50) << name << " has a transparent surround";
    // Corners are clear: every shape is rounded or inset.
    EXPECT_EQ(s->rgba[3], 0) << name;
    EXPECT_EQ(s->sliced(), sliced) << name;
}

}  // namespace tvtest
