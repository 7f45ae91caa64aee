#pragma once
// The one way the game reads and writes a stored value. Each access opens its own connection
// to the save (read-write, created when missing) and closes it before returning.
//
// Reading: select the row with id 1 into its record, take the column's text, decode it
// (EncryptandDecrypt, white space around skipped), then parse it as a decimal integer.
// Writing: encode the decimal text of the number and update row 1, column alone.
// Every failure (no file access, no such table, no row 1, a value that is not a decimal
// integer in range) throws, ending the operation that asked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "savedata/SaveRecords.h"
#include "savedata/SqliteConnection.h"

class EncryptandDecrypt;

/// Every value the game stores, by table and column.
enum class SaveValue {
    Lifecount,     ///< Lifes.Lifecount: lives left
    UnlockLevels,  ///< Levels.UnlockLevels: current level
    Rated,         ///< RatingController.Rated: "0" or "1", compared as text
    Image,         ///< LoadingBackground.Image: next loading picture, a 64-bit integer
    Pistol,        ///< Attack.Pistol: pistol bullets carried
    Rifle,         ///< Attack.Rifle: shotgun bullets carried
    Power,         ///< Attack.Power: power attacks carried
};

namespace SaveStore {

/// "Lifes.Lifecount"
std::string Name(SaveValue value);
/// The statement text a write starts with ("UPDATE Lifes set Lifecount=").
std::string_view UpdatePrefix(SaveValue value);

/// The decoded text of a stored value: the empty string when the stored text is not Base64.
std::string ReadText(SaveValue value, const std::string& connectionString, const EncryptandDecrypt& codec);
/// The stored value as a signed 32-bit integer.
std::int32_t ReadInt(SaveValue value, const std::string& connectionString, const EncryptandDecrypt& codec);
/// The stored value as a signed 64-bit integer (LoadingBackground.Image is read so).
std::int64_t ReadInt64(SaveValue value, const std::string& connectionString, const EncryptandDecrypt& codec);
/// Stores the decimal text of `number`, encoded, in row 1.
void Write(SaveValue value, std::int64_t number, const std::string& connectionString, const EncryptandDecrypt& codec);

/// Decimal text as an integer in [min, max]: optional white space around, an optional sign,
/// digits. Nullopt when it is anything else or out of range.
std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min, std::int64_t max);

/// Column names compare as SQLite compares them: ASCII letters without regard to case.
bool SameColumnName(std::string_view a, std::string_view b);

/// The row with this id as its record (columns matched by name), or nullopt when it is missing.
template <class R>
std::optional<R> SelectRow(SqliteConnection& db, std::int32_t id) {
    SqliteStatement st = db.Prepare(std::string("SELECT * FROM ") + R::kTable + " WHERE id = ?");
    st.BindInt(1, id);
    if (!st.Step()) return std::nullopt;
    R row;
    for (int i = 0; i < st.columnCount(); ++i) {
        const std::string_view column = st.columnName(i);
        R::Columns([&](std::string_view name, auto member) {
            if (!SameColumnName(name, column)) return;
            using M = std::remove_reference_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<M, std::string>) {
                row.*member = st.columnText(i);
            } else {
                row.*member = static_cast<M>(st.columnInt(i));
            }
        });
    }
    return row;
}

}  // namespace SaveStore
