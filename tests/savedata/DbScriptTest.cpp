/*
 * Drives the two start-up steps of the save database on real files: DataBaseConnection sets the
 * path and provides the file, then CreateTable fills it with tables and seed rows or throws. The
 * path travels between them in the static ConnectionString, which SaveStore's callers here pass on
 * as well, so a test that points it elsewhere sets it back or clears it before going on. Results
 * are read both with plain SQL and through SaveStore with the codec. The Android tests add the
 * case where the file first comes out of the application package.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SaveFixture.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends untouched, so two results are equal only if the files are equal byte
// for byte. A missing file gives an empty string just as an empty file does; where that difference
// matters the tests ask the file system.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Turns the exception into its text so that a test can compare the message in one line. If nothing
// is thrown, the placeholder at the end makes that comparison fail visibly.
std::string CreateError() {
    try {
        DbScript::CreateTable();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

using DbScriptTest = SaveTest;

// The two steps are checked one after the other, because the first leaves only an empty file and
// the second does all the SQL.
TEST_F(DbScriptTest, FirstStartCreatesTheFileTablesAndSeedRows) {
    ASSERT_FALSE(fs::exists(SavePath()));
    DbScript::DataBaseConnection();
    EXPECT_EQ(DbScript::ConnectionString, SavePath());
    ASSERT_TRUE(fs::is_regular_file(SavePath()));
    EXPECT_EQ(fs::file_size(SavePath()), 0u) << "an empty file, which SQLite takes as an empty database";

    DbScript::CreateTable();
    // Ordering by rowid gives the order of creation, which the failure tests below build on.
    // SQLite keeps a statement's text as it was written, so even a changed space in a column list
    // fails here. The table sqlite_sequence is left out since SQLite makes it by itself for
    // AUTOINCREMENT.
    EXPECT_EQ(Rows(SavePath(), "SELECT name, sql FROM sqlite_master WHERE name <> 'sqlite_sequence' ORDER BY rowid"),
              (std::vector<std::string>{
                  "Lifes|CREATE TABLE Lifes( id INTEGER PRIMARY KEY AUTOINCREMENT,Lifecount TEXT not null)",
                  "Levels|CREATE TABLE Levels( id INTEGER PRIMARY KEY AUTOINCREMENT,UnlockLevels TEXT not null)",
                  "RatingController|CREATE TABLE RatingController( id INTEGER PRIMARY KEY AUTOINCREMENT,Rated TEXT not null)",
                  "LoadingBackground|CREATE TABLE LoadingBackground( id INTEGER PRIMARY KEY AUTOINCREMENT,Image TEXT not null)",
                  "Attack|CREATE TABLE Attack( id INTEGER PRIMARY KEY AUTOINCREMENT,Pistol TEXT not null,Rifle TEXT "
                  "not null,Power TEXT not null)",
              }));
    // The values are Base64 text: "Mg==" is 2, "MA==" is 0, and the last table holds 30, 40 and
    // 10. The five closing lines are SQLite's counters with the last id given out per table; a
    // second insert would raise one to 2 even if its row were deleted again.
    EXPECT_EQ(Dump(SavePath()), (std::vector<std::string>{
                                    "1|text|Mg==",
                                    "1|text|MA==",
                                    "1|text|MA==",
                                    "1|text|MA==",
                                    "1|text|MzA=|text|NDA=|text|MTA=",
                                    "Attack|1",
                                    "Levels|1",
                                    "Lifes|1",
                                    "LoadingBackground|1",
                                    "RatingController|1",
                                }));

    // Reads the same rows back through the codec, so the stored text and the reading side are
    // shown to agree. Rated is read as text and Image as a 64-bit number, the others as int.
    EncryptandDecrypt codec;
    const std::string& path = DbScript::ConnectionString;
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Lifecount, path, codec), 2);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::UnlockLevels, path, codec), 0);
    EXPECT_EQ(SaveStore::ReadText(SaveValue::Rated, path, codec), "0");
    EXPECT_EQ(SaveStore::ReadInt64(SaveValue::Image, path, codec), 0);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Pistol, path, codec), 30);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Rifle, path, codec), 40);
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Power, path, codec), 10);
}

// The seed inserts bind their values; the file must hold what the double-quoted statements
// would have stored.
TEST_F(DbScriptTest, SeedRowsMatchTheQuotedInsertStatements) {
    // One database is made by the code under test, the other by sending the literal statements
    // below. SQLite takes a double-quoted word that names no column as a string, which is why
    // these inserts store text.
    MakeSave();
    const std::string literal = dataDir() + "/literal.db";
    for (const char* sql : {
             "CREATE TABLE Lifes( id INTEGER PRIMARY KEY AUTOINCREMENT,Lifecount TEXT not null); ",
             "CREATE TABLE Levels( id INTEGER PRIMARY KEY AUTOINCREMENT,UnlockLevels TEXT not null); ",
             "CREATE TABLE RatingController( id INTEGER PRIMARY KEY AUTOINCREMENT,Rated TEXT not null); ",
             "CREATE TABLE LoadingBackground( id INTEGER PRIMARY KEY AUTOINCREMENT,Image TEXT not null); ",
             "CREATE TABLE Attack( id INTEGER PRIMARY KEY AUTOINCREMENT,Pistol TEXT not null,Rifle TEXT not null,Power "
             "TEXT not null); ",
             "INSERT INTO  Lifes (Lifecount) Values (\"Mg==\")",
             "INSERT INTO  Levels (UnlockLevels) Values (\"MA==\")",
             "INSERT INTO  RatingController (Rated) Values (\"MA==\")",
             "INSERT INTO  LoadingBackground (Image) Values (\"MA==\")",
             "INSERT INTO  Attack (Pistol,Rifle,Power) Values (\"MzA=\",\"NDA=\",\"MTA=\")",
         }) {
        Exec(literal, sql);
    }
    // The dump shows the storage type beside each value, so a value bound as something other than
    // text would differ even if it looked the same.
    EXPECT_EQ(Dump(SavePath()), Dump(literal));
}

TEST_F(DbScriptTest, LaterStartsFailAtTheFirstTableAndChangeNothing) {
    MakeSave();
    EncryptandDecrypt codec;
    // Both values differ from the seeds (2 and 0), so a table made anew or a row seeded again
    // would show in the dump.
    SaveStore::Write(SaveValue::Lifecount, 1, DbScript::ConnectionString, codec);
    SaveStore::Write(SaveValue::UnlockLevels, 7, DbScript::ConnectionString, codec);
    const auto before = Dump(SavePath());
    // Taken after the writes. The bytes are compared once the connection step has run, the dump
    // once the creation step has failed.
    const std::string bytes = FileBytes(SavePath());

    DbScript::DataBaseConnection();
    EXPECT_EQ(DbScript::ConnectionString, SavePath());
    EXPECT_EQ(FileBytes(SavePath()), bytes) << "an existing file is neither replaced nor truncated";
    EXPECT_EQ(CreateError(), "table Lifes already exists");
    EXPECT_EQ(Dump(SavePath()), before);
}

TEST_F(DbScriptTest, FileWithLifesButAMissingTableIsNotRepaired) {
    DbScript::DataBaseConnection();
    // Makes the first table alone and gives it no row. Creation stops at its first statement, so
    // the four other tables stay missing and the count below stays 0.
    Exec(SavePath(), "CREATE TABLE Lifes( id INTEGER PRIMARY KEY AUTOINCREMENT,Lifecount TEXT not null); ");
    EXPECT_EQ(CreateError(), "table Lifes already exists");
    EXPECT_EQ(Rows(SavePath(), "SELECT name FROM sqlite_master WHERE name <> 'sqlite_sequence'"),
              (std::vector<std::string>{"Lifes"}));
    EXPECT_EQ(Rows(SavePath(), "SELECT count(*) FROM Lifes"), (std::vector<std::string>{"0"}));
}

TEST_F(DbScriptTest, ATableOtherThanLifesStopsTheCreationAndUndoesIt) {
    DbScript::DataBaseConnection();
    // RatingController is third in the order of creation. Lifes and Levels are therefore made
    // before the error, and their absence below shows that they were rolled back.
    Exec(SavePath(), "CREATE TABLE RatingController( id INTEGER PRIMARY KEY AUTOINCREMENT,Rated TEXT not null); ");
    EXPECT_EQ(CreateError(), "table RatingController already exists");
    EXPECT_EQ(Rows(SavePath(), "SELECT name FROM sqlite_master WHERE name <> 'sqlite_sequence' ORDER BY name"),
              (std::vector<std::string>{"RatingController"}))
        << "the tables made before it are gone again, and no seed row was inserted";
    EXPECT_EQ(Rows(SavePath(), "SELECT count(*) FROM RatingController"), (std::vector<std::string>{"0"}));
}

// A first start cut short half-way (here the last table cannot be made) once left four tables
// behind, and every later start then stopped at "table Lifes already exists" for good.
TEST_F(DbScriptTest, AFirstCreationFailingHalfWayLeavesNoTableAndALaterStartMakesThemAll) {
    DbScript::DataBaseConnection();
    // Tables and views share one set of names in SQLite, so this view blocks the fifth and last
    // table after the first four have succeeded.
    Exec(SavePath(), "CREATE VIEW Attack AS SELECT 1");
    EXPECT_EQ(CreateError(), "view Attack already exists");
    // This query does not filter out sqlite_sequence: SQLite adds it with the first AUTOINCREMENT
    // table, so its absence shows that it was undone too.
    EXPECT_EQ(Rows(SavePath(), "SELECT type, name FROM sqlite_master"), (std::vector<std::string>{"view|Attack"}))
        << "no table, no sequence, no seed row";

    Exec(SavePath(), "DROP VIEW Attack");
    DbScript::CreateTable();
    const std::string fresh = dataDir() + "/fresh.db";
    // CreateTable works on whatever path the static holds, so pointing it at a new file gives a
    // clean database to compare with.
    DbScript::ConnectionString = fresh;
    DbScript::CreateTable();
    EXPECT_EQ(Dump(SavePath()), Dump(fresh)) << "every table and seed row, as on an untroubled first start";
    // Has to be set back first, or the next call would try the comparison file instead of the
    // repaired save.
    DbScript::ConnectionString = SavePath();
    EXPECT_EQ(CreateError(), "table Lifes already exists") << "and the starts after that go on as before";
    EXPECT_EQ(Dump(SavePath()), Dump(fresh));
}

TEST_F(DbScriptTest, AFileThatIsNotADatabaseFailsWithSQLitesMessageAndIsKept) {
    // An output stream does not create folders, so the parent has to exist before the file is
    // written.
    fs::create_directories(fs::path(SavePath()).parent_path());
    std::ofstream(SavePath()) << "this is no database, but somebody's file";
    // Passes without an error because the content is not looked at in this step; SQLite reports it
    // only when the tables are to be made.
    DbScript::DataBaseConnection();
    EXPECT_EQ(CreateError(), "file is not a database");
    EXPECT_EQ(FileBytes(SavePath()), "this is no database, but somebody's file");
}

TEST_F(DbScriptTest, APathThatCannotBeCreatedFailsButIsStillSet) {
    fs::create_directories(SavePath());  // a folder where the file should be
    EXPECT_THROW(DbScript::DataBaseConnection(), std::runtime_error);
    EXPECT_EQ(DbScript::ConnectionString, SavePath()) << "set before anything can fail";
}

// The command finds the static by its class and member name, so renaming either one breaks it.
TEST_F(DbScriptTest, ConnectionStringIsAStaticTheAutomationReads) {
    DbScript::DataBaseConnection();
    EXPECT_EQ(Ok("static DbScript.ConnectionString")["value"], SavePath());
}

// Runs the same start-up as on Android. The package is an ordinary folder named like one, with the
// save under assets.
class AndroidSaveTest : public SaveTest {
protected:
    // The platform and the package path are set last, so nothing in the base set-up can replace
    // them.
    void SetUp() override {
        SaveTest::SetUp();
        tv::Device::SetPlatform(tv::PlatformKind::Android);
        package = dataDir() + "/package.apk";
        tv::Device::SetApplicationDataPath(package);
    }
    std::string CopyPath() const { return dataDir() + "/Tarnvale.db"; }
    /// A package whose assets/Tarnvale.db is a seeded save with `lives` lives.
    void MakePackage(int lives) {
        const std::string inPackage = package + "/assets/Tarnvale.db";
        fs::create_directories(package + "/assets");
        // Borrows the static to build the packaged save with the real creation code. It is cleared
        // at the end, so a path found in it later can only come from the connection step.
        DbScript::ConnectionString = inPackage;
        DbScript::CreateTable();
        SaveStore::Write(SaveValue::Lifecount, lives, inPackage, EncryptandDecrypt());
        DbScript::ConnectionString.clear();
    }
    std::string package;
};

// Five lives differ from the seed of 2, so reading 5 at the end proves that the packaged row was
// used.
TEST_F(AndroidSaveTest, MissingSaveIsCopiedOutOfThePackageAndItsRowsAreUsed) {
    MakePackage(5);
    DbScript::DataBaseConnection();
    EXPECT_EQ(DbScript::ConnectionString, CopyPath());
    EXPECT_EQ(FileBytes(CopyPath()), FileBytes(package + "/assets/Tarnvale.db"));
    EXPECT_EQ(CreateError(), "table Lifes already exists") << "the copied rows stay as they are";
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Lifecount, DbScript::ConnectionString, EncryptandDecrypt()), 5);
}

TEST_F(AndroidSaveTest, AnEmptyFileInThePackageIsFilledByTheCreationStep) {
    fs::create_directories(package + "/assets");
    // The temporary stream creates the file and closes it at the end of the statement, leaving it
    // empty.
    std::ofstream(package + "/assets/Tarnvale.db");
    DbScript::DataBaseConnection();
    ASSERT_EQ(fs::file_size(CopyPath()), 0u);
    DbScript::CreateTable();
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Lifecount, DbScript::ConnectionString, EncryptandDecrypt()), 2);
}

TEST_F(AndroidSaveTest, AnExistingSaveIsLeftAlone) {
    MakePackage(5);
    DbScript::DataBaseConnection();
    // Three different numbers tell the outcomes apart: 1 means the save was kept, 5 that it was
    // copied again, 2 that it was seeded afresh.
    SaveStore::Write(SaveValue::Lifecount, 1, DbScript::ConnectionString, EncryptandDecrypt());
    DbScript::DataBaseConnection();
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Lifecount, DbScript::ConnectionString, EncryptandDecrypt()), 1);
}

TEST_F(AndroidSaveTest, AMissingPackageFailsNamingTheAddressAndWritesNothing) {
    try {
        DbScript::DataBaseConnection();
        // FAIL returns from the test and throws nothing, so it does not end up in the catch below.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("jar:file://" + package + "!/assets/Tarnvale.db"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(DbScript::ConnectionString, CopyPath());
    // Even an empty file left behind would matter, since the next start would take it for an
    // existing save and not copy again.
    EXPECT_FALSE(fs::exists(CopyPath()));
}

}  // namespace
}  // namespace tvtest
