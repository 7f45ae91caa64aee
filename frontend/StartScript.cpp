/*
 * Start-up runs in two guarded stages, Awake for the click and the save connection, Start for the
 * device figures and the tables, and from then on the menu only reacts to buttons. The click and
 * the device figures are statics, so other classes can read them after the menu is gone. Play and
 * quit each start a timed sequence, but Play also requests its scene at once.
 */
#include "frontend/StartScript.h"

#include <exception>

#include "frontend/StorePages.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/scenefile/Fields.h"
#include "savedata/DbScript.h"

TV_REGISTER_COMPONENT(StartScript) {
    t.Field("DeveloperPanel", &StartScript::DeveloperPanel);
    t.Field("QuitPanel", &StartScript::QuitPanel);
    t.Field("CanvasAudio", &StartScript::CanvasAudio);
    t.Static("ButtonClickSound", &StartScript::ButtonClickSound);
    t.Static("GraphicsMemory", &StartScript::GraphicsMemory);
    t.Static("SystemMemory", &StartScript::SystemMemory);
    t.Static("ProcessCoreCount", &StartScript::ProcessCoreCount);
    t.Operation("Play", &StartScript::Play);
    t.Operation("Developer", &StartScript::Developer);
    t.Operation("DeveloperClose", &StartScript::DeveloperClose);
    t.Operation("Quit", &StartScript::Quit);
    t.Operation("QuitYes", &StartScript::QuitYes);
    t.Operation("QuitNo", &StartScript::QuitNo);
    t.Operation("ClickThornkeep", &StartScript::ClickThornkeep);
    t.Operation("ClickQuillmarsh", &StartScript::ClickQuillmarsh);
}

void StartScript::Awake() {
    // One guarded block: a failing clip load skips the save set-up for this start.
    try {
        BindAudio();
        DbScript::DataBaseConnection();
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
    }
}

void StartScript::Start() {
    // On every start after the first, CreateTable fails at its first table: that message is
    // the one line a normal start logs.
    try {
        // The figures are taken before CreateTable because that call throws once the tables exist,
        // and anything after it in this block would be skipped.
        GraphicsMemory = tv::Device::graphicsMemorySize();
        SystemMemory = tv::Device::systemMemorySize();
        ProcessCoreCount = tv::Device::processorCount();
        DbScript::CreateTable();
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
    }
}

// Each new menu assigns the static again. If the load throws, the assignment does not happen and
// the earlier value stays.
void StartScript::BindAudio() { ButtonClickSound = tv::AudioClip::Load("CanvasSound/Button Click Sound"); }

void StartScript::PlayClick() { CanvasAudio->PlayOneShot(ButtonClickSound); }

void StartScript::Play() {
    try {
        PlayClick();
        StartSequence(waitforSecondsPlay());
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
    }
    // Stands outside the guarded block so that a failing click or sequence start is logged and the
    // game still moves on to the loading screen.
    tv::SceneManager::LoadScene("Loading");
}

tv::Sequence StartScript::waitforSecondsPlay() {
    // Only matters if the menu still shows by then: the request of Play replaces it first.
    co_await tv::Wait(2);
    tv::SceneManager::LoadScene("Loading");
}

void StartScript::Developer() {
    try {
        PlayClick();
        DbScript::CreateTable();
        DeveloperPanel->SetActive(true);
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
    }
    // This call shows the panel when CreateTable throws, as it does once the tables exist, because
    // the same call inside the block is then skipped.
    DeveloperPanel->SetActive(true);
}

void StartScript::DeveloperClose() {
    PlayClick();
    DeveloperPanel->SetActive(false);
}

void StartScript::Quit() {
    // The panel changes before the unguarded click, so a sound failure cannot keep the
    // confirmation from appearing. QuitNo uses the same order.
    QuitPanel->SetActive(true);
    PlayClick();
}

void StartScript::QuitYes() { StartSequence(waitforSecondsQuit()); }

tv::Sequence StartScript::waitforSecondsQuit() {
    PlayClick();
    // Leaves the click half a second to be heard before the application ends.
    co_await tv::Wait(0.5);
    tv::Application::Quit();
}

void StartScript::QuitNo() {
    QuitPanel->SetActive(false);
    PlayClick();
}

void StartScript::ClickThornkeep() {
    PlayClick();
    tv::Device::OpenURL(ThornkeepPageUrl);
}

void StartScript::ClickQuillmarsh() {
    PlayClick();
    tv::Device::OpenURL(QuillmarshPageUrl);
}
