#include "savedata/DbScript.h"

#include <stdexcept>
#include <thread>

#include "platform/device/Device.h"
#include "platform/scenefile/Fields.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SqliteConnection.h"

TV_REGISTER_COMPONENT(DbScript) { t.Static("ConnectionString", &DbScript::ConnectionString); }

namespace {

constexpr const char* kCreateStatements[] = {
    "CREATE TABLE Lifes( id INTEGER PRIMARY KEY AUTOINCREMENT,Lifecount TEXT not null); ",
    "CREATE TABLE Levels( id INTEGER PRIMARY KEY AUTOINCREMENT,UnlockLevels TEXT not null); ",
    "CREATE TABLE RatingController( id INTEGER PRIMARY KEY AUTOINCREMENT,Rated TEXT not null); ",
    "CREATE TABLE LoadingBackground( id INTEGER PRIMARY KEY AUTOINCREMENT,Image TEXT not null); ",
    "CREATE TABLE Attack( id INTEGER PRIMARY KEY AUTOINCREMENT,Pistol TEXT not null,Rifle TEXT not null,Power TEXT not null); ",
};

struct SeedRow {
    const char* prefix;
    std::initializer_list<const char*> values;
};

const SeedRow kSeedRows[] = {
    {"INSERT INTO  Lifes (Lifecount) Values (", {"2"}},
    {"INSERT INTO  Levels (UnlockLevels) Values (", {"0"}},
    {"INSERT INTO  RatingController (Rated) Values (", {"0"}},
    {"INSERT INTO  LoadingBackground (Image) Values (", {"0"}},
    {"INSERT INTO  Attack (Pistol,Rifle,Power) Values (", {"30", "40", "10"}},
};

constexpr const char* kFileName = "Tarnvale.db";

}  // namespace

std::string DbScript::SavePath() {
    if (tv::Device::platform() == tv::PlatformKind::Android) return tv::Device::persistentDataPath() + "/" + kFileName;
    return tv::Device::dataPath() + "/StreamingAssets/" + kFileName;
}

void DbScript::DataBaseConnection() {
    ConnectionString = SavePath();
    if (tv::Device::platform() == tv::PlatformKind::Android) {
        if (tv::Device::FileExists(ConnectionString)) return;
        // The first run copies the save the package carries. Local reads are done at once;
        // the wait stays so a slower source keeps the same blocking contract.
        const tv::AddressRead read =
            tv::Device::ReadAddress("jar:file://" + tv::Device::applicationDataPath() + "!/assets/" + kFileName);
        while (!read.isDone()) std::this_thread::yield();
        if (read.failed()) throw std::runtime_error(read.error());
        tv::Device::WriteAllBytes(ConnectionString, read.bytes());
        return;
    }
    if (!tv::Device::FileExists(ConnectionString)) tv::Device::CreateEmptyFile(ConnectionString);
}

void DbScript::CreateTable() {
    SqliteConnection db(ConnectionString);
    // All or nothing: a first start cut short (killed, or a statement failing) must not leave
    // some tables behind, or every later start would stop at "table ... already exists" with
    // the rest still missing.
    db.Transaction([&] {
        for (const char* sql : kCreateStatements) db.Execute(sql);
        // Seed values are bound as TEXT: the same bytes the double-quoted literals would store.
        EncryptandDecrypt codec;
        for (const SeedRow& row : kSeedRows) {
            std::string sql = row.prefix;
            for (std::size_t i = 0; i < row.values.size(); ++i) sql += i == 0 ? "?" : ",?";
            sql += ")";
            SqliteStatement st = db.Prepare(sql);
            int index = 1;
            for (const char* value : row.values) st.BindText(index++, codec.EnryptString(value));
            st.Run();
        }
    });
}
