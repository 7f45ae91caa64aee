#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "MeshBuilder.h"

namespace tv::meshgen {

// The skeleton every figure shares; the order keeps each parent before its children.
enum Joint : std::uint8_t {
    Hips, Spine, Chest, Neck, Head,
    UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR,
    UpperLegL, LowerLegL, FootL, UpperLegR, LowerLegR, FootR,
    JointCount
};

struct JointInfo {
    const char* name;
    int parent;
};
extern const std::array<JointInfo, JointCount> kJoints;

// The figure's left is -x; Side gives that sign so one function builds both halves.
enum class Side { Left = -1, Right = 1 };
inline float Sign(Side s) { return float(int(s)); }
inline Joint Limb(Joint left, Side s) { return s == Side::Left ? left : Joint(left + 3); }

// Proportions in multiples of a 1.8 m adult, so one figure differs from another in a few numbers.
struct BodyShape {
    float height = 1.8f;     // top of the head
    float headScale = 1.0f;  // children have bigger heads for their size
    float bulk = 1.0f;       // torso width and depth
    float shoulders = 1.0f;
    float hips = 1.0f;
    float belly = 0.0f;      // extra depth in front of the waist, metres at full size
    float limbs = 1.0f;      // thickness of arms and legs
    float armLength = 1.0f;
    float hunch = 0.0f;      // how far chest and head lean forward, metres at full size
};

// Builds one articulated figure: a body of rigid parts, one joint each, plus the details that
// set the figures apart (added by the caller with the attach helpers). The rest pose stands
// straight with the arms hanging at the sides; a hunch leans chest, shoulders and head forward.
class Figure {
public:
    Figure(const BodyShape& shape, std::uint32_t seed);

    const BodyShape& shape() const { return shape_; }
    float scale() const { return s_; }       // body scale against the 1.8 m adult
    float headUnit() const { return hs_; }   // head scale
    glm::vec3 at(Joint j) const { return joints_[j]; }
    MeshBuilder& mesh() { return mesh_; }

    // Key heights and sizes the details line up with.
    float shoulderY() const { return joints_[UpperArmL].y; }
    float chestTop() const { return shoulderY() + 0.05f * s_; }
    float headHeight() const { return 0.235f * hs_; }
    glm::vec2 chestTopSize() const;  // full width and depth at the shoulders
    float torsoFrontZ(float y) const;  // front surface of the torso at height y
    float torsoBackZ(float y) const;
    float torsoWidth(float y) const;
    Joint torsoJoint(float y) const;  // which torso block owns height y
    // The skull sits on the head joint: its centre, its top and its face.
    glm::vec3 headCentre() const { return joints_[Head] + glm::vec3(0, 0, 0.01f * hs_); }
    float headTop() const { return joints_[Head].y + 0.215f * hs_; }
    float headFrontZ() const { return headCentre().z + 0.1075f * hs_; }

    struct Outfit {
        Rgb skin, pelvis, belly, chest, upperArm, lowerArm, upperLeg, lowerLeg, shoe;
        float sleeve = 1.0f;    // how much of the upper arm the sleeve covers (0..1); bare skin below
        float legCover = 1.0f;  // how much of the upper leg the trousers or shorts cover
        Rgb eyes = Hex(0x1a1a1a);
        bool bareRightForearm = false;  // a sleeve torn off below the elbow
    };
    // Torso, neck, head with a face, arms with hands, legs with shoes.
    void body(const Outfit& outfit);

    // Parts placed relative to a joint's rest position, bound to that joint.
    void box(Joint j, glm::vec3 offset, glm::vec3 size, Rgb color, glm::vec3 rotation = glm::vec3(0.0f));
    void taper(Joint j, glm::vec3 offset, glm::vec2 bottom, glm::vec2 top, float height, Rgb color,
               glm::vec3 rotation = glm::vec3(0.0f), glm::vec2 shift = glm::vec2(0.0f));
    void prism(Joint j, glm::vec3 offset, int sides, float r0, float r1, float height, Rgb color,
               glm::vec3 rotation = glm::vec3(0.0f));
    void segment(Joint j, glm::vec3 from, glm::vec3 to, int sides, float r0, float r1, Rgb color);
    // Ragged cloth: a row of small flaps hanging from y between x0 and x1 at depth z.
    void tatters(Joint j, float x0, float x1, float y, float z, float length, Rgb color, int count, float facing);

    MeshData finish();

private:
    void torso(const Outfit& o);
    void head(const Outfit& o);
    void arm(Side side, const Outfit& o);
    void leg(Side side, const Outfit& o);

    // Pelvis, waist and chest blocks: bottom and top height, centre z, width and depth.
    struct Block {
        float y0, y1, z0, z1;
        glm::vec2 size0, size1;
    };
    Block slice(float y, float& k) const;

    BodyShape shape_;
    float s_;
    float hs_;
    std::array<glm::vec3, JointCount> joints_;
    std::array<Block, 3> torso_;
    MeshBuilder mesh_;
    Random random_;
};

}  // namespace tv::meshgen
