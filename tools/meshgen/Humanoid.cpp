/*
 * Turns a handful of body proportions into a low-poly figure made of rigid parts, each bound to
 * one joint of a fixed skeleton. The constructor does the layout: it fixes the scale, places the
 * joints and derives three stacked torso blocks from them, and the later methods only read that
 * result. body() draws the standard parts from an Outfit, while the attach helpers and torso
 * queries let a caller add details that line up with the body. The parts all go into one mesh
 * builder, whose current joint is set before the parts it owns, and finish() hands over the
 * geometry with the joint positions.
 */
#include "Humanoid.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tv::meshgen {

// Entries must stand in the order of the Joint enum, because finish() pairs kJoints[i] with
// joints_[i]. A joint added to the enum but not here still compiles and leaves an entry with a
// null name and parent 0.
const std::array<JointInfo, JointCount> kJoints = {{
    {"Hips", -1},         {"Spine", Hips},           {"Chest", Spine},          {"Neck", Chest},
    {"Head", Neck},       {"UpperArm.L", Chest},     {"LowerArm.L", UpperArmL}, {"Hand.L", LowerArmL},
    {"UpperArm.R", Chest}, {"LowerArm.R", UpperArmR}, {"Hand.R", LowerArmR},    {"UpperLeg.L", Hips},
    {"LowerLeg.L", UpperLegL}, {"Foot.L", LowerLegL}, {"UpperLeg.R", Hips},      {"LowerLeg.R", UpperLegR},
    {"Foot.R", LowerLegR},
}};

namespace {
// Heads and limbs a size up from life, so figures still read on a phone screen.
constexpr float kHeadStyle = 1.1f;
constexpr float kLimbStyle = 1.2f;

// Widths and depths of the torso at full size; the rest of the body is laid out from these.
struct Torso {
    float pelvisW, waistW, chestW, topW;
    float pelvisD, waistD, chestD, topD;
};

// The blends soften some factors: at bulk 1.4 and hips 1 the pelvis widens by 0.5 + 0.5 * 1.4 =
// 1.2, while its depth grows by the full 1.4. Belly is an added length, so it scales with s but
// not with bulk.
Torso TorsoOf(const BodyShape& b, float s) {
    Torso t;
    t.pelvisW = 0.30f * s * b.hips * (0.5f + 0.5f * b.bulk);
    t.waistW = 0.28f * s * b.bulk * (0.7f + 0.3f * b.hips);
    t.chestW = 0.32f * s * b.bulk * (0.6f + 0.4f * b.shoulders);
    t.topW = 0.37f * s * b.bulk * b.shoulders;
    t.pelvisD = 0.19f * s * b.bulk;
    t.waistD = 0.18f * s * b.bulk + b.belly * s;
    t.chestD = 0.21f * s * b.bulk + 0.5f * b.belly * s;
    t.topD = 0.18f * s * b.bulk;
    return t;
}
}  // namespace

// The scale is solved so that the head joint at 1.57 * s_ plus a head of 0.235 * hs_ comes to the
// requested height when there is no hunch. For height 1.8 and head scale 1, s_ is 1.8 / 1.8285,
// about 0.984, and hs_ about 1.083. hs_ is computed from s_, so s_ must stay declared first in the
// class.
Figure::Figure(const BodyShape& shape, std::uint32_t seed)
    : shape_(shape),
      s_(shape.height / (1.57f + 0.235f * kHeadStyle * shape.headScale)),
      hs_(s_ * kHeadStyle * shape.headScale),
      mesh_(seed),
      random_(seed ^ 0x5bd1e995u) {
    const float s = s_;
    const float h = shape.hunch;
    const Torso t = TorsoOf(shape, s);
    // Half the shoulder width plus most of the arm's radius, so the arm slightly overlaps the
    // chest: 0.185 s + 0.054 s = 0.239 s at default proportions.
    const float armX = t.topW * 0.5f + 0.045f * s * shape.limbs * kLimbStyle;
    const float legX = t.pelvisW * 0.3f;
    const float shoulderY = (1.45f - 0.30f * h) * s;
    const float shoulderZ = 0.75f * h * s;
    const float upper = 0.29f * s * shape.armLength;
    const float lower = 0.26f * s * shape.armLength;
    // Takes a position on the right (+x) side and mirrors it for the left. The + 3 relies on the
    // enum listing a limb's three left joints directly before its three right ones: UpperArmL is
    // 5, UpperArmR is 8.
    auto both = [&](Joint left, glm::vec3 p) {
        joints_[left] = glm::vec3(-p.x, p.y, p.z);
        joints_[left + 3] = p;
    };
    // Positions are in model space, not relative to the parent joint. Hunch leaves hips and legs
    // alone and moves the rest forward and down, more so towards the head: h = 0.1 puts the head
    // 0.1 s forward and 0.04 s lower.
    joints_[Hips] = {0, 0.95f * s, 0};
    joints_[Spine] = {0, (1.08f - 0.05f * h) * s, 0.15f * h * s};
    joints_[Chest] = {0, (1.25f - 0.15f * h) * s, 0.45f * h * s};
    joints_[Neck] = {0, (1.50f - 0.35f * h) * s, 0.9f * h * s};
    joints_[Head] = {0, (1.57f - 0.40f * h) * s, 1.0f * h * s};
    both(UpperArmL, {armX, shoulderY, shoulderZ});
    both(LowerArmL, {armX + 0.015f * s, shoulderY - upper, shoulderZ + 0.01f * s});
    both(HandL, {armX + 0.03f * s, shoulderY - upper - lower, shoulderZ + 0.02f * s});
    both(UpperLegL, {legX, 0.90f * s, 0});
    both(LowerLegL, {legX, 0.50f * s, 0.005f * s});
    both(FootL, {legX, 0.085f * s, 0});

    // Pelvis up to the spine joint, then the waist, then the chest, each leaning towards the next;
    // a belly pushes the front of the waist out.
    const float crotch = joints_[UpperLegL].y - 0.08f * s;
    const float belly = shape.belly * s;
    torso_[0] = {crotch, joints_[Spine].y, joints_[Hips].z, joints_[Spine].z + 0.3f * belly,
                 {t.pelvisW, t.pelvisD}, {t.waistW * 1.02f, t.pelvisD + 0.6f * belly}};
    // At the bottom of the waist the centre moves forward by 0.3 of the belly and the depth grows
    // by all of it, so the front moves out by 0.8 and the back by only 0.2. Each block starts at
    // the height and z where the previous one ends, which keeps the centre line unbroken.
    torso_[1] = {joints_[Spine].y, joints_[Chest].y, joints_[Spine].z + 0.3f * belly, joints_[Chest].z + 0.25f * belly,
                 {t.waistW, t.waistD}, {t.chestW, t.chestD}};
    // chestTop() reads the UpperArmL joint, so the arms must be placed before this.
    torso_[2] = {joints_[Chest].y, chestTop(), joints_[Chest].z + 0.25f * belly, joints_[UpperArmL].z,
                 {t.chestW, t.chestD}, {t.topW, t.topD}};
}

glm::vec2 Figure::chestTopSize() const {
    const Torso t = TorsoOf(shape_, s_);
    return {t.topW, t.topD};
}

// Picks the last block whose bottom is at or below y, which depends on torso_ running from bottom
// to top. Heights beyond the torso are clamped to k = 0 in the pelvis or k = 1 in the chest.
// Without hunch, y = 1.165 s falls in the waist block (1.08 s to 1.25 s) at k = 0.5.
Figure::Block Figure::slice(float y, float& k) const {
    const Block* b = &torso_[0];
    for (const Block& candidate : torso_)
        if (y >= candidate.y0) b = &candidate;
    k = glm::clamp((y - b->y0) / (b->y1 - b->y0), 0.0f, 1.0f);
    return *b;
}

// Uses the same boundaries as slice(), so a detail placed with torsoFrontZ(y) can be bound to the
// block it lies on.
Joint Figure::torsoJoint(float y) const {
    if (y >= torso_[2].y0) return Chest;
    if (y >= torso_[1].y0) return Spine;
    return Hips;
}

float Figure::torsoFrontZ(float y) const {
    float k;
    const Block b = slice(y, k);
    return glm::mix(b.z0, b.z1, k) + 0.5f * glm::mix(b.size0.y, b.size1.y, k);
}

float Figure::torsoBackZ(float y) const {
    float k;
    const Block b = slice(y, k);
    return glm::mix(b.z0, b.z1, k) - 0.5f * glm::mix(b.size0.y, b.size1.y, k);
}

float Figure::torsoWidth(float y) const {
    float k;
    const Block b = slice(y, k);
    return glm::mix(b.size0.x, b.size1.x, k);
}

// The rotation turns the box about its own centre; it does not swing the offset around the joint.
void Figure::box(Joint j, glm::vec3 offset, glm::vec3 size, Rgb color, glm::vec3 rotation) {
    mesh_.setJoint(j);
    mesh_.box(Place(joints_[j] + offset, rotation), size, color);
}

void Figure::taper(Joint j, glm::vec3 offset, glm::vec2 bottom, glm::vec2 top, float height, Rgb color,
                   glm::vec3 rotation, glm::vec2 shift) {
    mesh_.setJoint(j);
    mesh_.taperedBox(Place(joints_[j] + offset, rotation), bottom, top, height, color, shift);
}

void Figure::prism(Joint j, glm::vec3 offset, int sides, float r0, float r1, float height, Rgb color,
                   glm::vec3 rotation) {
    mesh_.setJoint(j);
    mesh_.prism(Place(joints_[j] + offset, rotation), sides, r0, r1, height, color);
}

// Unlike in box, taper and prism, both ends are model-space positions, and the joint only decides
// what the part moves with.
void Figure::segment(Joint j, glm::vec3 from, glm::vec3 to, int sides, float r0, float r1, Rgb color) {
    mesh_.setJoint(j);
    mesh_.segment(from, to, sides, r0, r1, color);
}

// Positions are in model space here too. The span is cut into equal cells with one flap in each:
// count 4 from -0.2 to 0.2 gives centres at -0.15, -0.05, 0.05 and 0.15. A positive facing swings
// the lower edges towards -z, a negative one towards +z.
void Figure::tatters(Joint j, float x0, float x1, float y, float z, float length, Rgb color, int count,
                     float facing) {
    const float width = (x1 - x0) / float(count);
    for (int i = 0; i < count; ++i) {
        const float x = x0 + (float(i) + 0.5f) * width;
        const float l = length * random_.uniform(0.45f, 1.0f);
        const float tilt = random_.uniform(-12.0f, 12.0f);
        mesh_.setJoint(j);
        mesh_.box(Place({x, y - l * 0.5f, z}, {facing * random_.uniform(2.0f, 10.0f), 0, tilt}),
                  {width * 0.85f, l, 0.012f * s_}, color * random_.uniform(0.85f, 1.05f));
    }
}

void Figure::body(const Outfit& o) {
    torso(o);
    head(o);
    arm(Side::Left, o);
    arm(Side::Right, o);
    leg(Side::Left, o);
    leg(Side::Right, o);
}

void Figure::torso(const Outfit& o) {
    const float s = s_;
    const Joint owners[3] = {Hips, Spine, Chest};
    const Rgb colors[3] = {o.pelvis, o.belly, o.chest};
    // The shift leans each block's top by its z difference, so it meets the bottom of the next
    // block.
    for (int i = 0; i < 3; ++i) {
        const Block& b = torso_[i];
        mesh_.setJoint(owners[i]);
        mesh_.taperedBox(Place({0, b.y0, b.z0}), b.size0, b.size1, b.y1 - b.y0, colors[i], {0, b.z1 - b.z0});
    }
    // Neck, a little forward of the spine line.
    mesh_.setJoint(Neck);
    mesh_.segment(joints_[Neck] - glm::vec3(0, 0.03f * s, 0.01f * s), joints_[Head] + glm::vec3(0, 0.03f * hs_, 0), 6,
                  0.052f * s * shape_.limbs, 0.046f * s, o.skin);
}

void Figure::head(const Outfit& o) {
    const float u = hs_;
    // This point is at the height of the head joint, near the base of the skull. The jaw block
    // runs from -0.02 u to 0.10 u above it and the upper block from there to 0.215 u, which
    // matches headTop().
    const glm::vec3 c = headCentre();
    mesh_.setJoint(Head);
    // Jaw narrower than the skull, so the head does not read as a plain cube.
    mesh_.taperedBox(Place(c + glm::vec3(0, -0.02f * u, 0.005f * u)), {0.14f * u, 0.16f * u}, {0.19f * u, 0.215f * u},
                     0.12f * u, o.skin, {0, -0.005f * u});
    mesh_.taperedBox(Place(c + glm::vec3(0, 0.10f * u, 0)), {0.19f * u, 0.215f * u}, {0.16f * u, 0.18f * u}, 0.115f * u,
                     o.skin, {0, -0.01f * u});
    const float front = headFrontZ();
    const Rgb brow = o.skin * 0.45f;
    for (float x : {-1.0f, 1.0f}) {
        mesh_.box(Place({c.x + x * 0.045f * u, c.y + 0.11f * u, front + 0.002f * u}), glm::vec3(0.036f, 0.024f, 0.012f) * u,
                  o.eyes);
        mesh_.box(Place({c.x + x * 0.047f * u, c.y + 0.137f * u, front + 0.003f * u}, {0, 0, x * -8.0f}),
                  glm::vec3(0.05f, 0.013f, 0.014f) * u, brow);
        mesh_.box(Place({c.x + x * 0.098f * u, c.y + 0.09f * u, c.z - 0.005f * u}), glm::vec3(0.022f, 0.055f, 0.04f) * u,
                  o.skin * 0.93f);
    }
    mesh_.taperedBox(Place({c.x, c.y + 0.055f * u, front - 0.01f * u}), {0.032f * u, 0.04f * u}, {0.018f * u, 0.012f * u},
                     0.05f * u, o.skin * 0.97f, {0, -0.012f * u});
    mesh_.box(Place({c.x, c.y + 0.028f * u, front - 0.005f * u}), glm::vec3(0.06f, 0.012f, 0.012f) * u,
              o.skin * glm::vec3(0.6f, 0.4f, 0.4f));
}

void Figure::arm(Side side, const Outfit& o) {
    const float s = s_ * shape_.limbs * kLimbStyle;
    const Joint upper = Limb(UpperArmL, side), lower = Limb(LowerArmL, side), hand = Limb(HandL, side);
    const glm::vec3 shoulder = joints_[upper], elbow = joints_[lower], wrist = joints_[hand];
    const float x = Sign(side);
    mesh_.setJoint(upper);
    mesh_.box(Place(shoulder + glm::vec3(-x * 0.01f * s, 0.01f * s_, 0)), glm::vec3(0.11f, 0.1f, 0.12f) * s, o.upperArm);
    const glm::vec3 sleeveEnd = glm::mix(shoulder, elbow, o.sleeve);
    mesh_.segment(shoulder, sleeveEnd + glm::vec3(0, 0.005f, 0) * s, 8, 0.052f * s, 0.046f * s, o.upperArm);
    // The skin piece is thinner than the sleeve and starts slightly above its end, so no gap shows
    // at the cuff.
    if (o.sleeve < 1.0f) mesh_.segment(sleeveEnd + glm::vec3(0, 0.01f, 0) * s, elbow, 6, 0.04f * s, 0.037f * s, o.skin);
    mesh_.setJoint(lower);
    const Rgb forearm = side == Side::Right && o.bareRightForearm ? o.skin : o.lowerArm;
    // Starts above the elbow to overlap the upper arm, since rigid parts would otherwise open a
    // gap when the joint bends.
    mesh_.segment(elbow + glm::vec3(0, 0.02f * s, 0), wrist, 8, 0.042f * s, 0.032f * s, forearm);
    mesh_.setJoint(hand);
    // Palm hangs from the wrist with the thumb forward.
    mesh_.taperedBox(Place(wrist + glm::vec3(0, -0.14f * s_, 0)), {0.035f * s, 0.075f * s}, {0.045f * s, 0.085f * s},
                     0.155f * s_, o.skin);
    mesh_.box(Place(wrist + glm::vec3(-x * 0.005f * s, -0.06f * s, 0.05f * s), {-15.0f, 0, 0}),
              glm::vec3(0.025f, 0.07f, 0.025f) * s, o.skin * 0.95f);
}

// At default proportions the thigh radius is 0.08 * 1.1 = 0.088 s, just under the 0.09 s between
// hip joint and body centre.
void Figure::leg(Side side, const Outfit& o) {
    // Legs get less of the style boost than arms: thicker thighs would merge into one block.
    const float s = s_ * shape_.limbs * (0.5f + 0.5f * kLimbStyle);
    const Joint upper = Limb(UpperLegL, side), lower = Limb(LowerLegL, side), foot = Limb(FootL, side);
    const glm::vec3 hip = joints_[upper], knee = joints_[lower], ankle = joints_[foot];
    mesh_.setJoint(upper);
    const glm::vec3 top = hip + glm::vec3(0, 0.05f * s_, 0);
    const glm::vec3 coverEnd = glm::mix(top, knee, o.legCover);
    mesh_.segment(top, coverEnd, 8, 0.08f * s, 0.062f * s, o.upperLeg);
    if (o.legCover < 1.0f) mesh_.segment(coverEnd, knee, 8, 0.055f * s, 0.05f * s, o.skin);
    mesh_.setJoint(lower);
    mesh_.segment(knee + glm::vec3(0, 0.03f * s_, 0), ankle + glm::vec3(0, 0.01f * s_, 0), 8, 0.056f * s,
                  0.04f * s, o.lowerLeg);
    mesh_.setJoint(foot);
    // Feet grow with the square root of limb thickness: limbs at 1.44 make the shoe 1.2 times as
    // large.
    const float shoe = std::sqrt(shape_.limbs) * s_ * 1.1f;
    mesh_.taperedBox(Place({ankle.x, 0.018f * s_, ankle.z + 0.06f * shoe}), {0.1f * shoe, 0.26f * shoe},
                     {0.09f * shoe, 0.17f * shoe}, 0.095f * s_, o.shoe, {0, -0.03f * shoe});
    // The sole spans y = 0 to 0.022 s_ regardless of ankle height, and the shoe starts at 0.018 s_
    // so that the two overlap.
    mesh_.box(Place({ankle.x, 0.011f * s_, ankle.z + 0.06f * shoe}), glm::vec3(0.108f * shoe, 0.022f * s_, 0.275f * shoe),
              o.shoe * 0.55f);
}

// Joints go out in enum order, so the joint stored with a part indexes this list. The builder
// gives its geometry away here, so calling again without adding parts returns the joints with an
// empty mesh.
MeshData Figure::finish() {
    std::vector<MeshJoint> joints;
    for (int i = 0; i < JointCount; ++i) joints.push_back({kJoints[i].name, kJoints[i].parent, joints_[i]});
    return mesh_.finish(std::move(joints));
}

}  // namespace tv::meshgen
