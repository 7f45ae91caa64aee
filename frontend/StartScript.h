#pragma once
// The start menu of "MainScene", the game's entry. Each time the menu is created it loads the
// click and sets up the save file; before its first frame it measures the device for the enemy
// spawners and tries to create the save's tables (which fails harmlessly once they exist). Its
// buttons play, show the developer panel, quit through a confirmation and open two store pages.
//
// The start-up steps and the Play and Developer buttons are guarded: a failure is logged as its
// message alone and the menu stays usable. The other buttons let a failure end the press.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

class StartScript : public tv::Component {
    friend struct tv::TypeDescriber<StartScript>;

public:
    tv::Handle<tv::Object> DeveloperPanel;    ///< shown by Developer, hidden by DeveloperClose
    tv::Handle<tv::Object> QuitPanel;         ///< the quit confirmation, with QuitYes and QuitNo
    tv::Handle<tv::AudioSource> CanvasAudio;  ///< plays the menu's click

    /// "CanvasSound/Button Click Sound", loaded when the menu is created; the click of every menu
    /// button (and of closing the video error panel).
    static inline tv::AudioClipRef ButtonClickSound;
    static inline int GraphicsMemory = 0;    ///< megabytes, read before the menu's first frame
    static inline int SystemMemory = 0;      ///< megabytes
    static inline int ProcessCoreCount = 0;  ///< logical processor cores

    void Awake() override;
    void Start() override;

    void Play();
    void Developer();
    void DeveloperClose();
    void Quit();
    void QuitYes();
    void QuitNo();
    void ClickThornkeep();
    void ClickQuillmarsh();

private:
    void BindAudio();
    /// The click, once on CanvasAudio over whatever it plays.
    void PlayClick();
    tv::Sequence waitforSecondsPlay();
    tv::Sequence waitforSecondsQuit();
};
