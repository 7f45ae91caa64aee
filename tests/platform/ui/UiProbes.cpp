/*
 * Registers both probes as components and binds UiProbe's members to string names.
 */
#include "UiProbes.h"

#include "platform/scenefile/Fields.h"

using tvtest::PointerProbe;
using tvtest::UiProbe;

TV_REGISTER_COMPONENT(UiProbe) {
    t.State("played", &UiProbe::played);
    t.Operation("Play", &UiProbe::Play);
    t.Operation("Other", &UiProbe::Other);
    // Throws std::runtime_error on every call and changes neither counter.
    t.Operation("Fail", &UiProbe::Fail);
}

TV_REGISTER_COMPONENT(PointerProbe) {}
