/*
 * Exercises reading and writing single save values against a real SQLite file. Each test starts
 * from a freshly made save, writes through the store or plants text directly with SQL, then reads
 * back through the store or looks at the raw rows. The stored form is the Base64 of a number's
 * decimal digits, kept in the row with id 1. Damaged content is checked through the message of the
 * exception it raises, except that text reads of Rated give an empty string.
 */
#include <cstdint>
#include <limits>

#include "SaveFixture.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveRecords.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

class SaveStoreTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        MakeSave();
        // Taken as a copy after the save is made, so a test may point ConnectionString at another
        // file and still reach the first save through path.
        path = DbScript::ConnectionString;
    }
    /// Stores a raw text in row 1, as a damaged or hand-edited save would hold it.
    void StoreRaw(const std::string& table, const std::string& column, const std::string& text) {
        SqliteConnection db(path);
        // SQL parameters can stand for values but not for table or column names, so the names are
        // joined in and only the text is bound. Quotes, line breaks and odd bytes therefore reach
        // the file unchanged.
        SqliteStatement st = db.Prepare("UPDATE " + table + " SET " + column + " = ? WHERE id = 1");
        st.BindText(1, text);
        st.Run();
    }
    // Turns a failed read into its message so that tests can compare text. A read that succeeds
    // gives "(no error)", which matches no expected message and so fails the test visibly.
    std::string ReadError(SaveValue v) {
        try {
            SaveStore::ReadInt(v, path, codec);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::string path;
    EncryptandDecrypt codec;
};

struct Target {
    SaveValue value;
    const char* table;
    const char* column;
};

constexpr Target kTargets[] = {
    {SaveValue::Lifecount, "Lifes", "Lifecount"},    {SaveValue::UnlockLevels, "Levels", "UnlockLevels"},
    {SaveValue::Rated, "RatingController", "Rated"}, {SaveValue::Image, "LoadingBackground", "Image"},
    {SaveValue::Pistol, "Attack", "Pistol"},         {SaveValue::Rifle, "Attack", "Rifle"},
    {SaveValue::Power, "Attack", "Power"},
};

// Each value gets its own test numbers because n grows by 11 per target: Lifecount is written 3
// and -3, and Power, the seventh, 69 and -69. Zero and the largest 32-bit number cover the edges.
TEST_F(SaveStoreTest, EveryValueWritesTheBase64OfItsDigitsAndReadsBack) {
    std::int32_t n = 3;
    for (const Target& t : kTargets) {
        SCOPED_TRACE(SaveStore::Name(t.value));
        EXPECT_EQ(SaveStore::Name(t.value), std::string(t.table) + "." + t.column);
        for (std::int32_t number : {0, n, -n, std::numeric_limits<std::int32_t>::max()}) {
            SaveStore::Write(t.value, number, path, codec);
            EXPECT_EQ(Rows(path, std::string("SELECT ") + t.column + " FROM " + t.table + " WHERE id = 1"),
                      (std::vector<std::string>{codec.EnryptString(std::to_string(number))}));
            EXPECT_EQ(SaveStore::ReadInt(t.value, path, codec), number);
            EXPECT_EQ(SaveStore::ReadText(t.value, path, codec), std::to_string(number));
        }
        n += 11;
    }
    // Attack has taken twelve writes by now, four for each of its three columns, and must still
    // hold its one row.
    EXPECT_EQ(Rows(path, "SELECT count(*) FROM Attack"), (std::vector<std::string>{"1"})) << "updates, never inserts";
}

// A new save holds 30, 40 and 10 in the one Attack row, so a write that replaced the whole row
// would show up in Pistol or Power.
TEST_F(SaveStoreTest, WritesTouchOnlyTheirColumn) {
    SaveStore::Write(SaveValue::Rifle, 12, path, codec);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Pistol, path, codec), 30);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Rifle, path, codec), 12);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Power, path, codec), 10);
}

// Writes bind their value; the file must hold what the double-quoted statement would have stored.
TEST_F(SaveStoreTest, BoundWritesStoreWhatTheQuotedStatementStores) {
    const std::string literal = dataDir() + "/literal.db";
    // CreateTable builds its tables in the file ConnectionString names, so this gives a second new
    // save beside the one in path.
    DbScript::ConnectionString = literal;
    DbScript::CreateTable();
    for (const Target& t : kTargets) {
        SaveStore::Write(t.value, 123, path, codec);
        // SQLite takes a double-quoted word that matches no column as a string literal, which is
        // what makes this form of the statement store text.
        Exec(literal, std::string(SaveStore::UpdatePrefix(t.value)) + "\"" + codec.EnryptString("123") + "\"" +
                          " where id =1");
    }
    // Dump includes typeof for each value, so a value with equal characters but another storage
    // type would still differ.
    EXPECT_EQ(Dump(path), Dump(literal));
}

// 5,000,000,000 is beyond the 32-bit maximum of 2,147,483,647 but fits in 64 bits, so the same
// stored text is readable one way and refused the other.
TEST_F(SaveStoreTest, ImageReadsAsA64BitInteger) {
    SaveStore::Write(SaveValue::Image, 5'000'000'000, path, codec);
    EXPECT_EQ(SaveStore::ReadInt64(SaveValue::Image, path, codec), 5'000'000'000);
    EXPECT_NE(ReadError(SaveValue::Image).find("not a decimal integer in range"), std::string::npos);
}

// One readable text and its number. PrintTo is the hook GoogleTest uses to print a parameter, so
// reports show the name and not raw bytes.
struct Stored {
    const char* name;
    std::string raw;  ///< the text in the file
    std::int32_t number;
    friend void PrintTo(const Stored& c, std::ostream* os) { *os << c.name; }
};

class SaveStoreReads : public SaveStoreTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(SaveStoreReads, ReadAsTheirDecimalNumber) {
    StoreRaw("Lifes", "Lifecount", GetParam().raw);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Lifecount, path, codec), GetParam().number);
}

// White space is dropped around and inside the Base64: "Mz A=" becomes "MzA=", which decodes to
// "30". The parameters are built before any fixture exists, so they use a temporary codec.
INSTANTIATE_TEST_SUITE_P(
    SaveStore, SaveStoreReads,
    ::testing::Values(Stored{"Plain", "Mg==", 2}, Stored{"BlanksAround", "  Mg==  ", 2},
                      Stored{"LineBreaksAndTabsAround", "\r\n\tMzA=\n", 30}, Stored{"SpaceInside", "Mz A=", 30},
                      // A byte-order mark and a no-break space before, an ideographic space after.
                      Stored{"UnicodeWhiteSpaceAround", "\xef\xbb\xbf\xc2\xa0MzA=\xe3\x80\x80", 30},
                      Stored{"LeadingPlus", EncryptandDecrypt().EnryptString("+7"), 7},
                      Stored{"Negative", EncryptandDecrypt().EnryptString("-4"), -4},
                      Stored{"Int32Minimum", EncryptandDecrypt().EnryptString("-2147483648"),
                             std::numeric_limits<std::int32_t>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

struct Unreadable {
    const char* name;
    std::string raw;
    const char* message;  ///< part of the error
    friend void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }
};

class SaveStoreUnreadable : public SaveStoreTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(SaveStoreUnreadable, RaiseAnErrorNamingTheValue) {
    StoreRaw("Lifes", "Lifecount", GetParam().raw);
    const std::string error = ReadError(SaveValue::Lifecount);
    EXPECT_NE(error.find("Lifes.Lifecount"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The first three fail at the Base64 step: nothing at all, three characters where four are needed,
// and a character outside the alphabet. The others decode but fail as numbers. A gap is allowed in
// the Base64 but not between decoded digits, and 2147483648 is one above the 32-bit maximum.
INSTANTIATE_TEST_SUITE_P(
    SaveStore, SaveStoreUnreadable,
    ::testing::Values(Unreadable{"Empty", "", "empty or not valid Base64"},
                      Unreadable{"NotBase64", "Mg=", "empty or not valid Base64"},
                      Unreadable{"BadCharacter", "M!==", "empty or not valid Base64"},
                      Unreadable{"Letters", EncryptandDecrypt().EnryptString("two"), "not a decimal integer"},
                      Unreadable{"Fraction", EncryptandDecrypt().EnryptString("1.5"), "not a decimal integer"},
                      Unreadable{"TwoSigns", EncryptandDecrypt().EnryptString("+-1"), "not a decimal integer"},
                      Unreadable{"DigitsWithGap", EncryptandDecrypt().EnryptString("1 2"), "not a decimal integer"},
                      Unreadable{"AboveInt32", EncryptandDecrypt().EnryptString("2147483648"), "in range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text reads are lenient where number reads raise an error: "MQ=" lacks one padding character and
// yields an empty string.
TEST_F(SaveStoreTest, RatedIsTextAndNotBase64ReadsAsEmpty) {
    EXPECT_EQ(SaveStore::ReadText(SaveValue::Rated, path, codec), "0");
    SaveStore::Write(SaveValue::Rated, 1, path, codec);
    EXPECT_EQ(SaveStore::ReadText(SaveValue::Rated, path, codec), "1");
    StoreRaw("RatingController", "Rated", " MQ== ");
    EXPECT_EQ(SaveStore::ReadText(SaveValue::Rated, path, codec), "1");
    StoreRaw("RatingController", "Rated", "MQ=");
    EXPECT_EQ(SaveStore::ReadText(SaveValue::Rated, path, codec), "");
}

TEST_F(SaveStoreTest, MissingRowOrTableIsAnError) {
    Exec(path, "DELETE FROM Lifes");
    EXPECT_EQ(ReadError(SaveValue::Lifecount), "no row with id 1 in table Lifes");
    Exec(path, "DROP TABLE Attack");
    EXPECT_EQ(ReadError(SaveValue::Pistol), "no such table: Attack");
    EXPECT_THROW(SaveStore::Write(SaveValue::Power, 1, path, codec), SqliteError);
}

// The inserted row gets id 2 and the original moves to 5, so the table has rows but none with id
// 1. The read must not fall back to another one.
TEST_F(SaveStoreTest, OnlyRowOneIsRead) {
    Exec(path, "INSERT INTO Lifes (Lifecount) VALUES ('OQ==')");
    Exec(path, "UPDATE Lifes SET id = 5 WHERE id = 1");
    EXPECT_EQ(ReadError(SaveValue::Lifecount), "no row with id 1 in table Lifes");
}

// SQLite itself accepts an empty file name and opens a temporary database that vanishes on
// closing, so a write there would be lost without an error.
TEST_F(SaveStoreTest, NoPathIsAnErrorNotATemporaryDatabase) {
    EXPECT_THROW(SaveStore::ReadInt(SaveValue::Lifecount, "", codec), SqliteError);
    EXPECT_THROW(SaveStore::Write(SaveValue::Lifecount, 1, "", codec), SqliteError);
}

// Records keep the stored Base64 undecoded. An absent row is an empty optional here, not an
// exception as in ReadInt.
TEST_F(SaveStoreTest, RowsSelectIntoTheirRecordsByColumnName) {
    SqliteConnection db(path);
    EXPECT_EQ(SaveStore::SelectRow<Lifes>(db, 1)->ToString(), "[Lifes: id=1, Lifecount=Mg==]");
    EXPECT_EQ(SaveStore::SelectRow<Levels>(db, 1)->ToString(), "[Levels: id=1, UnlockLevels=MA==]");
    EXPECT_EQ(SaveStore::SelectRow<RatingController>(db, 1)->ToString(), "[RatingController: id=1,Rated=MA==]");
    EXPECT_EQ(SaveStore::SelectRow<LoadingBackground>(db, 1)->ToString(), "[LoadingBackground: id=1, Image=MA==]");
    EXPECT_EQ(SaveStore::SelectRow<Attack>(db, 1)->ToString(), "[Attack: id=1, Pistol=MzA=, Rifle=NDA=, Power=MTA=]");
    EXPECT_FALSE(SaveStore::SelectRow<Lifes>(db, 2).has_value());
    EXPECT_EQ((sqlite_sequence{"Lifes", 1}.ToString()), "[sqlite_sequence: name=Lifes, seq=1]");
}

// The columns are shuffled, POWER and rifle differ in case, and an unknown column sits between
// them. Reading by position would return the wrong weapon's number.
TEST_F(SaveStoreTest, ColumnsMapByNameWhateverTheirOrderAndCase) {
    const std::string other = dataDir() + "/reordered.db";
    Exec(other, "CREATE TABLE Attack(POWER TEXT, extra TEXT, rifle TEXT, id INTEGER PRIMARY KEY, Pistol TEXT)");
    Exec(other, "INSERT INTO Attack VALUES ('MTA=', 'x', 'NDA=', 1, 'MzA=')");
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Pistol, other, codec), 30);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Rifle, other, codec), 40);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Power, other, codec), 10);
}

}  // namespace
}  // namespace tvtest
