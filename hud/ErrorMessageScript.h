#pragma once
// The error message panel of the play scene: a failed or closed rewarded video is reported here
// until the player closes it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {
class AudioSource;
class Text;
}  // namespace tv

class ErrorMessageScript : public tv::Component {
    friend struct tv::TypeDescriber<ErrorMessageScript>;

  public:
    tv::Handle<tv::Object> ErrorMessagePanel;  ///< scene: the panel
    tv::Handle<tv::Text> ErrorMessageText;     ///< scene: the message on it
    tv::Handle<tv::AudioSource> CanvasAudio;   ///< scene: plays the button click

    /// Shows the panel with `Message`.
    void OpenErrorMessage(const std::string& Message);
    /// The panel's button: a click, and the panel hides.
    void CloseErrorMessage();
};
