/*
 * Writes a mesh to a compact little-endian binary file and reads it back. Writer builds the whole
 * file in memory and Reader walks over a fully loaded copy, both field by field, so the layout
 * does not depend on struct padding or on the host's byte order. The order of fields in SaveMesh
 * and LoadMesh must stay in step with each other and with the size constants. Saving validates
 * before it touches the disk; loading validates after parsing, once counts and lengths have been
 * checked.
 */
#include "platform/mesh/MeshData.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tv {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'M', '1'};
constexpr std::size_t kHeaderBytes = 4 + 3 * 4 + 6 * 4;
// Two vectors, four colour bytes, then the joint byte with its three padding bytes: 24 + 4 + 4 =
// 32.
constexpr std::size_t kVertexBytes = 6 * 4 + 4 + 4;
// The fixed part of a joint record, 17 bytes without the name, so it serves as a lower bound when
// counts are checked.
constexpr std::size_t kMinJointBytes = 1 + 4 + 3 * 4;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error("mesh file " + path + ": " + what);
}

class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) {
        // Shifting puts the lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Stores the bit pattern, so a value comes back exactly as it was saved.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void vec3(const glm::vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    std::string bytes;
};

// Every read checks the remaining length, so a cut-off file is reported instead of read past.
class Reader {
public:
    // Keeps references, so the path and the bytes must outlive the reader.
    Reader(const std::string& path, const std::string& bytes) : path_(path), bytes_(bytes) {}

    void need(std::size_t count, const char* what) const {
        // Comparing with the bytes left, instead of adding count to the position, cannot overflow.
        // The subtraction cannot wrap either, because the position advances only after a check has
        // passed.
        if (bytes_.size() - pos_ < count) Fail(path_, std::string("truncated in ") + what);
    }
    std::uint8_t u8() {
        need(1, "data");
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint32_t u32() {
        need(4, "data");
        std::uint32_t v = 0;
        // The cast to an unsigned byte comes first; where char is signed, a byte such as 0xFF
        // would otherwise spread ones over the higher bits.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    glm::vec3 vec3() {
        // Separate statements fix the order of the reads, which the arguments of an ordinary call
        // would not.
        float x = f32();
        float y = f32();
        float z = f32();
        return {x, y, z};
    }
    std::string text(std::size_t length) {
        need(length, "joint name");
        std::string s = bytes_.substr(pos_, length);
        pos_ += length;
        return s;
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }

private:
    const std::string& path_;
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The rules a file must meet; shared by saving and loading so both agree.
void Validate(const std::string& path, const MeshData& mesh) {
    if (mesh.indices.size() % 3 != 0) Fail(path, "index count " + std::to_string(mesh.indices.size()) + " is not a multiple of 3");
    // A vertex stores its joint in one byte, which can number 0 to 255.
    if (mesh.joints.size() > 256) Fail(path, "more than 256 joints");
    if (!Finite(mesh.boundsMin) || !Finite(mesh.boundsMax)) Fail(path, "bounds are not finite");
    for (std::size_t i = 0; i < mesh.joints.size(); ++i) {
        const MeshJoint& joint = mesh.joints[i];
        const std::string label = "joint " + std::to_string(i) + " '" + joint.name + "'";
        if (joint.name.empty() || joint.name.size() > 255) Fail(path, label + " has a bad name length");
        // Requiring an earlier parent rules out cycles and lets a single forward pass meet parents
        // before children. For joint 0 it leaves -1 as the sole choice, which makes it the root.
        if (joint.parent < -1 || joint.parent >= static_cast<int>(i))
            Fail(path, label + " has parent " + std::to_string(joint.parent) + ", not an earlier joint");
        if (joint.parent == -1 && i != 0) Fail(path, label + " is a second root");
        if (!Finite(joint.restPosition)) Fail(path, label + " has a rest position that is not finite");
    }
    // A little slack: bounds may be rounded outward, never inward.
    const glm::vec3 slack = 1e-4f * (glm::vec3(1.0f) + glm::abs(mesh.boundsMin) + glm::abs(mesh.boundsMax));
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        const std::string label = "vertex " + std::to_string(i);
        // Must precede the bounds test: comparisons with NaN are false, so a NaN position would
        // pass as inside.
        if (!Finite(v.position) || !Finite(v.normal)) Fail(path, label + " is not finite");
        // The slack grows with the coordinates: for bounds from -1 to 1 it is 0.0001 * (1 + 1 + 1)
        // = 0.0003 on that axis.
        if (glm::any(glm::lessThan(v.position, mesh.boundsMin - slack)) ||
            glm::any(glm::greaterThan(v.position, mesh.boundsMax + slack)))
            Fail(path, label + " lies outside the bounds");
        // Without joints the limit is 1, so a static prop's vertices must name joint 0.
        const std::size_t jointLimit = mesh.joints.empty() ? 1 : mesh.joints.size();
        if (v.joint >= jointLimit)
            Fail(path, label + " has joint " + std::to_string(v.joint) + " of " + std::to_string(mesh.joints.size()));
    }
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= mesh.vertices.size())
            Fail(path, "index " + std::to_string(i) + " is " + std::to_string(mesh.indices[i]) + ", past vertex count " +
                           std::to_string(mesh.vertices.size()));
    }
}

}  // namespace

void SaveMesh(const std::string& path, const MeshData& mesh) {
    // Comes before the file is opened, because opening truncates: a rejected mesh leaves an
    // existing file as it was.
    Validate(path, mesh);
    Writer out;
    out.bytes.append(kMagic, 4);
    out.u32(static_cast<std::uint32_t>(mesh.vertices.size()));
    out.u32(static_cast<std::uint32_t>(mesh.indices.size()));
    out.u32(static_cast<std::uint32_t>(mesh.joints.size()));
    out.vec3(mesh.boundsMin);
    out.vec3(mesh.boundsMax);
    for (const MeshJoint& joint : mesh.joints) {
        out.u8(static_cast<std::uint8_t>(joint.name.size()));
        out.bytes += joint.name;
        out.i32(joint.parent);
        out.vec3(joint.restPosition);
    }
    for (const MeshVertex& v : mesh.vertices) {
        out.vec3(v.position);
        out.vec3(v.normal);
        for (int c = 0; c < 4; ++c) out.u8(v.color[c]);
        out.u8(v.joint);
        for (int pad = 0; pad < 3; ++pad) out.u8(0);
    }
    for (std::uint32_t index : mesh.indices) out.u32(index);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) Fail(path, "cannot open for writing");
    file.write(out.bytes.data(), static_cast<std::streamsize>(out.bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches errors that
    // appear late, such as a full disk.
    file.close();
    if (!file) Fail(path, "write failed");
}

MeshData LoadMesh(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) Fail(path, "cannot open for reading");
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) Fail(path, "read failed");

    Reader in(path, bytes);
    in.need(4, "magic");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) Fail(path, "bad magic, not a TVM1 mesh");
    // Steps past the magic that was just compared in place.
    in.text(4);
    in.need(kHeaderBytes - 4, "header");
    const std::uint32_t vertexCount = in.u32();
    const std::uint32_t indexCount = in.u32();
    const std::uint32_t jointCount = in.u32();
    MeshData mesh;
    mesh.boundsMin = in.vec3();
    mesh.boundsMax = in.vec3();

    // Check the counts against the file length before reserving anything for them.
    const std::uint64_t least = std::uint64_t(jointCount) * kMinJointBytes + std::uint64_t(vertexCount) * kVertexBytes +
                                std::uint64_t(indexCount) * 4;
    // The sum is taken in 64 bits, so large 32-bit counts cannot wrap. One triangle without joints
    // needs 3 * 32 + 3 * 4 = 108 bytes.
    if (in.remaining() < least) Fail(path, "truncated: counts need more bytes than the file has");

    mesh.joints.resize(jointCount);
    for (MeshJoint& joint : mesh.joints) {
        in.need(1, "joints");
        joint.name = in.text(in.u8());
        in.need(4 + 12, "joints");
        joint.parent = in.i32();
        joint.restPosition = in.vec3();
    }
    // Checked again because the first test counted joints without their names, which have since
    // used up some of the bytes.
    in.need(std::size_t(vertexCount) * kVertexBytes, "vertices");
    mesh.vertices.resize(vertexCount);
    for (MeshVertex& v : mesh.vertices) {
        v.position = in.vec3();
        v.normal = in.vec3();
        for (int c = 0; c < 4; ++c) v.color[c] = in.u8();
        v.joint = in.u8();
        for (int pad = 0; pad < 3; ++pad) in.u8();
    }
    in.need(std::size_t(indexCount) * 4, "indices");
    mesh.indices.resize(indexCount);
    for (std::uint32_t& index : mesh.indices) index = in.u32();
    if (in.remaining() != 0) Fail(path, std::to_string(in.remaining()) + " stray bytes after the indices");

    // The sizes are sound by now, but indices, parents and coordinates are still raw file values
    // until this passes.
    Validate(path, mesh);
    return mesh;
}

}  // namespace tv
