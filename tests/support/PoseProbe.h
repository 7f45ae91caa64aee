#pragma once
// The generated figures posed by a clip, for tests that check what a clip does to a body.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/PoseClip.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Resources.h"
#include "platform/mesh/MeshData.h"

namespace tvtest {

inline tv::MeshData Figure(const std::string& name) {
    return tv::LoadMesh(tv::Resources::GeneratedDir() + "/meshes/" + name + ".tvm");
}

inline int JointIndex(const tv::MeshData& m, const char* name) {
    for (std::size_t i = 0; i < m.joints.size(); ++i) {
        if (m.joints[i].name == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no joint " << name;
    return 0;
}

// Model-space joint positions of a figure in a clip at normalised time t.
struct Posed {
    const tv::MeshData& mesh;
    std::vector<glm::vec3> at;
    glm::vec3 operator[](const char* joint) const { return at[JointIndex(mesh, joint)]; }
};
inline Posed PoseOf(const tv::MeshData& mesh, const char* clip, float t) {
    tv::Skeleton s(mesh.joints);
    tv::Pose p;
    const tv::PoseClip* c = tv::FindPoseClip(clip);
    EXPECT_NE(c, nullptr) << clip;
    if (c) c->pose(t, s.context(), p);
    Posed out{mesh, {}};
    s.JointPositions(p, out.at);
    return out;
}

/// A clip at a time on a figure, and what must hold of the pose.
struct ClipShape {
    const char* name;
    const char* figure;
    const char* clip;
    float t;
    bool (*holds)(const Posed& p);
    friend void PrintTo(const ClipShape& c, std::ostream* os) { *os << c.name; }
};

/// True when the case's pose has its shape.
inline bool Holds(const ClipShape& c) {
    const tv::MeshData m = Figure(c.figure);
    return c.holds(PoseOf(m, c.clip, c.t));
}

}  // namespace tvtest
