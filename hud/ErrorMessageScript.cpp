/*
 * Shows a panel with a caller's message and hides it again. Opening writes the text before it
 * activates the panel, so the panel appears with the new message already in place. Closing plays
 * the click through CanvasAudio, a source held apart from the panel, and then deactivates the
 * panel.
 */
#include "hud/ErrorMessageScript.h"

#include "frontend/StartScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Text.h"

TV_REGISTER_COMPONENT(ErrorMessageScript) {
    t.Field("ErrorMessagePanel", &ErrorMessageScript::ErrorMessagePanel);
    t.Field("ErrorMessageText", &ErrorMessageScript::ErrorMessageText);
    t.Field("CanvasAudio", &ErrorMessageScript::CanvasAudio);
    t.Operation("OpenErrorMessage", &ErrorMessageScript::OpenErrorMessage);
    t.Operation("CloseErrorMessage", &ErrorMessageScript::CloseErrorMessage);
}

void ErrorMessageScript::OpenErrorMessage(const std::string& Message) {
    tv::Need(ErrorMessageText, "ErrorMessageScript.ErrorMessageText").text = Message;
    tv::Need(ErrorMessagePanel, "ErrorMessageScript.ErrorMessagePanel").SetActive(true);
}

void ErrorMessageScript::CloseErrorMessage() {
    tv::Need(CanvasAudio, "ErrorMessageScript.CanvasAudio").PlayOneShot(StartScript::ButtonClickSound);
    tv::Need(ErrorMessagePanel, "ErrorMessageScript.ErrorMessagePanel").SetActive(false);
}
