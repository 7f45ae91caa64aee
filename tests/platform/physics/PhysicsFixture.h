#pragma once
// Physics tests: one frame is one fixed step (0.02 s), settings start at their defaults, and
// scenes are built in code from a few helpers.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace tvtest {

/// Records trigger callbacks as "Enter Other", "Stay Other", "Exit Other".
class TriggerLog : public tv::Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(tv::Collider& other) override { events.push_back("Enter " + other.name()); }
    void OnTriggerStay(tv::Collider& other) override { events.push_back("Stay " + other.name()); }
    void OnTriggerExit(tv::Collider& other) override { events.push_back("Exit " + other.name()); }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tv::Physics::ResetSettings();
        dt = tv::Time::fixedDeltaTime;  // one frame, one fixed step
    }
    void TearDown() override {
        EngineTest::TearDown();
        tv::Physics::ResetSettings();
    }

    tv::Object& At(const std::string& name, const glm::vec3& position, tv::Object* parent = nullptr) {
        tv::Object& o = Make(name, parent);
        o.transform().SetPosition(position);
        return o;
    }
    tv::BoxCollider& Box(const std::string& name, const glm::vec3& position,
                         const glm::vec3& size = glm::vec3(1.0f), tv::Object* parent = nullptr) {
        auto& box = At(name, position, parent).AddComponent<tv::BoxCollider>();
        box.size = size;
        return box;
    }
    tv::SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                               tv::Object* parent = nullptr) {
        auto& s = At(name, position, parent).AddComponent<tv::SphereCollider>();
        s.radius = radius;
        return s;
    }
    /// A dynamic sphere body that ignores gravity unless told.
    tv::Rigidbody& Ball(const std::string& name, const glm::vec3& position, bool gravity = false) {
        tv::Rigidbody& body = Sphere(name, position).gameObject().AddComponent<tv::Rigidbody>();
        body.useGravity = gravity;
        return body;
    }
    tv::PhysicsWorld& World() { return engine().GetSystem<tv::PhysicsWorld>(); }
};

}  // namespace tvtest
