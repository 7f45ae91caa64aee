#pragma once
// A fresh data folder per test (from EngineTest), the save made in it on demand, and direct SQL
// to look inside the file or to damage it.
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "savedata/DbScript.h"
#include "savedata/SqliteConnection.h"
#include "support/EngineFixture.h"

namespace tvtest {

class SaveTest : public EngineTest {
protected:
    /// The first start of the game on this data folder.
    void MakeSave() {
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
    }
    std::string SavePath() const { return dataDir() + "/StreamingAssets/Tarnvale.db"; }

    /// Runs statements on a file outside the game's access helpers.
    static void Exec(const std::string& path, const std::string& sql) { SqliteConnection(path).Execute(sql); }
    /// Every row of a query, each row's columns joined with "|".
    static std::vector<std::string> Rows(const std::string& path, const std::string& sql) {
        SqliteConnection db(path);
        SqliteStatement st = db.Prepare(sql);
        std::vector<std::string> out;
        while (st.Step()) {
            std::string row;
            for (int i = 0; i < st.columnCount(); ++i) row += (i ? "|" : "") + st.columnText(i);
            out.push_back(row);
        }
        return out;
    }
    /// Everything the game stores, with the type SQLite keeps for each value.
    static std::vector<std::string> Dump(const std::string& path) {
        std::vector<std::string> out;
        for (const char* q : {"SELECT id, typeof(Lifecount), Lifecount FROM Lifes",
                              "SELECT id, typeof(UnlockLevels), UnlockLevels FROM Levels",
                              "SELECT id, typeof(Rated), Rated FROM RatingController",
                              "SELECT id, typeof(Image), Image FROM LoadingBackground",
                              "SELECT id, typeof(Pistol), Pistol, typeof(Rifle), Rifle, typeof(Power), Power FROM Attack",
                              "SELECT name, seq FROM sqlite_sequence ORDER BY name"}) {
            for (auto& r : Rows(path, q)) out.push_back(r);
        }
        return out;
    }
};

}  // namespace tvtest
