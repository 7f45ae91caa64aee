#pragma once
// The save as a session finds it at its start and leaves it at its end: absent, its stored values
// (the decoded text of each), or unreadable. A replay starts from the save its recording started
// from, and ends with the one the recording ended with.
#include <span>
#include <string>
#include <vector>

#include "savedata/SaveStore.h"

namespace app {

struct SaveState {
    enum class Kind { None, Values, Unreadable };
    Kind kind = Kind::None;
    std::vector<std::string> values;  ///< Kind::Values: the decoded text of each of SavedValues(), in order
    std::string reason;               ///< Kind::Unreadable: why it could not be read

    bool operator==(const SaveState&) const = default;
};

/// Every value the save holds, in the order a state lists them.
std::span<const SaveValue> SavedValues();

/// The save at DbScript::SavePath(), read without making or changing it.
SaveState ReadSaveState();

/// Empty when `actual` is `expected`; otherwise what differs, in words ("Levels.UnlockLevels is
/// \"3\", expected \"1\"").
std::string SaveDifference(const SaveState& expected, const SaveState& actual);

/// Makes the save, holding these values, where none lies yet. Throws before making anything
/// when a value could not be stored as the same text (the game only stores decimal numbers).
void CreateSave(const SaveState& state);

}  // namespace app
