#pragma once
// Contact generation for capsules against boxes, spheres and triangles (meshes), and for spheres
// against boxes (a sphere being a capsule of no length), registered with a world's dispatcher in
// place of Bullet's general convex solver, which costs several times as much for the walking
// figures that make up most bodies and for the limb and pickup spheres they carry. Contacts are
// those of the spheres swept along the capsule's core: at the core point nearest the other shape
// and at both ends. Queries keep Bullet's own closest-point algorithms. Private to
// platform/physics.
#include <memory>

class btCollisionDispatcher;

namespace tv::bullet {

class CapsuleContacts {
public:
    CapsuleContacts();
    ~CapsuleContacts();
    /// The dispatcher must not outlive this object.
    void RegisterWith(btCollisionDispatcher& dispatcher);

private:
    struct Funcs;
    std::unique_ptr<Funcs> funcs_;
};

}  // namespace tv::bullet
