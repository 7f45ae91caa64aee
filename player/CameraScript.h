#pragma once
// The follow camera of the play scene. Only its distance is settled here: the player controller
// closes it in at a level's start and backs it off while the player is thrown; the orbit, the
// touch drags and the late update come with the camera's own work.
#include "platform/core/Component.h"

class CameraScript : public tv::Component {
public:
    float distance = 10;  ///< metres behind the target
};
