// Things held on a figure's joint: the gun follows the hand when a clip raises the arm, moves
// with the figure, and stays put when there is no such joint.
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/JointAttachment.h"
#include "platform/core/Object.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

// The player's figure: in its rest pose the right hand hangs at (0.265, 0.886, 0.02).
std::string Scene(const std::string& joint) {
    return R"({ "scene": "Held", "objects": [
      { "name": "Figure", "position": [5, 0, 2], "rotation": [0, 90, 0],
        "components": [ { "type": "Animator", "controller": "Player", "mesh": "player" } ],
        "children": [ { "name": "Gun", "position": [0.265, 0.8, 0.05], "rotation": [90, 0, 0],
                        "components": [ { "type": "JointAttachment", "joint": ")" + joint + R"(" } ] } ] } ] })";
}

class JointAttachmentTest : public EngineTest {
protected:
    tv::Object& Gun() { return *tv::Object::Find("Figure/Gun"); }
    tv::Object& Figure() { return *tv::Object::Find("Figure"); }
    /// The gun in the figure's own space.
    glm::vec3 GunLocal() { return Figure().transform().InverseTransformPoint(Gun().transform().position()); }
};

TEST_F(JointAttachmentTest, TheGunRisesWithTheArmThatHoldsIt) {
    LoadSceneText(Scene("Hand.R"));
    Step(2);
    const glm::vec3 rest = GunLocal();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rest, glm::vec3(0.265f, 0.8f, 0.05f), 0.1f)))
        << "idle, near where the scene put it: " << rest.x << ", " << rest.y << ", " << rest.z;

    Figure().GetComponent<tv::Animator>()->SetBool("pistol", true);  // the arm comes up to aim
    StepSeconds(1.0);
    const glm::vec3 held = GunLocal();
    EXPECT_GT(held.y, rest.y + 0.25f) << "raised with the hand: " << held.y;
    EXPECT_GT(held.z, rest.z + 0.2f) << "and forward: " << held.z;

    Figure().transform().SetPosition({-3, 1, 7});
    Step();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(GunLocal(), held, 0.02f))) << "it goes where the figure goes";
}

TEST_F(JointAttachmentTest, AnUnknownJointLeavesItWhereTheSceneHasIt) {
    LoadSceneText(Scene("Tail"));
    Figure().GetComponent<tv::Animator>()->SetBool("pistol", true);
    StepSeconds(0.5);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(GunLocal(), glm::vec3(0.265f, 0.8f, 0.05f), 1e-4f)));
    bool warned = false;
    for (const std::string& line : LogLines()) warned = warned || line.find("no joint \"Tail\"") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace tvtest
