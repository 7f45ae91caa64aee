/*
 * Builds the video screen out of ordinary UI objects and keeps handles to the three it needs
 * later: the root, the countdown text and the progress fill. Open makes the whole tree and hands
 * the two callbacks to its buttons, after which ShowRemaining only changes the text and the fill.
 * Close hides and destroys the tree, while Forget just empties the handles. Whether the overlay is
 * open is read from the root handle alone.
 */
#include "platform/ads/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

/// A UI element under `parent`: anchored at `anchor` (a point) or stretched (min != max).
Object& Element(const char* name, Object& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                glm::vec2 position, glm::vec2 size) {
    // Anchors from {0, 0} to {1, 1} with zero position and size make an element cover its parent,
    // as Screen and Fill do.
    Object& o = Object::Create(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

Object& Centred(const char* name, Object& parent, glm::vec2 position, glm::vec2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Image& Picture(Object& o, const char* sprite, glm::vec4 color, bool catchesTouches = false) {
    auto& image = o.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    // Off unless asked for. Only the backdrop and the close button ask, so a tap on the sun or the
    // hill counts as a tap on the backdrop.
    image.raycastTarget = catchesTouches;
    return image;
}

Text& Words(Object& o, const char* words, float size, glm::vec4 color, bool bold = false) {
    auto& text = o.AddComponent<Text>();
    text.text = words;
    text.fontSize = size;
    text.color = color;
    text.bold = bold;
    text.shadowColor = {0, 0, 0, 0.6f};
    return text;
}

}  // namespace

void VideoOverlay::Open(std::function<void()> onClose, std::function<void()> onClick) {
    // An overlay still up goes first; otherwise its root would stay in the scene with no handle
    // left to remove it.
    Close();
    Object& root = Object::Create(kName);
    root.AddComponent<Canvas>().sortOrder = kSortOrder;
    root_ = &root;

    // The whole screen: a tap on the video is a click on the advertisement.
    Object& screen = Element("Screen", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Picture(screen, "", {0.02f, 0.02f, 0.05f, 1}, true);
    auto& tap = screen.AddComponent<Button>();
    tap.pressedColor = glm::vec4(1.0f);  // the backdrop does not flash
    tap.onClick.AddListener(std::move(onClick));

    // The "video": a painted sky over a hill, with the seconds left in the middle.
    Object& video = Centred("Video", screen, {0, 20}, {900, 500});
    Picture(video, "ui/panel", {0.2f, 0.42f, 0.78f, 1});
    Picture(Centred("Sun", video, {-320, 10}, {110, 110}), "ui/circle", {1, 0.86f, 0.35f, 1});
    Picture(Element("Hill", video, {0, 0}, {1, 0}, {0, 70}, {-24, 140}), "ui/panel", {0.22f, 0.55f, 0.3f, 1});
    Words(Centred("Title", video, {0, 170}, {800, 70}), "REWARDED VIDEO", 52, {1, 1, 1, 1}, true);
    Words(Centred("Message", video, {0, 110}, {800, 50}), "Your reward comes when the video ends.", 28,
          {0.95f, 0.97f, 1, 1});
    // Starts blank: the first number comes from ShowRemaining, which the caller runs after Open.
    Text& countdown = Words(Centred("Countdown", video, {0, -20}, {300, 180}), "", 150, {1, 1, 1, 1}, true);
    countdown.outlineColor = {0.05f, 0.1f, 0.2f, 0.9f};
    countdown.outlineWidth = 4;
    countdown_ = &countdown;

    Object& bar = Centred("Progress", screen, {0, -265}, {900, 22});
    Picture(bar, "ui/bar", {0.2f, 0.2f, 0.26f, 1});
    Image& fill =
        Picture(Element("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "ui/bar", {1, 0.78f, 0.2f, 1});
    fill.fillAmount = 0;
    progress_ = &fill;

    Object& badge = Element("AdBadge", root, {0, 1}, {0, 1}, {70, -44}, {84, 44});
    Picture(badge, "ui/button", {1, 0.78f, 0.2f, 1});
    // Words gives every text a dark shadow; it is made fully transparent here because the letters
    // are dark themselves.
    Words(Element("Label", badge, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "AD", 26, {0.1f, 0.1f, 0.12f, 1}, true)
        .shadowColor = {0, 0, 0, 0};

    // Placed beside Screen under the root, not inside it, since Screen is itself a button with a
    // different callback.
    Object& close = Element("CloseButton", root, {1, 1}, {1, 1}, {-56, -56}, {76, 76});
    Picture(close, "ui/circle", {0.95f, 0.95f, 0.97f, 0.95f}, true);
    close.AddComponent<Button>().onClick.AddListener(std::move(onClose));
    Words(Element("Label", close, {0, 0}, {1, 1}, {0, 2}, {0, 0}), "X", 40, {0.1f, 0.1f, 0.14f, 1}, true)
        .shadowColor = {0, 0, 0, 0};
}

void VideoOverlay::ShowRemaining(double remainingSeconds, double totalSeconds) {
    // Rounding up shows 3 for 2.4 s left and 0 only at the end. The tiny subtraction keeps a
    // round-off such as 2.0000000001 from showing 3. A handle that gives null is skipped.
    if (Text* text = countdown_.get())
        text->text = std::to_string(static_cast<int>(std::ceil(remainingSeconds - 1e-9)));
    if (Image* fill = progress_.get()) {
        // With 0.6 of 3 seconds left the bar is 0.8 full. A total of zero counts as fully played,
        // which avoids the division.
        const double played = totalSeconds > 0 ? 1.0 - remainingSeconds / totalSeconds : 1.0;
        fill->fillAmount = static_cast<float>(std::clamp(played, 0.0, 1.0));
    }
}

void VideoOverlay::Close() {
    if (Object* root = root_.get()) {
        // Destroy takes effect only at the end of the frame, so the tree is switched off first to
        // vanish at once.
        root->SetActive(false);
        Destroy(root);
    }
    // Emptying the handles makes open() false immediately, and a new overlay can be opened in the
    // same frame.
    Forget();
}

void VideoOverlay::Forget() {
    // Destroys nothing, so it fits only when the objects are already going by other means.
    root_ = nullptr;
    countdown_ = nullptr;
    progress_ = nullptr;
}

}  // namespace tv
