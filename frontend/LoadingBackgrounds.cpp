/*
 * Paints six loading pictures and lists them by name. Each painter starts a SpritePainter of the
 * shared size, fills it from the farthest layer to the nearest, darkens the corners last and
 * returns the finished image. Repeated things such as houses, trees and stones are gathered into a
 * Parts and filled in one go with one colour. Their sizes and places come from Pick and Hash,
 * keyed by an index and a salt, so a picture comes out the same each time it is painted.
 * LoadingBackgrounds hands out the painters themselves, so asking for the list paints nothing.
 */
#include "frontend/LoadingBackgrounds.h"

#include <cmath>

#include "frontend/BackdropPainting.h"

namespace frontend {
namespace {

using namespace backdrop;
using tv::SpriteImage;
namespace sdf = tv::sdf;

/// A random number in [lo, hi) fixed by (i, salt).
float Pick(int i, int salt, float lo, float hi) { return lo + (hi - lo) * Hash(i, salt, 977); }

// The sun and hills go down first, then fog, rooftops, windows, poles and the near ground, with
// the two figures in front. Moving a fill changes what it covers.
SpriteImage DuskTown() {
    SpritePainter p(kWidth, kHeight);
    Sky(p, {{0, Rgb(0.98f, 0.55f, 0.25f)}, {120, Rgb(0.9f, 0.42f, 0.28f)}, {210, Rgb(0.5f, 0.2f, 0.3f)}, {360, Rgb(0.12f, 0.07f, 0.2f)}});
    Glow(p, {440, 120}, 230, Rgb(1.0f, 0.75f, 0.45f, 0.55f));
    p.Fill([](vec2 q) { return sdf::Circle(q, {440, 116}, 34); }, Rgb(1.0f, 0.86f, 0.62f));
    p.Fill(Ridge(118, 16, 0.01f, 3), Rgb(0.45f, 0.19f, 0.27f));
    Fog(p, 92, 140, Rgb(0.95f, 0.55f, 0.4f, 0.35f), 5);

    // Rooftops along the street, a church tower among them, a few windows still lit.
    Parts town, windows;
    const float ground = 62;
    float x = -12;
    // The row starts off the left edge and runs past the right one, so no gap shows at the sides.
    // Each step advances x by at least 44, so the loop ends.
    for (int i = 0; x < kWidth + 10; ++i) {
        const float w = Pick(i, 1, 42, 84), wall = Pick(i, 2, 30, 58), roof = Pick(i, 3, 14, 34);
        const float x0 = x, x1 = x + w;
        // The roof overhangs each wall by 8% of the width, at most 6.72 texels, so 8 more on each
        // side of the bounds holds it. The closure copies x0 and x1 because x moves on.
        town.Add({x0 - 8, ground - 2}, {x1 + 8, ground + wall + roof}, [=](vec2 q) { return House(q, x0, x1, ground, wall, roof); });
        for (int k = 0; k < 2; ++k) {
            // About 45% of the window places are lit. Even in the smallest house, 42 wide with
            // walls 30 high, both places fit inside the walls.
            if (Hash(i, k + 10, 5) > 0.45f) continue;
            const float wx = x0 + w * (0.22f + 0.4f * k), wy = ground + wall * 0.45f;
            windows.Add({wx, wy}, {wx + 8, wy + 10}, [=](vec2 q) { return sdf::Box(q, {wx, wy}, {wx + 8, wy + 10}); });
        }
        x = x1 + Pick(i, 4, 2, 14);
    }
    // The spire's foot reaches 2 texels past these bounds on each side, which the margin of 3 in
    // Parts takes up.
    town.Add({236, ground}, {264, 230}, [=](vec2 q) {
        return sdf::Union(sdf::Box(q, {238, ground}, {262, 180}), Triangle(q, {234, 180}, {266, 180}, {250, 230}));
    });
    p.Fill([&](vec2 q) { return town(q); }, Rgb(0.1f, 0.05f, 0.1f));
    p.Fill([&](vec2 q) { return windows(q); }, Rgb(1.0f, 0.74f, 0.34f));

    // Power poles with sagging wires.
    Parts poles;
    const float poleX[] = {40, 330, 620};
    for (float px : poleX) {
        poles.Add({px - 14, 20}, {px + 14, 176}, [=](vec2 q) {
            return sdf::Union(sdf::Box(q, {px - 2.5f, 20}, {px + 2.5f, 172}), sdf::Box(q, {px - 14, 162}, {px + 14, 166}));
        });
    }
    for (int i = 0; i < 2; ++i) {
        const float a = poleX[i], b = poleX[i + 1];
        // The curve is drawn as eight straight pieces. Neighbours share an end point, so the wire
        // has no breaks.
        for (int s = 0; s < 8; ++s) {
            const float t0 = s / 8.0f, t1 = (s + 1) / 8.0f;
            // A parabola that is 0 at both poles and 1 halfway: the wire hangs from 162 at the
            // poles down to 140 in the middle of the span.
            auto sag = [](float t) { return 162.0f - 22.0f * 4.0f * t * (1.0f - t); };
            const vec2 p0(a + (b - a) * t0, sag(t0)), p1(a + (b - a) * t1, sag(t1));
            poles.Add(glm::min(p0, p1) - 1.0f, glm::max(p0, p1) + 1.0f, [=](vec2 q) { return sdf::Segment(q, p0, p1, 0.6f); });
        }
    }
    p.Fill([&](vec2 q) { return poles(q); }, Rgb(0.08f, 0.03f, 0.07f));
    // The near ground covers whatever lies below its line, hiding the lower ends of the houses and
    // poles.
    p.Fill(Ridge(62, 3, 0.05f, 9), Rgb(0.07f, 0.035f, 0.07f));
    // Two of them walk in front of the sun.
    p.Fill([](vec2 q) { return Figure(q, {412, 18}, 112, 1.0f, 0.35f); }, Rgb(0.03f, 0.01f, 0.03f));
    p.Fill([](vec2 q) { return Figure(q, {520, 30}, 86, -1.0f, -0.25f); }, Rgb(0.03f, 0.01f, 0.03f));
    Vignette(p, 0.55f);
    return p.Finish();
}

// Four rows of pines, from far and pale to near and dark, with fog laid over each of the first
// three. A far row therefore lies under several bands of fog and fades more than a near one.
SpriteImage MistyForest() {
    SpritePainter p(kWidth, kHeight);
    Sky(p, {{0, Rgb(0.55f, 0.62f, 0.6f)}, {150, Rgb(0.7f, 0.76f, 0.73f)}, {360, Rgb(0.28f, 0.36f, 0.4f)}});
    Glow(p, {200, 250}, 170, Rgb(0.95f, 0.95f, 0.85f, 0.35f));
    const vec4 layers[] = {Rgb(0.46f, 0.54f, 0.53f), Rgb(0.32f, 0.41f, 0.4f), Rgb(0.19f, 0.27f, 0.26f), Rgb(0.06f, 0.11f, 0.1f)};
    for (int layer = 0; layer < 4; ++layer) {
        Parts trees;
        // From far to near the rows have 18, 15, 12 and 9 places, and their bases drop from 125 to
        // 41.
        const int count = 18 - 3 * layer;
        const float base = 125.0f - 28.0f * layer;
        for (int i = 0; i < count; ++i) {
            const float h = Pick(i, 20 + layer, 60, 95) + 32.0f * layer;
            // Dividing by count - 1 puts the first and last places at the picture's edges. The
            // shift is at most 0.3 of a spacing either way, so neighbours stay at least 0.4 apart
            // and keep their order.
            const float tx = (i + Pick(i, 30 + layer, -0.3f, 0.3f)) * kWidth / (count - 1.0f);
            // The nearest trees stand at the sides, leaving a clearing to look down.
            if (layer == 3 && tx > kWidth * 0.3f && tx < kWidth * 0.7f) continue;
            const float ty = base - Pick(i, 40 + layer, 0, 12);
            // A pine is 0.42 h wide to each side, so 0.45 h holds it.
            trees.Add({tx - 0.45f * h, ty}, {tx + 0.45f * h, ty + h}, [=](vec2 q) { return Pine(q, {tx, ty}, h); });
        }
        // The closure refers to trees, which lives for a single pass of this loop, so Fill must be
        // done with the shape before it returns.
        p.Fill([&](vec2 q) { return trees(q); }, layers[layer]);
        // Painted after its own row of trees but before that row's fog, so the figure stands among
        // the trees and is veiled with them.
        if (layer == 2) p.Fill([](vec2 q) { return Figure(q, {408, 66}, 74, 1.0f, 0.3f); }, Rgb(0.16f, 0.23f, 0.22f));
        if (layer < 3) Fog(p, base - 30, base + 45, Rgb(0.72f, 0.78f, 0.76f, 0.55f), 50 + layer);
    }
    p.Fill(Ridge(34, 6, 0.02f, 13), Rgb(0.05f, 0.09f, 0.08f));
    Fog(p, -10, 70, Rgb(0.72f, 0.8f, 0.78f, 0.5f), 61);
    Vignette(p, 0.5f);
    return p.Finish();
}

// The buildings and street come first, then each barrel in turn with its flames, body and smoke,
// and the sparks over them all.
SpriteImage BurningBarrels() {
    SpritePainter p(kWidth, kHeight);
    Sky(p, {{0, Rgb(0.3f, 0.11f, 0.04f)}, {130, Rgb(0.22f, 0.08f, 0.05f)}, {360, Rgb(0.03f, 0.02f, 0.04f)}});

    // Burnt-out blocks behind the street, some windows glowing from fires inside.
    Parts blocks, lit;
    const float street = 78;
    float x = -20;
    for (int i = 0; x < kWidth; ++i) {
        const float w = Pick(i, 50, 70, 130), h = Pick(i, 51, 80, 210), cut = Pick(i, 52, 10, 40);
        const float x0 = x, x1 = x + w;
        const bool left = Hash(i, 53, 1) < 0.5f;
        blocks.Add({x0, street}, {x1, street + h}, [=](vec2 q) {
            float box = sdf::Box(q, {x0, street}, {x1, street + h});
            // A broken corner.
            vec2 corner = left ? vec2(x0, street + h) : vec2(x1, street + h);
            vec2 along = left ? vec2(x0 + w * 0.45f, street + h + 2) : vec2(x1 - w * 0.45f, street + h + 2);
            // The cutting triangle starts 2 texels above the roof line, so no thin sliver of the
            // old edge is left along the top.
            return sdf::Subtract(box, Triangle(q, corner + vec2(0, 2), along, corner - vec2(0, cut)));
        });
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // i * 9 + r * 3 + c gives each window place its own number; about 22% of them are
                // lit.
                if (Hash(i * 9 + r * 3 + c, 54, 2) > 0.22f) continue;
                const float wx = x0 + w * (0.15f + 0.28f * c), wy = street + 20 + 38 * r;
                // Drops windows that reach into the height the broken corner may take. With h = 80
                // and cut = 10 the limit is 70 above the street: the first row tops out at 36 and
                // stays, the second at 74 and goes.
                if (wy + 16 > street + h - cut) continue;
                lit.Add({wx, wy}, {wx + 12, wy + 16}, [=](vec2 q) { return sdf::Box(q, {wx, wy}, {wx + 12, wy + 16}); });
            }
        }
        x = x1 + Pick(i, 55, 0, 20);
    }
    p.Fill([&](vec2 q) { return blocks(q); }, Rgb(0.06f, 0.035f, 0.035f));
    p.Fill([&](vec2 q) { return lit(q); }, Rgb(0.75f, 0.3f, 0.08f));
    p.Fill([=](vec2 q) { return q.y - street; },
           [=](vec2 q) { return Ramp({{0, Rgb(0.04f, 0.02f, 0.02f)}, {street, Rgb(0.12f, 0.06f, 0.04f)}}, q.y); });

    struct Barrel {
        float x, y;
    };
    const Barrel barrels[] = {{150, 30}, {330, 48}, {505, 36}};
    // These glows are laid before any barrel is painted; inside the loop below, a later barrel's
    // light would wash over the bodies already finished.
    for (const Barrel& b : barrels) Glow(p, {b.x, b.y + 20}, 170, Rgb(1.0f, 0.45f, 0.1f, 0.4f));
    for (const Barrel& b : barrels) {
        const float w = 58, h = 80;
        // Tongues of flame, outer red-orange, inner yellow, rising from inside the barrel (its
        // body is painted over their roots).
        Parts outer, inner;
        for (int t = 0; t < 5; ++t) {
            // Built from the barrel's position, so the three fires do not share numbers and their
            // flames differ.
            const int id = static_cast<int>(b.x) * 7 + t;
            const float fx = b.x + (t - 2) * 9.0f + Pick(id, 60, -3, 3), top = b.y + h + Pick(id, 61, 50, 100);
            const float half = Pick(id, 62, 9, 14), lean = Pick(id, 63, -10, 10);
            const vec2 root(fx, b.y + h - 6), tip(fx + lean, top);
            // The tip leans at most 10 texels either way, which these bounds hold because half is
            // at least 9.
            outer.Add({fx - half - 2, root.y - half}, {fx + half + 12, top}, [=](vec2 q) {
                return sdf::Union(Triangle(q, root - vec2(half, 0), root + vec2(half, 0), tip), sdf::Circle(q, root, half));
            });
            const float innerHalf = half * 0.55f;
            // The inner flame reaches 55% of the outer one's height above the rim: 44 texels for a
            // flame of 80. It also leans less, which keeps it near the outer one's middle.
            const vec2 innerTip(fx + lean * 0.6f, b.y + h + (top - b.y - h) * 0.55f);
            inner.Add({fx - half, root.y - innerHalf}, {fx + half + 8, innerTip.y}, [=](vec2 q) {
                return sdf::Union(Triangle(q, root - vec2(innerHalf, 0), root + vec2(innerHalf, 0), innerTip), sdf::Circle(q, root, innerHalf));
            });
        }
        Glow(p, {b.x, b.y + h + 40}, 120, Rgb(1.0f, 0.6f, 0.2f, 0.45f));
        p.Fill([&](vec2 q) { return outer(q); },
               [=](vec2 q) { return Ramp({{b.y + h, Rgb(1.0f, 0.55f, 0.1f)}, {b.y + h + 95, Rgb(0.85f, 0.15f, 0.03f, 0.6f)}}, q.y); });
        p.Fill([&](vec2 q) { return inner(q); },
               [=](vec2 q) { return Ramp({{b.y + h, Rgb(1.0f, 0.95f, 0.7f)}, {b.y + h + 50, Rgb(1.0f, 0.75f, 0.3f)}}, q.y); });

        // Lit from the fire above: brighter at the top edge and towards the middle.
        p.Fill([=](vec2 q) { return sdf::Box(q, {b.x - w / 2, b.y}, {b.x + w / 2, b.y + h}, 6); },
               [=](vec2 q) {
                   // across falls from 1 on the barrel's axis to 0 at its sides, and up rises from
                   // 0 at the foot to 1 at the rim. Red thus goes from 0.18 at the foot to 0.53 at
                   // the middle of the rim.
                   float across = 1.0f - std::abs(q.x - b.x) / (w / 2);
                   float up = (q.y - b.y) / h;
                   return Rgb(0.18f + 0.35f * across * up, 0.07f + 0.12f * across * up, 0.05f, 1.0f);
               });
        for (float rib : {0.3f, 0.66f}) {
            p.Fill([=](vec2 q) { return sdf::Box(q, {b.x - w / 2, b.y + h * rib - 2}, {b.x + w / 2, b.y + h * rib + 2}, 1); },
                   Rgb(0.07f, 0.03f, 0.03f));
        }
        p.Fill([=](vec2 q) { return sdf::Box(q, {b.x - w / 2 - 2, b.y + h - 5}, {b.x + w / 2 + 2, b.y + h + 2}, 2); }, Rgb(0.3f, 0.12f, 0.06f));

        // Smoke rising from each fire and spreading.
        p.Fill([=](vec2 q) { return std::abs(q.x - b.x) - (30.0f + (q.y - b.y) * 0.35f); },
               [=](vec2 q) {
                   // Smoke starts 60 texels above the rim, which keeps the lower part of the
                   // flames clear.
                   float up = q.y - (b.y + h + 60);
                   if (up < 0) return vec4(0.0f);
                   // The barrel's position shifts the noise and seeds it, so no two plumes look
                   // alike.
                   float body = Fbm(vec2(q.x * 0.03f, q.y * 0.02f - b.x), static_cast<int>(b.x));
                   // Fades in over the first 40 texels, then thins by a factor of e for each
                   // further 180, so there is no hard line where the smoke starts.
                   float fade = std::exp(-up / 180.0f) * std::min(up / 40.0f, 1.0f);
                   // Thinning towards the sides of the plume, so it has no edge.
                   float side = 1.0f - std::min(std::abs(q.x - b.x) / (30.0f + (q.y - b.y) * 0.35f), 1.0f);
                   return Rgb(0.3f, 0.24f, 0.22f, 0.6f * body * fade * side * side);
               });
    }
    // Sparks.
    Parts sparks;
    for (int i = 0; i < 40; ++i) {
        const Barrel& b = barrels[i % 3];
        // Sparks fly from 60 to 190 texels above the rim, dealt to the barrels in turn.
        const vec2 s(b.x + Pick(i, 70, -50, 50), b.y + 140 + Pick(i, 71, 0, 130));
        const float r = Pick(i, 72, 0.8f, 1.8f);
        sparks.Add(s - r, s + r, [=](vec2 q) { return sdf::Circle(q, s, r); });
    }
    p.Fill([&](vec2 q) { return sparks(q); }, Rgb(1.0f, 0.78f, 0.4f));
    Vignette(p, 0.6f);
    return p.Finish();
}

// Lights laid before the house shine from behind it; those laid after it spill over its walls. The
// order of the glows matters as much as that of the shapes.
SpriteImage SafeHouseNight() {
    SpritePainter p(kWidth, kHeight);
    Sky(p, {{0, Rgb(0.1f, 0.13f, 0.25f)}, {140, Rgb(0.12f, 0.17f, 0.32f)}, {360, Rgb(0.02f, 0.03f, 0.08f)}});
    Stars(p, 150, 0.14f, 31);
    Glow(p, {565, 262}, 150, Rgb(0.6f, 0.7f, 1.0f, 0.35f));
    p.Fill([](vec2 q) { return sdf::Circle(q, {565, 262}, 24); }, Rgb(0.92f, 0.94f, 1.0f));
    // Three ranges of hills, each nearer one lower and darker than the last.
    p.Fill(Ridge(132, 20, 0.008f, 11), Rgb(0.06f, 0.08f, 0.16f));
    p.Fill(Ridge(104, 12, 0.015f, 12), Rgb(0.04f, 0.055f, 0.11f));
    p.Fill(Ridge(70, 3, 0.03f, 14), Rgb(0.03f, 0.04f, 0.07f));

    const float ground = 70;
    Glow(p, {320, 100}, 190, Rgb(1.0f, 0.65f, 0.3f, 0.3f));
    // The house, its chimney, a lamp post beside it.
    p.Fill([=](vec2 q) {
        // The chimney's foot at 180 lies within the roof, which is still about 190 high at the
        // chimney's outer side, so no gap shows. Its top at 222 stays just under the roof's peak
        // at 227.
        return sdf::Union(House(q, 220, 420, ground, 95, 62), sdf::Box(q, {370, 180}, {390, 222}));
    }, Rgb(0.07f, 0.08f, 0.13f));
    p.Fill([](vec2 q) { return sdf::Union(sdf::Box(q, {246, 112}, {284, 142}, 1), sdf::Box(q, {356, 112}, {394, 142}, 1)); },
           Rgb(1.0f, 0.78f, 0.4f));
    // The bars use the wall's colour over the lit panes, splitting each window in four.
    p.Fill([](vec2 q) {
        float bars = sdf::Union(sdf::Box(q, {264, 112}, {266, 142}), sdf::Box(q, {374, 112}, {376, 142}));
        return sdf::Union(bars, sdf::Union(sdf::Box(q, {246, 126}, {284, 128}), sdf::Box(q, {356, 126}, {394, 128})));
    }, Rgb(0.07f, 0.08f, 0.13f));
    p.Fill([=](vec2 q) { return sdf::Box(q, {302, ground}, {338, ground + 58}, 2); }, Rgb(1.0f, 0.7f, 0.35f));
    // A green lamp over the door: this one is safe.
    Glow(p, {320, 140}, 46, Rgb(0.4f, 1.0f, 0.5f, 0.6f));
    p.Fill([](vec2 q) { return sdf::Circle(q, {320, 140}, 5); }, Rgb(0.75f, 1.0f, 0.8f));
    // Centred on the two windows and painted over them, so the light spreads onto the wall and
    // softens the bars.
    for (vec2 w : {vec2(265, 127), vec2(375, 127)}) Glow(p, w, 60, Rgb(1.0f, 0.75f, 0.4f, 0.3f));

    // The lit path to the door, with two of the freed walking up it.
    p.Fill([=](vec2 q) { return Triangle(q, {300, ground}, {340, ground}, {420, -40}); },
           [=](vec2 q) { return Ramp({{0, Rgb(0.16f, 0.12f, 0.1f)}, {ground, Rgb(0.42f, 0.3f, 0.2f)}}, q.y); });
    // The second half of the path: with the triangle above it makes a four-sided shape, 40 wide at
    // the door and 220 wide below the picture. Both halves need the same ramp, or the seam would
    // show.
    p.Fill([=](vec2 q) { return Triangle(q, {300, ground}, {420, -40}, {200, -40}); },
           [=](vec2 q) { return Ramp({{0, Rgb(0.16f, 0.12f, 0.1f)}, {ground, Rgb(0.42f, 0.3f, 0.2f)}}, q.y); });
    p.Fill([](vec2 q) { return sdf::Union(Figure(q, {300, 30}, 54, 0), Figure(q, {334, 16}, 62, 0)); }, Rgb(0.02f, 0.02f, 0.04f));

    Parts fence;
    for (float fx = 4; fx < kWidth; fx += 22) {
        // Leaves the fence open in front of the house. The last post before the gap stands at 180
        // and the next at 444, matching the rails, which end at 190 and resume at 440.
        if (fx > 190 && fx < 440) continue;
        fence.Add({fx - 3, 40}, {fx + 3, 84}, [=](vec2 q) { return sdf::Box(q, {fx - 2.5f, 40}, {fx + 2.5f, 82}, 1); });
    }
    for (float rail : {56.0f, 72.0f}) {
        fence.Add({0, rail - 2}, {190, rail + 2}, [=](vec2 q) { return sdf::Box(q, {0, rail - 1.5f}, {190, rail + 1.5f}); });
        fence.Add({440, rail - 2}, {640, rail + 2}, [=](vec2 q) { return sdf::Box(q, {440, rail - 1.5f}, {640, rail + 1.5f}); });
    }
    p.Fill([&](vec2 q) { return fence(q); }, Rgb(0.05f, 0.06f, 0.1f));
    p.Fill([](vec2 q) { return sdf::Union(sdf::Box(q, {497, 40}, {501, 170}), sdf::Box(q, {488, 166}, {510, 174}, 2)); },
           Rgb(0.05f, 0.06f, 0.1f));
    // Comes after the lamp post, so the light lies over the lamp's head.
    Glow(p, {499, 160}, 70, Rgb(1.0f, 0.85f, 0.5f, 0.5f));
    Vignette(p, 0.55f);
    return p.Finish();
}

/// Branches of a bare tree as segments, grown from `from` upwards.
void Branch(Parts& parts, vec2 from, float angle, float length, float radius, int depth, int id) {
    // The angle is measured from straight up, in radians, and a positive one leans right; hence
    // sine for x and cosine for y.
    const vec2 to = from + length * vec2(std::sin(angle), std::cos(angle));
    parts.Add(glm::min(from, to) - radius, glm::max(from, to) + radius, [=](vec2 q) { return sdf::Segment(q, from, to, radius); });
    // The segment is added before this test, so depth 0 still draws a twig. Depth 5 gives 1 + 2 +
    // 4 + 8 + 16 + 32 = 63 segments; each further level roughly doubles that.
    if (depth == 0) return;
    const float spread = 0.35f + 0.25f * Hash(id, depth, 3);
    // Numbering the children id * 2 + 1 and id * 2 + 2 gives each branch of a tree its own id, so
    // their spreads vary independently.
    Branch(parts, to, angle - spread, length * 0.72f, radius * 0.64f, depth - 1, id * 2 + 1);
    Branch(parts, to, angle + spread * 0.9f, length * 0.68f, radius * 0.64f, depth - 1, id * 2 + 2);
}

// The moon stands behind the hills and the bare tree; the stones, near ground, fence and figure
// follow, and a last band of fog drifts over their feet.
SpriteImage Graveyard() {
    SpritePainter p(kWidth, kHeight);
    Sky(p, {{0, Rgb(0.2f, 0.3f, 0.28f)}, {130, Rgb(0.3f, 0.42f, 0.38f)}, {360, Rgb(0.04f, 0.08f, 0.09f)}});
    Glow(p, {455, 205}, 230, Rgb(0.7f, 0.9f, 0.8f, 0.4f));
    p.Fill([](vec2 q) { return sdf::Circle(q, {455, 205}, 58); },
           [](vec2 q) { return Rgb(0.82f, 0.9f, 0.8f) * (0.9f + 0.1f * Fbm(q * 0.06f, 8)); });
    p.Fill(Ridge(118, 10, 0.03f, 21), Rgb(0.11f, 0.18f, 0.17f));
    Fog(p, 88, 150, Rgb(0.6f, 0.75f, 0.7f, 0.4f), 22);

    Parts tree;
    Branch(tree, {150, 50}, 0.08f, 80, 9, 5, 1);
    p.Fill([&](vec2 q) { return tree(q); }, Rgb(0.03f, 0.05f, 0.05f));

    Parts stones;
    for (int i = 0; i < 8; ++i) {
        // Places are 78 apart and shift by up to 18, so centres stay at least 42 apart. The widest
        // stone is 38, so neighbours do not touch.
        const float sx = 40 + i * 78 + Pick(i, 80, -18, 18), base = Pick(i, 81, 36, 66);
        const float w = Pick(i, 82, 24, 38), h = Pick(i, 83, 38, 58);
        // Of the eight stones, numbers 2 and 5 are crosses.
        if (i % 3 == 2) {
            // A cross.
            stones.Add({sx - w / 2, base}, {sx + w / 2, base + h + 10}, [=](vec2 q) {
                return sdf::Union(sdf::Box(q, {sx - 4, base}, {sx + 4, base + h + 10}), sdf::Box(q, {sx - w / 2, base + h - 8}, {sx + w / 2, base + h}));
            });
        } else {
            stones.Add({sx - w / 2, base}, {sx + w / 2, base + h}, [=](vec2 q) {
                // A box with a disc of radius w / 2 on top makes the rounded headstone, whose
                // highest point is exactly base + h.
                return sdf::Union(sdf::Box(q, {sx - w / 2, base}, {sx + w / 2, base + h - w / 2}), sdf::Circle(q, {sx, base + h - w / 2}, w / 2));
            });
        }
    }
    p.Fill([&](vec2 q) { return stones(q); }, Rgb(0.07f, 0.1f, 0.1f));
    p.Fill(Ridge(44, 5, 0.02f, 23), Rgb(0.03f, 0.05f, 0.05f));

    Parts fence;
    for (float fx = 6; fx < kWidth; fx += 14) {
        fence.Add({fx - 4, 20}, {fx + 4, 92}, [=](vec2 q) {
            // Each paling is a bar 3 wide with a spike 8 wide on top, ending at 92.
            return sdf::Union(sdf::Box(q, {fx - 1.5f, 20}, {fx + 1.5f, 84}), Triangle(q, {fx - 4, 84}, {fx + 4, 84}, {fx, 92}));
        });
    }
    for (float rail : {38.0f, 74.0f}) fence.Add({0, rail - 2}, {640, rail + 2}, [=](vec2 q) { return sdf::Box(q, {0, rail - 1.5f}, {640, rail + 1.5f}); });
    p.Fill([&](vec2 q) { return fence(q); }, Rgb(0.02f, 0.03f, 0.03f));
    p.Fill([](vec2 q) { return Figure(q, {520, 22}, 96, -1.0f, -0.2f); }, Rgb(0.02f, 0.03f, 0.03f));
    Fog(p, 0, 70, Rgb(0.55f, 0.7f, 0.66f, 0.42f), 24);
    Vignette(p, 0.55f);
    return p.Finish();
}

// Road, ground and poles are all worked out from the one horizon height, so changing it moves them
// together. The car, given in fixed texels, would stay put.
SpriteImage Road() {
    SpritePainter p(kWidth, kHeight);
    const float horizon = 125;
    Sky(p, {{0, Rgb(0.95f, 0.45f, 0.2f)}, {horizon, Rgb(0.85f, 0.3f, 0.18f)}, {220, Rgb(0.45f, 0.12f, 0.15f)}, {360, Rgb(0.12f, 0.04f, 0.08f)}});
    Glow(p, {320, horizon}, 270, Rgb(1.0f, 0.55f, 0.3f, 0.5f));
    p.Fill([=](vec2 q) { return sdf::Circle(q, {320, horizon + 6}, 30); }, Rgb(1.0f, 0.82f, 0.52f));
    p.Fill(Ridge(horizon, 5, 0.02f, 41), Rgb(0.3f, 0.1f, 0.1f));
    // The ground hides the lower part of the sun, whose disc reaches down to 101.
    p.Fill([=](vec2 q) { return q.y - (horizon - 3); },
           [=](vec2 q) { return Ramp({{0, Rgb(0.07f, 0.03f, 0.03f)}, {horizon, Rgb(0.24f, 0.09f, 0.08f)}}, q.y); });

    // The road narrows to the sun; the nearer, the darker.
    auto roadShape = [=](vec2 q) {
        // Two triangles make the four-sided road, 600 wide just below the picture and 4 wide at
        // the horizon.
        return sdf::Union(Triangle(q, {20, -10}, {620, -10}, {322, horizon}), Triangle(q, {20, -10}, {322, horizon}, {318, horizon}));
    };
    p.Fill(roadShape, [=](vec2 q) { return Ramp({{0, Rgb(0.1f, 0.05f, 0.06f)}, {horizon, Rgb(0.5f, 0.24f, 0.16f)}}, q.y); });
    // Centre dashes, shorter with distance.
    Parts dashes;
    for (int k = 0; k < 14; k += 2) {
        // What is left of the way to the horizon shrinks by a fifth at each k, and stepping k by 2
        // leaves gaps. The first dash runs from 0 to 25, the second from 45 to 61, and they never
        // reach the horizon.
        const float y0 = horizon * (1.0f - std::pow(0.8f, static_cast<float>(k))), y1 = horizon * (1.0f - std::pow(0.8f, k + 1.0f));
        const float w0 = 6.0f * (1.0f - y0 / horizon), w1 = 6.0f * (1.0f - y1 / horizon);
        dashes.Add({320 - w0, y0}, {320 + w0, y1}, [=](vec2 q) {
            return sdf::Union(Triangle(q, {320 - w0, y0}, {320 + w0, y0}, {320 + w1, y1}), Triangle(q, {320 - w0, y0}, {320 + w1, y1}, {320 - w1, y1}));
        });
    }
    p.Fill([&](vec2 q) { return dashes(q); }, Rgb(0.85f, 0.72f, 0.5f));

    // Telephone poles down the right shoulder, wired top to top.
    Parts poles;
    // A negative x means no pole has been placed yet; real tops have x of at least 322.
    vec2 lastTop(-1);
    for (float s : {0.0f, 0.4f, 0.62f, 0.76f, 0.85f, 0.91f}) {
        const float y = horizon * s, near = 1.0f - s;
        // Size and distance from the vanishing point shrink together with near. The first pole
        // stands at x = 652, beyond the right edge, so its wire enters from outside the picture.
        const float x = 322 + near * 330, h = 230 * near + 6, w = 5 * near + 0.8f;
        const vec2 top(x, y + h * 0.92f);
        poles.Add({x - w * 6, y}, {x + w * 6, y + h}, [=](vec2 q) {
            return sdf::Union(sdf::Box(q, {x - w, y}, {x + w, y + h}), sdf::Box(q, {x - w * 6, y + h * 0.9f}, {x + w * 6, y + h * 0.9f + w * 1.2f}));
        });
        if (lastTop.x >= 0) {
            // Copied because lastTop moves on to the next pole before the shape is painted.
            const vec2 a = lastTop, b = top;
            poles.Add(glm::min(a, b) - 2.0f, glm::max(a, b) + 2.0f, [=](vec2 q) { return sdf::Segment(q, a, b, 0.7f); });
        }
        lastTop = top;
    }
    p.Fill([&](vec2 q) { return poles(q); }, Rgb(0.06f, 0.02f, 0.03f));

    // An abandoned car on the left shoulder, and a few of them far down the road.
    p.Fill([](vec2 q) {
        float body = sdf::Box(q, {96, 26}, {236, 60}, 8);
        // Two triangles sharing a diagonal form the cabin, wider at the bottom than at the roof.
        float cabin = sdf::Union(Triangle(q, {120, 58}, {214, 58}, {196, 88}), Triangle(q, {120, 58}, {196, 88}, {140, 88}));
        float wheels = sdf::Union(sdf::Circle(q, {126, 26}, 14), sdf::Circle(q, {206, 26}, 14));
        return sdf::Union(sdf::Union(body, cabin), wheels);
    }, Rgb(0.05f, 0.02f, 0.03f));
    p.Fill([](vec2 q) { return sdf::Subtract(sdf::Box(q, {146, 60}, {190, 82}, 2), Triangle(q, {150, 62}, {188, 62}, {188, 84})); },
           Rgb(0.3f, 0.12f, 0.1f));
    Parts horde;
    for (int i = 0; i < 6; ++i) {
        // Higher in the picture means farther away: a figure at 70 is 25.6 tall, one at 100 only
        // 16. The sideways scatter below shrinks by the same rule, keeping them on the road.
        const float y = Pick(i, 90, 70, 100), h = 40.0f * (1.0f - y / horizon) + 8;
        const float x = 320 + Pick(i, 91, -40, 40) * (1.0f - y / horizon) * 1.6f;
        const float reach = Hash(i, 92, 1) < 0.5f ? 1.0f : -1.0f;
        horde.Add({x - h * 0.5f, y}, {x + h * 0.5f, y + h}, [=](vec2 q) { return Figure(q, {x, y}, h, reach, 0.2f * reach); });
    }
    p.Fill([&](vec2 q) { return horde(q); }, Rgb(0.09f, 0.02f, 0.03f));
    Vignette(p, 0.5f);
    return p.Finish();
}

}  // namespace

const std::vector<std::pair<std::string, tv::Sprites::Generator>>& LoadingBackgrounds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Being local, it is ready even for a caller that runs while another file's globals are
    // still being set up.
    static const std::vector<std::pair<std::string, tv::Sprites::Generator>> kPictures = {
        {"loading/dusk-town", DuskTown},       {"loading/misty-forest", MistyForest},
        {"loading/burning-barrels", BurningBarrels}, {"loading/safe-house-night", SafeHouseNight},
        {"loading/graveyard", Graveyard},      {"loading/road", Road},
    };
    return kPictures;
}

}  // namespace frontend
