/*
 * Builds the game's eight characters on the shared humanoid. Each builder fills a BodyShape, makes
 * a Figure from it and the seed, colours the body from an Outfit, adds hair, belts, cuffs and
 * other pieces, and returns finish(). Lengths are mostly fractions of s, the figure's scale, and
 * the pieces read joint positions and the torso's surface back from the Figure, so they follow a
 * change of shape, except where a shape factor is repeated as a plain number. FigureRecipes hands
 * the builders to the catalogue.
 */
#include "Catalog.h"
#include "Humanoid.h"
#include "Wardrobe.h"

namespace tv::meshgen {
namespace {

using namespace wardrobe;

// The hero: teal jacket, dark trousers, brown boots and a backpack, readable from behind.
MeshData Player(std::uint32_t seed) {
    // Only the height is set, so the hero has BodyShape's default build, from which the other
    // figures depart. The shape must be complete before the Figure is made from it.
    BodyShape shape;
    shape.height = 1.8f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0xe0ac86), jacket = Hex(0x1f93a8), trim = Hex(0x14606e), trousers = Hex(0x2a2e3a),
              boots = Hex(0x70452a), hair = Hex(0x3a2718);
    // The nine colours go by position, skin first and shoes last, so a colour added or dropped in
    // the middle shifts all those after it.
    Figure::Outfit o{skin, trousers, jacket, jacket, jacket, jacket, trousers, trousers, boots};
    f.body(o);
    ShortHair(f, hair);
    Band(f, Hips, f.at(Spine).y - 0.045f * s, 0.08f * s, 0.012f * s, jacket * 0.95f);
    Band(f, Hips, f.at(Spine).y - 0.1f * s, 0.035f * s, 0.008f * s, Hex(0x3a2a1e));
    Band(f, Chest, f.chestTop() - 0.01f * s, 0.04f * s, 0.02f * s, trim);
    FrontStrip(f, 0, f.chestTop(), f.at(Spine).y - 0.08f * s, 0.016f * s, Hex(0xc8d0d0), 0.006f * s);
    // Left is -x, the side CheckMeshes insists on, so the sign of x both places a piece and picks
    // its limb.
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        Patch(f, x * 0.09f * s, f.at(Spine).y + 0.02f * s, 0.07f * s, 0.06f * s, true, trim);
        // Limb takes the left joint's name and the side wanted, so one line serves both arms. The
        // cuff is placed at the hand joint but belongs to the lower arm and moves with it.
        Cuff(f, Limb(LowerArmL, side), f.at(Limb(HandL, side)), 0.037f * s, 0.04f * s, trim);
        Cuff(f, Limb(LowerLegL, side), f.at(Limb(FootL, side)), 0.055f * s, 0.16f * s, boots * 0.9f);
    }
    Backpack(f, Hex(0x8a5a2a), Hex(0x33302c));
    return f.finish();
}

// Big soldier gone bad: hunched, long-armed, helmet and a torn olive uniform.
MeshData WarZombie(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.95f;
    shape.bulk = 1.35f;
    shape.shoulders = 1.2f;
    shape.limbs = 1.3f;
    shape.armLength = 1.18f;
    shape.hunch = 0.2f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0x8a9c7a), uniform = Hex(0x5a6b32), trousers = Hex(0x4a5530), boots = Hex(0x2a2620),
              blood = Hex(0x5a1a14);
    Figure::Outfit o{skin, trousers, uniform, uniform, uniform, uniform, trousers, trousers, boots};
    o.eyes = Hex(0xffd23a);
    // Goes with the torn sleeve below, which is made for the right arm only.
    o.bareRightForearm = true;
    f.body(o);
    Helmet(f, Hex(0x48522a));
    Band(f, Hips, f.at(Spine).y - 0.06f * s, 0.06f * s, 0.015f * s, Hex(0x3a3424));
    // Spaced unevenly along the belt and spread by 1.3 for the wide body: -0.13 lands at -0.169 s.
    // The front of the torso is read at the belt's own height.
    for (float x : {-0.13f, -0.05f, 0.08f})
        f.box(Hips, {x * s * 1.3f, f.at(Spine).y - f.at(Hips).y - 0.06f * s, f.torsoFrontZ(f.at(Spine).y - 0.06f * s) + 0.02f * s},
              glm::vec3(0.07f, 0.08f, 0.05f) * s, Hex(0x4a5226));
    // Rips in the tunic show grey skin; old blood on the chest.
    Patch(f, 0.07f * s, f.at(Chest).y + 0.08f * s, 0.12f * s, 0.09f * s, true, skin);
    Patch(f, -0.1f * s, f.at(Spine).y + 0.06f * s, 0.08f * s, 0.1f * s, true, skin * 0.9f);
    Patch(f, -0.04f * s, f.at(Chest).y + 0.15f * s, 0.09f * s, 0.05f * s, true, blood);
    Patch(f, 0.05f * s, f.at(Chest).y, 0.14f * s, 0.12f * s, false, skin * 0.95f);
    const float hem = f.at(Spine).y - 0.05f * s;
    // Half the torso's width at the hem, so the rags run from -w to w across the whole body.
    const float w = f.torsoWidth(hem) * 0.5f;
    f.tatters(Hips, -w, w, hem, f.torsoFrontZ(hem) + 0.01f * s, 0.16f * s, uniform * 0.9f, 6, 1.0f);
    // The back row mirrors the front one: it starts 0.01 s behind the torso instead of before it,
    // and its last argument is -1 instead of 1.
    f.tatters(Hips, -w, w, hem, f.torsoBackZ(hem) - 0.01f * s, 0.18f * s, uniform * 0.9f, 6, -1.0f);
    // Torn sleeve ends above the bare forearm.
    const glm::vec3 elbow = f.at(LowerArmR);
    // Hung on the upper arm, so the rags stay with the sleeve when the elbow bends. They start
    // 0.04 s above the elbow and are 0.08 s long, enough to reach past the joint.
    f.tatters(UpperArmR, elbow.x - 0.05f * s, elbow.x + 0.05f * s, elbow.y + 0.04f * s, elbow.z + 0.05f * s, 0.08f * s,
              uniform * 0.85f, 3, 1.0f);
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        // The 1.3 repeats shape.limbs, giving 0.0754 s, so that the boot fits round the thickened
        // leg. Change the two together.
        Cuff(f, Limb(LowerLegL, side), f.at(Limb(FootL, side)), 0.058f * s * 1.3f, 0.2f * s, boots);
        // A shoulder piece carried by the chest but set over the arm joint, hence the z difference
        // between the two. The 1.2 repeats shape.shoulders, which puts it 0.24 s from the middle.
        f.box(Chest, {x * 0.2f * s * 1.2f, f.chestTop() - f.at(Chest).y, f.at(Limb(UpperArmL, side)).z - f.at(Chest).z},
              glm::vec3(0.14f, 0.03f, 0.16f) * s, uniform * 0.8f);
    }
    // Box offsets are relative to their joint while torsoFrontZ is in model space, so the chest's
    // z is taken off. The surface is read at the box's own height, 0.12 s above the chest joint.
    f.box(Chest, {0.03f * s, 0.12f * s, f.torsoFrontZ(f.at(Chest).y + 0.12f * s) - f.at(Chest).z + 0.01f * s},
          glm::vec3(0.02f, 0.05f, 0.01f) * s, Hex(0xa0a0a0));
    return f.finish();
}

// Lean gangster: dark suit worn open over a red shirt, slicked hair, pale purple skin.
MeshData Yaku(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.82f;
    shape.bulk = 0.86f;
    shape.shoulders = 1.08f;
    shape.hips = 0.9f;
    shape.limbs = 0.85f;
    shape.hunch = 0.06f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0xb49ccc), suit = Hex(0x22232e), shirt = Hex(0xc0201e), shoes = Hex(0x111114),
              hair = Hex(0x0e0e12);
    Figure::Outfit o{skin, suit, suit, suit, suit, suit, suit, suit, shoes};
    o.eyes = Hex(0xe8e0a0);
    f.body(o);
    SlickedHair(f, hair);
    // Shirt open to the chest: red between the lapels, bare skin at the throat.
    OpenCollar(f, shirt, suit * 0.7f, 0.28f * s);
    // Bare skin as a wedge, 0.01 s wide at the bottom and 0.07 s at the top. It starts 0.1 s below
    // the chest top and is 0.095 s high, so it stops just short of the collar line. The last
    // argument shifts its top by the difference in the torso's front between the two heights,
    // which makes it lean with the chest instead of sinking in.
    f.taper(Chest, {0, f.chestTop() - f.at(Chest).y - 0.1f * s, f.torsoFrontZ(f.chestTop() - 0.1f * s) - f.at(Chest).z + 0.006f * s},
            {0.01f * s, 0.006f * s}, {0.07f * s, 0.006f * s}, 0.095f * s, skin, {0, 0, 0},
            {0, f.torsoFrontZ(f.chestTop()) - f.torsoFrontZ(f.chestTop() - 0.1f * s)});
    // Set 0.01 s off the torso against the skin wedge's 0.006 s, so that the gold shows in front
    // of it.
    f.box(Chest, {0, f.chestTop() - f.at(Chest).y - 0.075f * s, f.torsoFrontZ(f.chestTop() - 0.075f * s) - f.at(Chest).z + 0.01f * s},
          glm::vec3(0.07f, 0.012f, 0.01f) * s, Hex(0xe0b030), {0, 0, 0});
    // Carries the shirt on down to the belt from 0.3 s below the chest top, just past the 0.28 s
    // given to OpenCollar; keep the two depths in step.
    FrontStrip(f, 0, f.chestTop() - 0.3f * s, f.at(Spine).y - 0.06f * s, 0.03f * s, shirt, 0.005f * s);
    Band(f, Hips, f.at(Spine).y - 0.07f * s, 0.03f * s, 0.01f * s, Hex(0x0a0a0a));
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        Cuff(f, Limb(LowerArmL, side), f.at(Limb(HandL, side)), 0.03f * s, 0.025f * s, Hex(0xe8e8e8));
        Patch(f, x * 0.1f * s, f.at(Spine).y - 0.02f * s, 0.06f * s, 0.012f * s, true, suit * 0.6f);
    }
    // Jacket tails hang a little below the belt.
    const float hem = f.at(Spine).y - 0.06f * s;
    // The hem is 0.06 s below the spine joint and the piece another 0.06 s lower, so it is placed
    // 0.12 s below that joint. Its width follows the torso at the hem.
    f.box(Hips, {0, hem - f.at(Hips).y - 0.06f * s, f.torsoBackZ(hem) - f.at(Hips).z - 0.005f * s},
          {f.torsoWidth(hem) + 0.01f * s, 0.14f * s, 0.015f * s}, suit * 1.1f);
    return f.finish();
}

// Slim girl in a torn pale dress with long dark hair.
MeshData ZombieGirl(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.65f;
    shape.bulk = 0.8f;
    shape.shoulders = 0.86f;
    shape.hips = 1.05f;
    shape.limbs = 0.78f;
    shape.hunch = 0.08f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0xb0c2d6), dress = Hex(0xd8d0bc), hair = Hex(0x17121a), stain = Hex(0x6a3a30);
    Figure::Outfit o{skin, dress, dress, dress, skin, skin, skin, skin, skin * 0.8f};
    o.eyes = Hex(0xe8f4ff);
    f.body(o);
    LongHair(f, hair);
    // A flared skirt from the waist to the knees, ragged at the hem.
    const float waist = f.at(Spine).y;
    // The skirt ends 0.06 s above the knee joint.
    const float knee = f.at(LowerLegL).y + 0.06f * s;
    const glm::vec3 hips = f.at(Hips);
    // The hunch can carry the torso off z = 0, so the skirt is centred between the front and back
    // of the waist.
    const float centreZ = 0.5f * (f.torsoFrontZ(waist) + f.torsoBackZ(waist));
    // The taper rises from the knee: the wide 0.44 by 0.36 s end is the hem, and the top is the
    // waist plus 0.015 s so that it closes over the body.
    f.taper(Hips, {0, knee - hips.y, centreZ - hips.z}, glm::vec2(0.44f, 0.36f) * s,
            {f.torsoWidth(waist) + 0.015f * s, f.torsoFrontZ(waist) - f.torsoBackZ(waist) + 0.015f * s}, waist - knee, dress);
    // The rags sit at 0.18 s, half the hem's depth of 0.36 s, and begin 0.01 s above the hem so
    // that no gap opens between them and the skirt.
    f.tatters(Hips, -0.2f * s, 0.2f * s, knee + 0.01f * s, centreZ + 0.18f * s, 0.14f * s, dress * 0.95f, 6, 1.0f);
    f.tatters(Hips, -0.2f * s, 0.2f * s, knee + 0.01f * s, centreZ - 0.18f * s, 0.12f * s, dress * 0.95f, 6, -1.0f);
    for (float x : {-1.0f, 1.0f}) {
        // Shoulder straps: as deep as the top of the chest plus 0.01 s, so that they reach over
        // from front to back.
        f.box(Chest, {x * 0.08f * s, f.chestTop() - f.at(Chest).y + 0.005f * s, 0},
              glm::vec3(0.03f, 0.012f, f.chestTopSize().y + 0.01f * s), dress * 0.9f);
    }
    Patch(f, 0.05f * s, f.at(Chest).y + 0.05f * s, 0.08f * s, 0.1f * s, true, stain);
    Patch(f, -0.06f * s, waist - 0.02f * s, 0.07f * s, 0.06f * s, true, stain * 1.2f);
    Patch(f, -0.02f * s, f.at(Chest).y + 0.1f * s, 0.1f * s, 0.06f * s, false, stain * 1.1f);
    return f.finish();
}

// Older heavy man: grey hair, moustache, brown suit stretched over a belly.
MeshData PersonBoss(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.78f;
    shape.bulk = 1.22f;
    shape.shoulders = 1.02f;
    shape.hips = 1.1f;
    // The belly pushes the torso's front out, which is why the pieces below ask for that surface
    // and do not use a fixed z.
    shape.belly = 0.09f;
    shape.limbs = 1.12f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0xe2b090), suit = Hex(0x6b4a2e), shoes = Hex(0x2e1e12), hair = Hex(0xb4b4b0);
    Figure::Outfit o{skin, suit, suit, suit, suit, suit, suit, suit, shoes};
    f.body(o);
    BaldingHair(f, hair);
    OpenCollar(f, Hex(0xf0f0e8), suit * 0.75f, 0.24f * s);
    FrontStrip(f, 0, f.chestTop() - 0.01f * s, f.at(Spine).y - 0.02f * s, 0.035f * s, Hex(0x8a1a1e), 0.012f * s);
    // Two buttons beside the tie. The tie's 0.035 s width reaches 0.0175 s from the middle and a
    // button begins at 0.0275 s, which leaves 0.01 s of suit between them.
    for (float y : {0.0f, 0.08f})
        Patch(f, 0.035f * s, f.at(Spine).y + y * s, 0.015f * s, 0.015f * s, true, Hex(0xd8c080));
    Band(f, Hips, f.at(Spine).y - 0.05f * s, 0.035f * s, 0.01f * s, Hex(0x201410));
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        // The 1.12 repeats shape.limbs, so that the cuff clears the thicker forearm; change both
        // together.
        Cuff(f, Limb(LowerArmL, side), f.at(Limb(HandL, side)), 0.036f * s * 1.12f, 0.025f * s, Hex(0xf0f0e8));
        Patch(f, x * 0.12f * s, f.at(Spine).y - 0.04f * s, 0.07f * s, 0.012f * s, true, suit * 0.6f);
    }
    return f.finish();
}

// Woman in a red top and jeans with a blond ponytail.
MeshData PersonClaire(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.7f;
    shape.bulk = 0.86f;
    shape.shoulders = 0.9f;
    shape.hips = 1.06f;
    shape.limbs = 0.84f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0xf0c6a4), top = Hex(0xd6302a), jeans = Hex(0x3b5d8f), shoes = Hex(0xe8e8e4),
              hair = Hex(0xe8c45a);
    Figure::Outfit o{skin, jeans, top, top, top, skin, jeans, jeans, shoes};
    // Short sleeves need both this fraction and skin as the outfit's sixth colour, where the
    // long-sleeved figures repeat the garment.
    o.sleeve = 0.4f;
    f.body(o);
    Ponytail(f, hair);
    Band(f, Hips, f.at(Spine).y - 0.03f * s, 0.03f * s, 0.008f * s, Hex(0x5a3a22));
    // The neckline is a skin wedge 0.07 s high that ends exactly at the chest top, widening from
    // 0.02 s to 0.1 s. As on Yaku, its top is shifted to follow the slope of the chest.
    f.taper(Chest, {0, f.chestTop() - f.at(Chest).y - 0.07f * s, f.torsoFrontZ(f.chestTop() - 0.07f * s) - f.at(Chest).z + 0.002f * s},
            {0.02f * s, 0.005f * s}, {0.1f * s, 0.005f * s}, 0.07f * s, skin, {0, 0, 0},
            {0, f.torsoFrontZ(f.chestTop()) - f.torsoFrontZ(f.chestTop() - 0.07f * s)});
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        // Earrings are placed and sized in head units, not s, so they go by the head and not by
        // the body.
        f.box(Head, {x * 0.1f * f.headUnit(), 0.04f * f.headUnit(), 0.0f}, glm::vec3(0.012f, 0.025f, 0.012f) * f.headUnit(),
              Hex(0xe0c040));
        Cuff(f, Limb(LowerLegL, side), f.at(Limb(FootL, side)), 0.038f * s, 0.03f * s, jeans * 0.8f);
    }
    return f.finish();
}

// Young man in a yellow hoodie and a cap worn forward.
MeshData PersonAj(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.8f;
    shape.bulk = 0.98f;
    shape.limbs = 0.95f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0x8d5a3b), hoodie = Hex(0xf2c12e), jeans = Hex(0x4d5360), shoes = Hex(0xd8d8d8),
              cap = Hex(0x243a78), hair = Hex(0x161010);
    Figure::Outfit o{skin, jeans, hoodie, hoodie, hoodie, hoodie, jeans, jeans, shoes};
    f.body(o);
    Cap(f, cap, hair);
    Hood(f, hoodie);
    Band(f, Hips, f.at(Spine).y - 0.05f * s, 0.07f * s, 0.02f * s, hoodie * 0.9f);
    // Front pocket and drawstrings.
    f.taper(Spine, {0, -0.06f * s, f.torsoFrontZ(f.at(Spine).y - 0.06f * s) - f.at(Spine).z + 0.004f * s},
            {0.2f * s, 0.008f * s}, {0.15f * s, 0.008f * s}, 0.13f * s, hoodie * 0.85f, {0, 0, 0},
            {0, f.torsoFrontZ(f.at(Spine).y + 0.07f * s) - f.torsoFrontZ(f.at(Spine).y - 0.06f * s)});
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        // The drawstrings hang 0.16 s from the chest top, 0.035 s either side of the middle.
        FrontStrip(f, x * 0.035f * s, f.chestTop(), f.chestTop() - 0.16f * s, 0.012f * s, Hex(0xf4f4f0), 0.008f * s);
        Cuff(f, Limb(LowerArmL, side), f.at(Limb(HandL, side)), 0.036f * s, 0.035f * s, hoodie * 0.85f);
        // Raised 0.06 s above the foot joint, so that a band of sock shows over the shoe.
        Cuff(f, Limb(LowerLegL, side), f.at(Limb(FootL, side)) + glm::vec3(0, 0.06f * s, 0), 0.045f * s, 0.03f * s,
             Hex(0xe03030));
    }
    return f.finish();
}

// A boy: big head for his size, green shirt, khaki shorts, messy red hair.
MeshData PersonJasper(std::uint32_t seed) {
    BodyShape shape;
    shape.height = 1.4f;
    // The head is enlarged apart from the height, which is what makes him read as a child and not
    // as a small adult.
    shape.headScale = 1.22f;
    shape.bulk = 0.84f;
    shape.shoulders = 0.9f;
    shape.limbs = 0.86f;
    Figure f(shape, seed);
    const float s = f.scale();
    const Rgb skin = Hex(0xf0c8a0), shirt = Hex(0x3c9a40), shorts = Hex(0xb89a60), shoes = Hex(0x3060c0),
              hair = Hex(0xa0502a);
    Figure::Outfit o{skin, shorts, shirt, shirt, shirt, skin, shorts, skin, shoes};
    o.sleeve = 0.5f;
    // Shorts: the seventh colour is cloth, the eighth skin, and this fraction says how far the
    // cloth reaches.
    o.legCover = 0.55f;
    f.body(o);
    MessyHair(f, hair);
    Band(f, Hips, f.at(Spine).y - 0.04f * s, 0.06f * s, 0.014f * s, shirt * 0.92f);
    Patch(f, 0, f.at(Chest).y + 0.05f * s, 0.12f * s, 0.1f * s, true, Hex(0xf0e060));
    Patch(f, 0, f.at(Chest).y + 0.05f * s, 0.05f * s, 0.05f * s, true, Hex(0xd04020));
    for (float x : {-1.0f, 1.0f}) {
        const Side side = x < 0 ? Side::Left : Side::Right;
        Cuff(f, Limb(LowerLegL, side), f.at(Limb(FootL, side)), 0.042f * s, 0.1f * s, Hex(0xf4f4f4));
    }
    return f.finish();
}

}  // namespace

std::vector<MeshRecipe> FigureRecipes() {
    // Each name is also the file name that CheckMeshes looks for. The true flag makes it demand
    // the humanoid skeleton, a vertex on each joint and at least 600 triangles; the last field
    // caps them at 1500.
    return {
        {"player", true, Player, kFigureMaxTriangles},
        {"war_zombie", true, WarZombie, kFigureMaxTriangles},
        {"yaku", true, Yaku, kFigureMaxTriangles},
        {"zombie_girl", true, ZombieGirl, kFigureMaxTriangles},
        {"person_boss", true, PersonBoss, kFigureMaxTriangles},
        {"person_claire", true, PersonClaire, kFigureMaxTriangles},
        {"person_aj", true, PersonAj, kFigureMaxTriangles},
        {"person_jasper", true, PersonJasper, kFigureMaxTriangles},
    };
}

}  // namespace tv::meshgen
