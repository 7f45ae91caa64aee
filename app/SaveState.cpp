/*
 * Reads the stored save into a SaveState, compares two states and builds a save from one. These
 * steps share kSavedValues: entry i of a state's values belongs to entry i of that table. A value
 * that fails to read turns the state Unreadable, whereas creating a save throws.
 */
#include "app/SaveState.h"

#include <limits>
#include <stdexcept>

#include "platform/device/Device.h"
#include "savedata/DbScript.h"
#include "savedata/EncryptandDecrypt.h"

namespace app {
namespace {

// The replay file lists its save lines in this order, so reordering the table would pair recorded
// texts with the wrong values.
constexpr SaveValue kSavedValues[] = {SaveValue::Lifecount, SaveValue::UnlockLevels, SaveValue::Rated,
                                      SaveValue::Image,     SaveValue::Pistol,       SaveValue::Rifle,
                                      SaveValue::Power};

std::string Describe(const SaveState& s) {
    switch (s.kind) {
        case SaveState::Kind::None:
            return "no save";
        case SaveState::Kind::Unreadable:
            return "an unreadable save (" + s.reason + ")";
        case SaveState::Kind::Values:
            break;
    }
    return "a save";
}

}  // namespace

std::span<const SaveValue> SavedValues() {
    return kSavedValues;
}

SaveState ReadSaveState() {
    SaveState state;
    const std::string path = DbScript::SavePath();
    // Opening a connection makes a missing file: look first.
    if (!tv::Device::FileExists(path)) return state;
    const EncryptandDecrypt codec;
    try {
        for (SaveValue v : kSavedValues) state.values.push_back(SaveStore::ReadText(v, path, codec));
        state.kind = SaveState::Kind::Values;
    } catch (const std::exception& e) {
        state.kind = SaveState::Kind::Unreadable;
        // Texts read before the failure are dropped: equality compares every field, so a partial
        // list would count as a difference.
        state.values.clear();
        state.reason = e.what();
    }
    return state;
}

std::string SaveDifference(const SaveState& expected, const SaveState& actual) {
    if (expected == actual) return {};
    // Two unreadable saves also get here when their reasons differ, since equality covers the
    // reason.
    if (expected.kind != SaveState::Kind::Values || actual.kind != SaveState::Kind::Values) {
        return "found " + Describe(actual) + ", expected " + Describe(expected);
    }
    for (std::size_t i = 0; i < std::size(kSavedValues) && i < expected.values.size(); ++i) {
        if (expected.values[i] != actual.values[i]) {
            return SaveStore::Name(kSavedValues[i]) + " is \"" + actual.values[i] + "\", expected \"" +
                   expected.values[i] + "\"";
        }
    }
    return "the saves differ";
}

// Does not look for an existing save itself; Prepare calls it only after ReadSaveState found none.
void CreateSave(const SaveState& state) {
    if (state.kind != SaveState::Kind::Values || state.values.size() != std::size(kSavedValues)) {
        throw std::invalid_argument("there are no stored values to make a save of");
    }
    std::vector<std::int64_t> numbers;
    // Every value is checked before the connection is opened, so a bad one leaves no new file
    // behind. The number must print back as the same text: "007" is refused even if it parses,
    // because 7 prints as "7".
    for (std::size_t i = 0; i < state.values.size(); ++i) {
        const auto n = SaveStore::ParseDecimal(state.values[i], std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max());
        if (!n || std::to_string(*n) != state.values[i]) {
            throw std::invalid_argument(SaveStore::Name(kSavedValues[i]) + " is \"" + state.values[i] +
                                        "\", which the game cannot store");
        }
        numbers.push_back(*n);
    }
    DbScript::DataBaseConnection();
    DbScript::CreateTable();
    const EncryptandDecrypt codec;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        SaveStore::Write(kSavedValues[i], numbers[i], DbScript::ConnectionString, codec);
    }
}

}  // namespace app
