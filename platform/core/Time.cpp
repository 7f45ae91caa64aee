/*
 * Puts every timing field back to the starting value its declaration gives it.
 */
#include "platform/core/Time.h"

namespace tv {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02;
    maximumDeltaTime = 0.3333;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace tv
