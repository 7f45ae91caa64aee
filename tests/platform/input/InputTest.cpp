/*
 * Checks how queued touches and key commands become the per-frame state that Input's static
 * getters report. Events are queued first, take effect in the next Step, and are read after it.
 */
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Input;
using tv::TouchPhase;

class InputTest : public EngineTest {};

TEST_F(InputTest, TouchPhasesFollowQueuedEventsOneFrameAtATime) {
    Input::QueueTouch(0, TouchPhase::Began, {100, 100});
    // A finger shows one phase per frame, so Ended is held back until the frame after Began.
    Input::QueueTouch(0, TouchPhase::Ended, {100, 100});  // a tap inside one frame
    Input::QueueTouch(1, TouchPhase::Began, {500, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::QueueTouch(1, TouchPhase::Moved, {520, 310});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the tap ends one frame later";
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The movement since the last frame: (520 - 500, 310 - 300).
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(20, 10));
    Step();
    ASSERT_EQ(Input::touchCount(), 1) << "ended touches leave after their frame";
    // GetTouch takes a position in the list, not a finger id: with finger 0 gone, finger 1 is at
    // index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_THROW(Input::GetTouch(3), std::out_of_range);
}

TEST_F(InputTest, KeysAndSmoothedAxes) {
    Ok("key w down");
    Step();
    EXPECT_TRUE(Input::GetKeyDown("w"));
    EXPECT_TRUE(Input::GetKey("w"));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // The axis moves 3 units per second, so 0.05 in one frame of 1/60 s. The 0.4 s below would add
    // 1.2, but it stops at 1.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 3.0f / 60.0f, 1e-5f);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FALSE(Input::GetKeyDown("w"));
    // Reversing snaps through zero rather than gliding across it.
    Ok("key w up");
    Ok("key down down");
    Step();
    EXPECT_TRUE(Input::GetKeyUp("w"));
    // Gliding down from 1 would give 0.95 here; snapping to zero first gives -0.05.
    EXPECT_NEAR(Input::GetAxis("Vertical"), -3.0f / 60.0f, 1e-5f);
    Ok("key down up");
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_THROW(Input::GetAxis("Mouse X"), std::invalid_argument);
}

}  // namespace
}  // namespace tvtest
