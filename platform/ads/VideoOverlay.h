#pragma once
// The stand-in video on the screen: a canvas above every other (kSortOrder) that covers the
// screen and keeps touches from the game below, with a "video" picture, the seconds left, a
// progress bar and a close button. Its objects live in the current scene, at the root, under
// the name kName, from Open until Close (or until the scene goes).
#include <functional>

#include "platform/core/Handle.h"

namespace tv {

class Object;
class Image;
class Text;

class VideoOverlay {
  public:
    static constexpr const char* kName = "RewardedVideoOverlay";
    static constexpr int kSortOrder = 30000;

    /// Builds the overlay; `onClose` runs on a press of its close button, `onClick` on a press
    /// anywhere else on it.
    void Open(std::function<void()> onClose, std::function<void()> onClick);
    /// Shows the seconds left (rounded up) and the part played.
    void ShowRemaining(double remainingSeconds, double totalSeconds);
    /// Hides it now and removes it at the end of the frame.
    void Close();
    /// Lets go of objects that are gone with their scene.
    void Forget();
    bool open() const { return root_.get() != nullptr; }

  private:
    Handle<Object> root_;
    Handle<Text> countdown_;
    Handle<Image> progress_;
};

}  // namespace tv
