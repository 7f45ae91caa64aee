// Zombies made from imperfect content: an unknown voice, missing clips. They fight on in silence.
#include "EnemyFixture.h"
#include "platform/core/MathUtil.h"

namespace tvtest {
namespace {

/// Empties the zombie clip lists (bound by the play scene's first start) for one test and puts
/// them back after it.
class MissingZombieClips {
  public:
    MissingZombieClips() {
        using C = GameSceneAudioSourceClips;
        for (auto* list :
             {&C::EnemyRespawnAudio, &C::EnemyAttackAudio, &C::EnemyGutAudio, &C::EnemyDeadAudio}) {
            saved_.push_back({list, *list});
            *list = std::vector<tv::AudioClipRef>(list->size());  // every entry missing
        }
        C::EnemyAttackAudio.clear();  // and one list shorter than the hitboxes expect
    }
    ~MissingZombieClips() {
        for (auto& [list, clips] : saved_) *list = clips;
    }

  private:
    std::vector<std::pair<std::vector<tv::AudioClipRef>*, std::vector<tv::AudioClipRef>>> saved_;
};

class BadZombie : public EnemyTest {
  protected:
    /// A fight of one zombie: its spawn leap, a blow on the player, two hits and its removal.
    /// Its voice object `voice` stays silent throughout; its limb plays `limbPlays` sounds.
    void Fight(const std::string& zombie, const std::string& voice, int limbPlays) {
        const int voiceBefore = Plays(zombie + "/" + voice);
        Zombie(zombie).JumpAttack = false;
        Zombie(zombie).anim->Play("Jump Attack");
        Step(3);
        EXPECT_TRUE(Zombie(zombie).JumpAttack);
        Zombie(zombie).anim->Play("Idle");
        Zombie(zombie).Distance = 1.5f;
        PlaceAt(zombie, 1.2f);
        Obj(zombie).transform().SetRotation(tv::math::Euler(0, 270, 0));
        Step(3);
        EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 99) << "its blows land";
        Health(zombie).TakeDamage(40);
        Health(zombie).TakeDamage(60);
        EXPECT_TRUE(Zombie(zombie).Dead);
        EXPECT_EQ(Plays(zombie + "/" + voice), voiceBefore);
        EXPECT_EQ(Plays(zombie + "/WarZombieRightForeArm"), limbPlays);
        StepSeconds(2.6);
        EXPECT_FALSE(Exists(zombie));
        EXPECT_EQ(Player::KilledEnemy, 1);
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    }
    int Plays(const std::string& source) { return Ok("get " + source + " AudioSource.plays")["value"]; }
};

TEST_F(BadZombie, AZombieWhoseVoiceHasAnotherNameFightsAndDiesInSilence) {
    ZombieKind odd;
    odd.templateName = "OddVoice";
    odd.audioName = "MonsterAudio";
    RegisterZombie(odd);
    AddZombie("DynamicZombies", "Z", 20, "OddVoice");
    AddZombie("DynamicZombies", "Other", 40);
    Begin();
    const auto fields = Ok("get DynamicZombies/Z Enemy")["fields"];
    EXPECT_EQ(fields["RespawnAudio"], "");
    EXPECT_EQ(fields["GutAudio"], "");
    EXPECT_EQ(fields["DeadAudio"], "");
    Fight("DynamicZombies/Z", "MonsterAudio", 1);
}

TEST_F(BadZombie, MissingClipsAreSilence) {
    AddZombie("DynamicZombies", "Z");
    AddZombie("DynamicZombies", "Other", 40);
    Begin();
    MissingZombieClips missing;
    Ok("call DynamicZombies/Z Enemy.BindAudio");
    Fight("DynamicZombies/Z", "WarZombieAudio", 0);
}

}  // namespace
}  // namespace tvtest
