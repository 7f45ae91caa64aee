/*
 * Tests SaveMesh and LoadMesh against a second, separate writer, then inspects the meshes the
 * build generates. Encode writes the format without validating, so its output serves both as the
 * expected bytes for SaveMesh and, after one deliberate change, as broken input for LoadMesh. The
 * MeshFile tests work in a temporary folder of their own. The GeneratedMeshes tests read from
 * TARNVALE_GENERATED_DIR, so the build must have produced the meshes before they run.
 */
#include "platform/mesh/MeshData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Writes a mesh in the layout MeshData.h documents, without any checks, so tests can make
// files that SaveMesh would refuse to write.
std::string Encode(const MeshData& mesh) {
    // The header takes 40 bytes: 4 of magic, three counts of 4 and two bounds vectors of 12. The
    // cut positions and the patched count in LoadRejectsBrokenFiles depend on this.
    std::string out = "TVM1";
    auto u8 = [&](std::uint8_t v) { out.push_back(static_cast<char>(v)); };
    auto u32 = [&](std::uint32_t v) {
        // Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03
        // 02 01.
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto vec3 = [&](glm::vec3 v) {
        // Stores the exact bits of each float, which is why the tests can compare floats with
        // plain equality.
        for (int i = 0; i < 3; ++i) u32(std::bit_cast<std::uint32_t>(v[i]));
    };
    u32(static_cast<std::uint32_t>(mesh.vertices.size()));
    u32(static_cast<std::uint32_t>(mesh.indices.size()));
    u32(static_cast<std::uint32_t>(mesh.joints.size()));
    vec3(mesh.boundsMin);
    vec3(mesh.boundsMax);
    for (const MeshJoint& j : mesh.joints) {
        // The name's length is a single byte, so names given to this function must stay below 256
        // bytes.
        u8(static_cast<std::uint8_t>(j.name.size()));
        out += j.name;
        // The root's parent, -1, is written as four ff bytes.
        u32(static_cast<std::uint32_t>(j.parent));
        vec3(j.restPosition);
    }
    for (const MeshVertex& v : mesh.vertices) {
        vec3(v.position);
        vec3(v.normal);
        for (int c = 0; c < 4; ++c) u8(v.color[c]);
        u8(v.joint);
        // Padding that brings a vertex to 32 bytes: 12 for position, 12 for normal, 4 for colour,
        // 1 for the joint and these 3.
        u8(0), u8(0), u8(0);
    }
    for (std::uint32_t i : mesh.indices) u32(i);
    return out;
}

void FitBounds(MeshData& mesh) {
    // Starts at the first vertex rather than at zero, otherwise the box would always stretch to
    // the origin. A mesh without vertices gets zero for both corners.
    mesh.boundsMin = mesh.boundsMax = mesh.vertices.empty() ? glm::vec3(0.0f) : mesh.vertices[0].position;
    for (const MeshVertex& v : mesh.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
}

// Two triangles on a two-joint chain: every field holds a value that a swapped or dropped byte would change.
MeshData Skinned() {
    MeshData mesh;
    mesh.joints = {{"Root", -1, {0.0f, 0.95f, 0.0f}}, {"Arm.L", 0, {-0.25f, 1.4f, 0.01f}}};
    const glm::vec3 points[6] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1.5f, 2, 0.25f}, {-1, 2.5f, -0.5f}, {-2, 2, 0.125f}};
    // i / 3 puts vertices 0 to 2 on joint 0 and 3 to 5 on joint 1. The error texts expected
    // further down count on this split.
    for (int i = 0; i < 6; ++i)
        mesh.vertices.push_back({points[i], glm::normalize(glm::vec3(0.1f * float(i), 0.5f, -1.0f)),
                                 glm::u8vec4(10 * i, 200 - i, 255, 128 + i), std::uint8_t(i / 3)});
    mesh.indices = {0, 1, 2, 5, 4, 3};
    FitBounds(mesh);
    return mesh;
}

// A mesh without joints. Its vertices must still carry joint 0, as the loader rejects any other
// number when there is no skeleton.
MeshData Static() {
    MeshData mesh;
    mesh.vertices = {{{0, 0, 0}, {0, 0, -1}, {255, 0, 0, 255}, 0},
                     {{0, 1, 0}, {0, 0, -1}, {0, 255, 0, 255}, 0},
                     {{1, 0, 0}, {0, 0, -1}, {0, 0, 255, 255}, 0}};
    mesh.indices = {0, 1, 2};
    FitBounds(mesh);
    return mesh;
}

void ExpectSame(const MeshData& a, const MeshData& b) {
    // Stops before the loop could read past the end of a shorter `b`. It leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << "vertex " << i;
        EXPECT_EQ(a.vertices[i].normal, b.vertices[i].normal) << "vertex " << i;
        EXPECT_EQ(a.vertices[i].color, b.vertices[i].color) << "vertex " << i;
        EXPECT_EQ(a.vertices[i].joint, b.vertices[i].joint) << "vertex " << i;
    }
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.joints.size(), b.joints.size());
    for (std::size_t i = 0; i < a.joints.size(); ++i) {
        EXPECT_EQ(a.joints[i].name, b.joints[i].name);
        EXPECT_EQ(a.joints[i].parent, b.joints[i].parent);
        EXPECT_EQ(a.joints[i].restPosition, b.joints[i].restPosition);
    }
    EXPECT_EQ(a.boundsMin, b.boundsMin);
    EXPECT_EQ(a.boundsMax, b.boundsMax);
}

// Each test gets its own folder, so parallel runs never share files.
class MeshFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tarnvale-mesh-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs `action`, expecting a runtime_error that names `file` and says `what`.
    static void ExpectError(const std::function<void()>& action, const std::string& file, const std::string& what) {
        try {
            action();
            // Reached only when `action` did not throw. An exception that is not a runtime_error
            // is not caught here and fails the test by itself.
            ADD_FAILURE() << "no error; expected one about " << what;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file), std::string::npos) << message;
            EXPECT_NE(message.find(what), std::string::npos) << message;
        }
    }

    fs::path dir_;
};

TEST_F(MeshFile, RoundTripKeepsEveryField) {
    // The empty mesh shows that zero vertices, indices and joints are valid and not mistaken for a
    // truncated file.
    const std::pair<const char*, MeshData> cases[] = {{"skinned", Skinned()}, {"static", Static()}, {"empty", MeshData{}}};
    for (const auto& [name, mesh] : cases) {
        SCOPED_TRACE(name);
        SaveMesh(path(name), mesh);
        ExpectSame(LoadMesh(path(name)), mesh);
    }
}

TEST_F(MeshFile, FileHasTheDocumentedLayout) {
    // The layout is shared with anything else that reads meshes; pin it byte for byte.
    SaveMesh(path("skinned.tvm"), Skinned());
    EXPECT_EQ(Read(path("skinned.tvm")), Encode(Skinned()));
}

TEST_F(MeshFile, LoadRejectsBrokenFiles) {
    const std::string good = Encode(Skinned());
    // Changes one thing in a valid mesh and encodes the result. The counts are taken after the
    // change, so the file stays well formed apart from the fault under test.
    auto with = [](std::function<void(MeshData&)> change) {
        MeshData mesh = Skinned();
        change(mesh);
        return Encode(mesh);
    };
    std::string hugeCount = good;
    // Bytes 4 to 7 hold the vertex count. Lowest byte first, the new value reads 0x7fffffff, over
    // two billion vertices that the file cannot contain.
    hugeCount.replace(4, 4, "\xff\xff\xff\x7f");
    // The cuts follow the layout: 20 falls inside the 40-byte header, and 45 is 40 plus the length
    // byte plus "Root", just before that joint's parent. Index 6 is the first one past the six
    // vertices. Clearing the joints makes vertex 3 the first offender, since 0 to 2 use joint 0. A
    // maximum y of 1 leaves out vertex 3, which sits at y = 2.
    const struct {
        const char* name;
        std::string bytes;
        const char* what;
    } cases[] = {
        {"bad magic", "TVM2" + good.substr(4), "bad magic"},
        {"not a mesh at all", "hello", "bad magic"},
        {"empty", "", "truncated"},
        {"cut inside the header", good.substr(0, 20), "truncated"},
        {"cut inside the joints", good.substr(0, 45), "truncated"},
        {"last byte missing", good.substr(0, good.size() - 1), "truncated"},
        {"count larger than the file", hugeCount, "truncated"},
        {"stray bytes at the end", good + "x", "stray bytes"},
        {"index past the vertices", with([](MeshData& m) { m.indices[4] = 6; }), "index 4 is 6"},
        {"index count not in threes", with([](MeshData& m) { m.indices.pop_back(); }), "multiple of 3"},
        {"vertex on a missing joint", with([](MeshData& m) { m.vertices[2].joint = 2; }), "vertex 2 has joint 2"},
        {"static vertex on a joint", with([](MeshData& m) { m.joints.clear(); }), "vertex 3 has joint 1"},
        {"parent after its child", with([](MeshData& m) { m.joints[1].parent = 1; }), "not an earlier joint"},
        {"two roots", with([](MeshData& m) { m.joints[1].parent = -1; }), "second root"},
        {"vertex outside the bounds", with([](MeshData& m) { m.boundsMax.y = 1.0f; }), "outside the bounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("broken.tvm");
        Write(file, c.bytes);
        ExpectError([&] { LoadMesh(file); }, file, c.what);
    }
}

TEST_F(MeshFile, SaveRefusesWhatLoadWouldReject) {
    MeshData badIndex = Skinned();
    badIndex.indices[0] = 99;
    const std::string file = path("refused.tvm");
    // SaveMesh applies the same index check as LoadMesh and words it the same way.
    ExpectError([&] { SaveMesh(file, badIndex); }, file, "index 0 is 99");
    EXPECT_FALSE(fs::exists(file)) << "a refused mesh must leave no file behind";
}

TEST_F(MeshFile, NamesPathsItCannotOpen) {
    // The folder is never created, so both opening for reading and opening for writing must fail.
    const std::string missing = path("no-such-folder/mesh.tvm");
    ExpectError([&] { LoadMesh(missing); }, missing, "cannot open");
    ExpectError([&] { SaveMesh(missing, Static()); }, missing, "cannot open");
}

// The meshes the build generates, as the game will load them.
std::string GeneratedMesh(const std::string& name) { return std::string(TARNVALE_GENERATED_DIR) + "/meshes/" + name + ".tvm"; }

std::vector<std::string> Manifest() {
    // A missing manifest gives an empty list and no error, so the caller has to check for that.
    std::ifstream in(std::string(TARNVALE_GENERATED_DIR) + "/meshes/manifest.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// The limits apply to the top of the bounding box. That equals the figure's height only because
// the test also requires the lowest point to be at 0.
const struct {
    const char* name;
    float minHeight, maxHeight;
} kFigures[] = {
    {"player", 1.75f, 1.85f},        {"war_zombie", 1.75f, 2.0f},   {"yaku", 1.75f, 1.85f},
    {"zombie_girl", 1.58f, 1.7f},    {"person_boss", 1.72f, 1.85f}, {"person_claire", 1.65f, 1.8f},
    {"person_aj", 1.75f, 1.85f},     {"person_jasper", 1.35f, 1.48f},
};

TEST(GeneratedMeshes, FiguresShareTheHumanoidSkeleton) {
    // Joint name -> parent name; the animation code finds bones by these names.
    const std::map<std::string, std::string> skeleton = {
        {"Hips", ""},
        {"Spine", "Hips"},           {"Chest", "Spine"},            {"Neck", "Chest"},           {"Head", "Neck"},
        {"UpperArm.L", "Chest"},     {"LowerArm.L", "UpperArm.L"},  {"Hand.L", "LowerArm.L"},
        {"UpperArm.R", "Chest"},     {"LowerArm.R", "UpperArm.R"},  {"Hand.R", "LowerArm.R"},
        {"UpperLeg.L", "Hips"},      {"LowerLeg.L", "UpperLeg.L"},  {"Foot.L", "LowerLeg.L"},
        {"UpperLeg.R", "Hips"},      {"LowerLeg.R", "UpperLeg.R"},  {"Foot.R", "LowerLeg.R"},
    };
    for (const auto& figure : kFigures) {
        SCOPED_TRACE(figure.name);
        const MeshData mesh = LoadMesh(GeneratedMesh(figure.name));
        std::map<std::string, std::string> found;
        std::map<std::string, glm::vec3> at;
        for (const MeshJoint& j : mesh.joints) {
            // A root has a negative parent and no name to look up, so it is entered as "",
            // matching the "Hips" entry above.
            found[j.name] = j.parent < 0 ? "" : mesh.joints[j.parent].name;
            at[j.name] = j.restPosition;
        }
        // Needed besides the map comparison: two joints with the same name would fall together in
        // `found` and go unnoticed there.
        EXPECT_EQ(mesh.joints.size(), skeleton.size());
        EXPECT_EQ(found, skeleton);
        // ".L" is the figure's own left, at -x when it faces +z.
        EXPECT_LT(at["Hand.L"].x, 0.0f);
        EXPECT_GT(at["Foot.R"].x, 0.0f);
        // The hips' height as a share of the whole figure: hips at 0.95 on a figure 1.8 tall give
        // about 0.53, inside the limits.
        const float hipsShare = at["Hips"].y / mesh.boundsMax.y;
        EXPECT_GT(hipsShare, 0.45f);
        EXPECT_LT(hipsShare, 0.6f);
        EXPECT_NEAR(mesh.boundsMin.y, 0.0f, 0.01f) << "stands on the ground";
        EXPECT_GE(mesh.boundsMax.y, figure.minHeight);
        EXPECT_LE(mesh.boundsMax.y, figure.maxHeight);
        std::vector<int> moved(mesh.joints.size(), 0);
        // Counts the vertices attached to each joint. Indexing without a range check relies on
        // LoadMesh having refused joints that do not exist.
        for (const MeshVertex& v : mesh.vertices) ++moved[v.joint];
        for (std::size_t j = 0; j < moved.size(); ++j) EXPECT_GT(moved[j], 0) << mesh.joints[j].name << " moves nothing";
    }
}

TEST(GeneratedMeshes, EveryMeshLoadsWoundAsDocumented) {
    const std::vector<std::string> names = Manifest();
    ASSERT_FALSE(names.empty()) << "no manifest in " << TARNVALE_GENERATED_DIR;
    // Ties the table to the manifest, so a figure that is no longer generated is reported by name.
    for (const auto& figure : kFigures)
        EXPECT_NE(std::find(names.begin(), names.end(), figure.name), names.end()) << figure.name;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const MeshData mesh = LoadMesh(GeneratedMesh(name));
        ASSERT_GE(mesh.indices.size(), 3u);
        // Front faces wind counter-clockwise in the left-handed world: the stored normal
        // must be cross(c - a, b - a), or the renderer culls the wrong side.
        int wrong = 0;
        // Reading t + 1 and t + 2 stays in range because LoadMesh rejects index counts that are
        // not a multiple of 3.
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[t]];
            const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
            // For example a = (0,0,0), b = (1,0,0), c = (0,1,0) gives cross((0,1,0), (1,0,0)) =
            // (0,0,-1), so the stored normal has to point to -z.
            const glm::vec3 face = glm::normalize(glm::cross(c.position - a.position, b.position - a.position));
            // 0.99 allows about 8 degrees between the stored normal and the face; a triangle wound
            // the wrong way gives about -1. Wrong ones are counted so that a bad mesh fails once,
            // not once per triangle.
            if (glm::dot(face, a.normal) < 0.99f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace tv
