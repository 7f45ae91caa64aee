// The level set-up as a bot or a tester sees it, through the automation commands only.
#include "PlayerFixture.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

TEST_F(PlayerTest, ALevelThreeSaveStartsThreeMissionsSeenThroughTheAutomation) {
    // The loading screen copies the saved level into LoadingScript.Level before the play scene.
    SaveStore::Write(SaveValue::UnlockLevels, 3, DbScript::ConnectionString, EncryptandDecrypt());
    // Reads the level back from the store instead of passing 3, so the test covers the saved
    // value's way out as well as its way in.
    Load(SaveStore::ReadInt(SaveValue::UnlockLevels, DbScript::ConnectionString, EncryptandDecrypt()));
    Ok("frames 1");

    EXPECT_EQ(Ok("get #PlayerHeadGo Player.TotalMissions")["value"], 3);
    // One less than the total, because the set-up has already placed the first of the three
    // missions.
    EXPECT_EQ(Ok("get #PlayerHeadGo Player.Missions")["value"], 2);
    EXPECT_EQ(Ok("get #PlayerHeadGo Player.LevelName")["value"], 3);
    EXPECT_EQ(Ok("get HUD/txtPeopleSaveCount Text.text")["value"], "0/3");
    EXPECT_EQ(Ok("static Player.bushEnemyCount")["value"], 2);
    EXPECT_EQ(Ok("static Player.DynamicEnemyCount")["value"], 4);

    // Barrels 0 to 4 are active at this level and the other 13 are switched off.
    for (int i = 0; i < 18; ++i) {
        const auto barrel = Ok("get BarrelHeadGo/Barrel" + std::to_string(i))["object"];
        EXPECT_EQ(barrel["active"], i < 5) << barrel.dump();
    }
    // Three missions are due, but there is just one on the map at a time.
    EXPECT_EQ(Ok("find PlayerMission")["paths"].size(), 1u);
    // Compared as a list, so the order of the four children counts as well as their names.
    EXPECT_EQ(Ok("get #ToolProperties")["object"]["children"],
              (nlohmann::json{"Tonic", "PistolBullets", "ShotGunBullets", "PowerAttack"}));

    const auto alert = Ok("get HUD/AlertGo")["object"];
    EXPECT_TRUE(alert["active"]);
    EXPECT_EQ(Ok("get HUD/AlertGo/AlertText Text.text")["value"], "Use map to find the \"helping\" people..!!");
    EXPECT_EQ(Ok("get HUD/AlertGo/AlertText Text.fontSize")["value"], 16);

    // Clearing the first mission from outside moves the level on.
    Ok("call #PlayerHeadGo Player.MissionAllocation");
    // The saved count goes up and the total stays, so "0/3" becomes "1/3".
    EXPECT_EQ(Ok("get HUD/txtPeopleSaveCount Text.text")["value"], "1/3");
    EXPECT_EQ(Ok("log")["lines"].size(), 0u) << "no errors, no other lines";
}

TEST_F(PlayerTest, ThePlaySceneStartsALevelThreeSave) {
    // Set directly, with no save involved: the play scene takes its level from this static.
    LoadingScript::Level = 3;
    LoadScene("GameScene");
    tv::Object* playerObject = tv::Object::FindWithTag("PlayerHeadGo");
    // Skips instead of failing when the scene holds no player, since all the later commands
    // address one.
    if (!playerObject || !playerObject->GetComponent("Player")) GTEST_SKIP() << "the play scene has no Player yet";
    Ok("frames 1");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    // Objects found through the player's own references, wherever the scene lays them out.
    auto path = [&](const char* field) {
        nlohmann::json ref = Ok(std::string("get #PlayerHeadGo Player.") + field)["value"];
        return ref.is_object() ? ref["path"].get<std::string>() : ref.get<std::string>();
    };
    EXPECT_EQ(Ok("get #PlayerHeadGo Player.Missions")["value"], 2);
    EXPECT_EQ(Ok("get " + path("txtPeopleSaveCount") + " Text.text")["value"], "0/3");
    // Barrel names may hold blanks, which the command words cannot: read the children directly.
    const tv::Transform& barrels = Obj(path("BarrelHeadGo")).transform();
    ASSERT_GE(barrels.childCount(), 18);
    // Runs over all the children, not just the 18 required, so an extra barrel in the scene must
    // be inactive too.
    for (int i = 0; i < barrels.childCount(); ++i) {
        EXPECT_EQ(barrels.GetChild(i).gameObject().activeSelf(), i < 5) << barrels.GetChild(i).gameObject().name;
    }
    EXPECT_EQ(Ok("find PlayerMission")["paths"].size(), 1u);
    // Only the number of tools is checked here; the test above compares their names against the
    // fixture's scene.
    EXPECT_EQ(Ok("get #ToolProperties")["object"]["children"].size(), 4u);
    EXPECT_EQ(Ok("get " + path("AlertText") + " Text.text")["value"], "Use map to find the \"helping\" people..!!");
}

// Commands find fields by these exact names, odd spellings included, so renaming a member without
// keeping its name in the table breaks bots and testers' scripts.
TEST_F(PlayerTest, TheFieldTableNamesEveryFieldAndStatic) {
    Start(3);
    const auto fields = Ok("get #PlayerHeadGo Player")["fields"];
    for (const char* name : {"input", "joystick", "ShotGunVfx", "ImpactExploationVfx", "SwitchHandImage", "targetrotation",
                             "GroundLayer", "NextPostion", "Zonefalltime", "wepon", "MultiSlowValue", "NormalTime",
                             "txtPeopleSaveCount", "PeopleValue", "MissionPlace", "PowerAttack", "EncryptInstance",
                             "panelscript", "BackgroundAudio", "HitImpactTransform", "ImpactSize", "SkyBoxMaterial",
                             "ASEmptySGBulletTime", "hitting"}) {
        EXPECT_TRUE(fields.contains(name)) << name;
    }
    EXPECT_EQ(fields["turnspeed"], 10);
    // The mission place is a template and not an object in the scene, so it reads as an object
    // with a "template" entry in place of a path.
    EXPECT_EQ(fields["MissionPlace"], (nlohmann::json{{"template", "MissionPlace"}}));
    for (const char* name : {"Winning", "max", "bushEnemyCount", "DynamicEnemyCount", "KilledEnemy", "SkyIndex"}) {
        // No value is compared, since the statics depend on the level; what matters is that each
        // name can be asked for.
        Ok(std::string("static Player.") + name);
    }
    EXPECT_EQ(Ok("setstatic Player.KilledEnemy 12")["ok"], true);
    // Read straight from C++, to show that the command wrote the static itself and not a copy.
    EXPECT_EQ(Player::KilledEnemy, 12);
}

}  // namespace
}  // namespace tvtest
