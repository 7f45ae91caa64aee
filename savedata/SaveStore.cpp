/*
 * Reads and writes the stored values through one lookup table that gives each SaveValue its table,
 * column, update text and select function. A read takes row 1 over a connection of its own,
 * decodes the text once that connection is closed and, for numbers, parses it within the limits of
 * the wanted type. A write runs the other way: number to decimal text, to Base64, to a bound
 * UPDATE. Nothing is cached between calls, so each read sees what the file holds at that moment.
 */
#include "savedata/SaveStore.h"

#include <charconv>
#include <limits>

#include "savedata/EncryptandDecrypt.h"

namespace {

struct ValueInfo {
    const char* table;
    const char* column;
    const char* updatePrefix;
    std::optional<std::string> (*select)(SqliteConnection&);  ///< the column's text of row 1
};

// The member pointer is a template argument, so each column yields a plain function of the same
// signature that fits the select field of ValueInfo. Nullopt means that row 1 is missing; an empty
// column still gives an empty string.
template <class R, std::string R::*Member>
std::optional<std::string> SelectColumn(SqliteConnection& db) {
    std::optional<R> row = SaveStore::SelectRow<R>(db, 1);
    if (!row) return std::nullopt;
    return (*row).*Member;
}

const ValueInfo& Info(SaveValue v) {
    // The enum value is the index, so the entries must stand in the order of the SaveValue
    // enumerators. A new value needs its entry at the same position in both.
    static const ValueInfo kInfo[] = {
        {"Lifes", "Lifecount", "UPDATE Lifes set Lifecount=", &SelectColumn<Lifes, &Lifes::Lifecount>},
        {"Levels", "UnlockLevels", "UPDATE Levels set UnlockLevels=", &SelectColumn<Levels, &Levels::UnlockLevels>},
        {"RatingController", "Rated", "UPDATE RatingController set Rated=",
         &SelectColumn<RatingController, &RatingController::Rated>},
        {"LoadingBackground", "Image", "UPDATE LoadingBackground set Image=",
         &SelectColumn<LoadingBackground, &LoadingBackground::Image>},
        {"Attack", "Pistol", "UPDATE Attack set Pistol=", &SelectColumn<Attack, &Attack::Pistol>},
        {"Attack", "Rifle", "UPDATE Attack set Rifle=", &SelectColumn<Attack, &Attack::Rifle>},
        {"Attack", "Power", "UPDATE Attack set Power=", &SelectColumn<Attack, &Attack::Power>},
    };
    return kInfo[static_cast<int>(v)];
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::int64_t ReadNumber(SaveValue v, const std::string& path, const EncryptandDecrypt& codec, std::int64_t min,
                        std::int64_t max) {
    const std::string text = SaveStore::ReadText(v, path, codec);
    // DecryptString returns the empty string both for empty text and for bad Base64, hence the
    // shared message. Text made only of blanks gets past this test and is refused by ParseDecimal.
    if (text.empty()) throw std::runtime_error("stored value " + SaveStore::Name(v) + " is empty or not valid Base64");
    if (auto n = SaveStore::ParseDecimal(text, min, max)) return *n;
    throw std::runtime_error("stored value " + SaveStore::Name(v) + " is not a decimal integer in range: \"" + text + "\"");
}

}  // namespace

namespace SaveStore {

std::string Name(SaveValue value) {
    const ValueInfo& i = Info(value);
    return std::string(i.table) + "." + i.column;
}

std::string_view UpdatePrefix(SaveValue value) { return Info(value).updatePrefix; }

std::string ReadText(SaveValue value, const std::string& connectionString, const EncryptandDecrypt& codec) {
    // Declared outside the block so that the text outlives the connection, which is closed before
    // the decoding and before the throw for a missing row.
    std::optional<std::string> stored;
    {
        SqliteConnection db(connectionString);
        stored = Info(value).select(db);
    }
    if (!stored) throw std::runtime_error(std::string("no row with id 1 in table ") + Info(value).table);
    return codec.DecryptString(*stored);
}

std::int32_t ReadInt(SaveValue value, const std::string& connectionString, const EncryptandDecrypt& codec) {
    // The limits passed here make the narrowing cast lossless: a stored 2147483648 throws instead
    // of wrapping.
    return static_cast<std::int32_t>(ReadNumber(value, connectionString, codec, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ReadInt64(SaveValue value, const std::string& connectionString, const EncryptandDecrypt& codec) {
    return ReadNumber(value, connectionString, codec, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max());
}

void Write(SaveValue value, std::int64_t number, const std::string& connectionString, const EncryptandDecrypt& codec) {
    // The value is bound, not spliced into the text: it is stored as the same TEXT the quoted
    // literal would give, without leaning on SQLite reading a double-quoted word as text.
    SqliteConnection db(connectionString);
    SqliteStatement st = db.Prepare(std::string(Info(value).updatePrefix) + "?" + " where id =1");
    // The number 3 becomes the text "3" and is stored as "Mw==".
    st.BindText(1, codec.EnryptString(std::to_string(number)));
    st.Run();
}

bool SameColumnName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds only A to Z, whatever the locale; all other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min, std::int64_t max) {
    text = Trim(text);
    // from_chars takes a leading minus but no plus, so one plus is removed by hand. The test after
    // it refuses what that would let through: "+7" gives 7, while "++7", "+-7" and a lone "+" give
    // nullopt.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n, 10);
    // The end check refuses trailing characters, as in "12a", where parsing stops after 12.
    // Numbers too large for 64 bits are reported through ec, narrower limits through min and max.
    if (ec != std::errc() || ptr != end || n < min || n > max) return std::nullopt;
    return n;
}

}  // namespace SaveStore
