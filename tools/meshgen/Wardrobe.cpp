/*
 * Dresses a Figure by hanging boxes, tapers and prisms on its joints. Parts are placed relative to
 * a joint, so positions the figure reports in model space have the joint's own position subtracted
 * first. Head pieces scale with headUnit(), while the hood, backpack and collar scale with scale()
 * and ask the figure where its chest or back surface lies. LongHair, Ponytail and MessyHair build
 * on ShortHair, and Backpack lays its straps with FrontStrip.
 */
#include "Wardrobe.h"

#include <algorithm>

namespace tv::meshgen::wardrobe {

// Also the base layer for three other styles, so a change here shows in them as well.
void ShortHair(Figure& f, Rgb hair) {
    const float u = f.headUnit();
    const glm::vec3 c = f.headCentre();
    f.taper(Head, {0, c.y - f.at(Head).y + 0.155f * u, c.z - f.at(Head).z - 0.008f * u}, glm::vec2(0.205f, 0.23f) * u,
            glm::vec2(0.17f, 0.19f) * u, 0.08f * u, hair);
    f.box(Head, {0, 0.11f * u, -0.09f * u}, glm::vec3(0.2f, 0.14f, 0.06f) * u, hair * 0.92f);
    for (float x : {-1.0f, 1.0f}) f.box(Head, {x * 0.098f * u, 0.15f * u, -0.02f * u}, glm::vec3(0.02f, 0.06f, 0.12f) * u, hair);
}

void SlickedHair(Figure& f, Rgb hair) {
    const float u = f.headUnit();
    // Combed flat and swept back into a short tail of gloss at the nape.
    f.taper(Head, {0, 0.16f * u, 0.0f}, glm::vec2(0.2f, 0.225f) * u, glm::vec2(0.16f, 0.2f) * u, 0.07f * u, hair,
            {0, 0, 0}, {0, -0.02f * u});
    // Adding to the colour lightens even black hair, which multiplying would leave black.
    f.box(Head, {0, 0.21f * u, 0.01f * u}, glm::vec3(0.06f, 0.012f, 0.16f) * u, hair + Rgb(0.25f), {-6.0f, 0, 0});
    f.box(Head, {0, 0.12f * u, -0.095f * u}, glm::vec3(0.19f, 0.13f, 0.05f) * u, hair * 0.9f, {-12.0f, 0, 0});
    f.box(Head, {0, 0.07f * u, -0.115f * u}, glm::vec3(0.12f, 0.05f, 0.04f) * u, hair, {-20.0f, 0, 0});
}

void LongHair(Figure& f, Rgb hair) {
    const float u = f.headUnit();
    ShortHair(f, hair);
    // Lank curtains either side of the face and a long sheet down the back.
    for (float x : {-1.0f, 1.0f}) {
        // Multiplying the tilt by x mirrors it, so the two curtains lean symmetrically.
        f.box(Head, {x * 0.105f * u, 0.0f, 0.0f}, glm::vec3(0.04f, 0.38f, 0.18f) * u, hair * 0.95f, {0, 0, x * -5.0f});
        f.box(Head, {x * 0.08f * u, -0.1f * u, 0.08f * u}, glm::vec3(0.045f, 0.22f, 0.04f) * u, hair * 0.85f,
              {6.0f, 0, x * 5.0f});
    }
    // Starts 0.5 units below the joint and is 0.7 tall, so it ends 0.2 above it, up under the
    // hair. It hangs on Head alone and swings stiffly with it.
    f.taper(Head, {0, -0.5f * u, -0.11f * u}, glm::vec2(0.21f, 0.05f) * u, glm::vec2(0.235f, 0.08f) * u, 0.7f * u, hair,
            {0, 0, 0}, {0, 0.015f * u});
}

void Ponytail(Figure& f, Rgb hair) {
    const float u = f.headUnit();
    ShortHair(f, hair);
    // The tie spans 0.15 to 0.19 units, and the tail's top at -0.16 + 0.32 = 0.16 ends inside it,
    // hiding the join.
    f.box(Head, {0, 0.17f * u, -0.125f * u}, glm::vec3(0.05f, 0.04f, 0.03f) * u, Hex(0x8a2040));
    // The tail falls from the crown's back to the shoulder blades, thinning as it goes.
    f.taper(Head, {0, -0.16f * u, -0.16f * u}, glm::vec2(0.04f, 0.035f) * u, glm::vec2(0.07f, 0.06f) * u, 0.32f * u,
            hair * 0.95f, {0, 0, 0}, {0, 0.03f * u});
}

// Does not start from ShortHair, because the crown has to stay bare.
void BaldingHair(Figure& f, Rgb hair) {
    const float u = f.headUnit();
    f.box(Head, {0, 0.11f * u, -0.095f * u}, glm::vec3(0.2f, 0.12f, 0.05f) * u, hair);
    for (float x : {-1.0f, 1.0f}) {
        f.box(Head, {x * 0.1f * u, 0.13f * u, -0.03f * u}, glm::vec3(0.025f, 0.08f, 0.13f) * u, hair * 0.95f);
        f.box(Head, {x * 0.097f * u, 0.06f * u, 0.02f * u}, glm::vec3(0.02f, 0.05f, 0.03f) * u, hair * 0.9f);
    }
    // Moustache under the nose.
    f.box(Head, {0, 0.04f * u, f.headFrontZ() - f.at(Head).z + 0.004f * u}, glm::vec3(0.08f, 0.02f, 0.015f) * u, hair);
}

void MessyHair(Figure& f, Rgb hair) {
    const float u = f.headUnit();
    ShortHair(f, hair);
    // Tufts sticking up at odd angles, the mark of a boy who never combs.
    const glm::vec3 tufts[] = {{-0.05f, 0.225f, 0.05f}, {0.04f, 0.23f, 0.03f}, {0.0f, 0.225f, -0.04f},
                               {-0.06f, 0.21f, -0.07f}, {0.06f, 0.215f, -0.05f}, {0.02f, 0.21f, 0.085f}};
    // Fixed steps rather than random ones: the tufts turn by -25, -8, 9, 26, 43 and 60 degrees,
    // with half that about x.
    float angle = -25.0f;
    for (const glm::vec3& t : tufts) {
        f.taper(Head, t * u, glm::vec2(0.05f, 0.05f) * u, glm::vec2(0.01f, 0.01f) * u, 0.05f * u, hair * 1.05f,
                {angle * 0.5f, angle, angle});
        angle += 17.0f;
    }
}

// Brings its own strip of hair for the back of the head, since the cloth covers the crown.
void Cap(Figure& f, Rgb cloth, Rgb hair) {
    const float u = f.headUnit();
    f.box(Head, {0, 0.1f * u, -0.095f * u}, glm::vec3(0.2f, 0.1f, 0.05f) * u, hair);
    f.taper(Head, {0, 0.14f * u, 0.0f}, glm::vec2(0.21f, 0.235f) * u, glm::vec2(0.18f, 0.2f) * u, 0.1f * u, cloth);
    // The peak is 0.11 units deep and centred 0.055 ahead of the face, so before tilting its rear
    // edge meets the front of the head.
    f.box(Head, {0, 0.15f * u, f.headFrontZ() - f.at(Head).z + 0.055f * u}, glm::vec3(0.18f, 0.016f, 0.11f) * u,
          cloth * 0.8f, {-8.0f, 0, 0});
    f.box(Head, {0, 0.245f * u, 0.0f}, glm::vec3(0.03f, 0.012f, 0.03f) * u, cloth * 1.2f);
}

void Helmet(Figure& f, Rgb steel) {
    const float u = f.headUnit();
    const float z = 0.0f;
    f.prism(Head, {0, 0.13f * u, z}, 8, 0.168f * u, 0.168f * u, 0.016f * u, steel * 0.85f);
    // The bowl starts just inside the brim (0.145 against the brim's top at 0.146) and ends at
    // 0.23 with radius 0.11, exactly where the crown piece takes over. Keep these matched or a
    // step appears.
    f.prism(Head, {0, 0.145f * u, z}, 8, 0.142f * u, 0.11f * u, 0.085f * u, steel);
    f.prism(Head, {0, 0.23f * u, z}, 8, 0.11f * u, 0.05f * u, 0.03f * u, steel * 1.05f);
    for (float x : {-1.0f, 1.0f})
        f.box(Head, {x * 0.1f * u, 0.06f * u, 0.02f * u}, glm::vec3(0.012f, 0.15f, 0.02f) * u, Hex(0x3a3020), {0, 0, x * 8.0f});
}

void Hood(Figure& f, Rgb cloth) {
    const float s = f.scale();
    const float y = f.chestTop();
    const glm::vec3 chest = f.at(Chest);
    const float back = f.torsoBackZ(y - 0.02f * s);
    f.taper(Chest, {0, y - chest.y - 0.16f * s, back - chest.z - 0.02f * s}, glm::vec2(0.2f, 0.04f) * s,
            glm::vec2(0.24f, 0.1f) * s, 0.2f * s, cloth * 0.9f);
    f.box(Chest, {0, y - chest.y + 0.03f * s, back - chest.z + 0.02f * s}, glm::vec3(0.26f, 0.06f, 0.12f) * s, cloth * 0.95f);
}

void Backpack(Figure& f, Rgb bag, Rgb straps) {
    const float s = f.scale();
    const glm::vec3 chest = f.at(Chest);
    // Centre of the pack: 0.2 below the chest top with a height of 0.4 brings its upper edge level
    // with the chest top.
    const float y = f.chestTop() - 0.2f * s;
    const float back = f.torsoBackZ(y) - chest.z;
    f.box(Chest, {0, y - chest.y, back - 0.075f * s}, glm::vec3(0.3f, 0.4f, 0.14f) * s, bag);
    f.box(Chest, {0, y - chest.y + 0.19f * s, back - 0.08f * s}, glm::vec3(0.31f, 0.07f, 0.15f) * s, bag * 0.85f, {-6.0f, 0, 0});
    // The pack's rear is at 0.075 + 0.07 = 0.145 behind the back and the pocket reaches 0.155 +
    // 0.025 = 0.18, so 0.035 of it sticks out.
    f.box(Chest, {0, y - chest.y - 0.1f * s, back - 0.155f * s}, glm::vec3(0.2f, 0.14f, 0.05f) * s, bag * 0.9f);
    for (float x : {-1.0f, 1.0f}) {
        f.box(Chest, {x * 0.165f * s, y - chest.y - 0.02f * s, back - 0.08f * s}, glm::vec3(0.04f, 0.2f, 0.1f) * s, bag * 0.92f);
        // Straps over the shoulders and down the chest.
        FrontStrip(f, x * 0.085f * s, f.chestTop() + 0.005f * s, chest.y - 0.04f * s, 0.04f * s, straps, 0.008f * s);
        f.box(Chest, {x * 0.085f * s, f.chestTop() - chest.y + 0.008f * s, 0}, glm::vec3(0.045f, 0.018f, f.chestTopSize().y + 0.02f * s),
              straps);
    }
}

void Band(Figure& f, Joint j, float y, float height, float grow, Rgb color) {
    const float front = f.torsoFrontZ(y), back = f.torsoBackZ(y);
    f.box(j, {0, y - f.at(j).y, (front + back) * 0.5f - f.at(j).z}, {f.torsoWidth(y) + grow, height, front - back + grow},
          color);
}

// Runs from `y0` at the top down to `y1`, both in model space.
void FrontStrip(Figure& f, float x, float y0, float y1, float width, Rgb color, float proud) {
    // One sheared piece per torso block, so the strip follows the body and each piece bends with its joint.
    std::vector<float> cuts = {y1};
    // Only joints strictly inside the strip cut it. From 1.4 down to 0.9 with joints at 1.0 and
    // 1.2 there are three pieces: 0.9 to 1.0, 1.0 to 1.2 and 1.2 to 1.4.
    for (Joint j : {Spine, Chest})
        if (f.at(j).y > y1 && f.at(j).y < y0) cuts.push_back(f.at(j).y);
    cuts.push_back(y0);
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float lo = cuts[i], hi = cuts[i + 1];
        const Joint j = f.torsoJoint((lo + hi) * 0.5f);
        // Sampling 1 mm inside each end avoids reading the neighbouring block's surface at a
        // shared boundary. Half of `proud` is added because the piece is centred on its z, which
        // puts its back on the body.
        const float zLo = f.torsoFrontZ(lo + 0.001f) + proud * 0.5f, zHi = f.torsoFrontZ(hi - 0.001f) + proud * 0.5f;
        f.taper(j, glm::vec3(x, lo, zLo) - f.at(j), {width, proud}, {width, proud}, hi - lo, color, {0, 0, 0},
                {0, zHi - zLo});
    }
}

void OpenCollar(Figure& f, Rgb inner, Rgb lapel, float depthY) {
    const float s = f.scale();
    const float top = f.chestTop() - 0.005f * s;
    const float bottom = top - depthY;
    const glm::vec3 chest = f.at(Chest);
    const float zb = f.torsoFrontZ(bottom), zt = f.torsoFrontZ(top);
    f.taper(Chest, {0, bottom - chest.y, zb - chest.z + 0.002f * s}, {0.02f * s, 0.006f * s}, {0.15f * s, 0.006f * s},
            top - bottom, inner, {0, 0, 0}, {0, zt - zb});
    // The opening's half-width grows from 0.01 to 0.075, so each lapel must lean by 0.065 over
    // `depthY` to follow the edge. At scale 1 and a depth of 0.2 that is about 18 degrees.
    const float lean = glm::degrees(std::atan2(0.065f * s, depthY));
    for (float x : {-1.0f, 1.0f})
        f.taper(Chest, {x * 0.012f * s, bottom - chest.y, zb - chest.z + 0.005f * s}, {0.03f * s, 0.008f * s},
                {0.05f * s, 0.008f * s}, top - bottom, lapel, {0, 0, x * -lean}, {0, zt - zb});
}

// `at` is in model space.
void Cuff(Figure& f, Joint j, glm::vec3 at, float radius, float height, Rgb color) {
    f.prism(j, at - f.at(j), 8, radius, radius, height, color);
}

void Patch(Figure& f, float x, float y, float w, float h, bool front, Rgb color) {
    const Joint j = f.torsoJoint(y);
    // The patch is 8 mm thick and centred 2 mm off the surface, so it sinks in by 2 mm and shows 6
    // mm. These offsets do not scale with the figure.
    const float z = front ? f.torsoFrontZ(y) + 0.002f : f.torsoBackZ(y) - 0.002f;
    f.box(j, glm::vec3(x, y, z) - f.at(j), {w, h, 0.008f}, color);
}

}  // namespace tv::meshgen::wardrobe
