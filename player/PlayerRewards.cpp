// The stocks a finished rewarded video adds: on the counters of the display only; the carried
// stocks in the save follow the counters downward only, so a reward is never written there.
#include "player/Player.h"

namespace {

struct Reward {
    int pistol, shotGun, power;
    const char* source;
};

constexpr Reward kLosePanelVideo{3, 3, 1, "the video's reward"};
constexpr Reward kGiftVideo{15, 15, 2, "the gift"};

void Grant(Player& p, const Reward& r) {
    // Counter by counter: one that holds no number stops the reward there.
    Player::AddToCounter(p.txtPistolBullets, "txtPistolBullets", r.pistol, r.source);
    Player::AddToCounter(p.txtShotGunBullets, "txtShotGunBullets", r.shotGun, r.source);
    Player::AddToCounter(p.txtPunchCount, "txtPunchCount", r.power, r.source);
    p.ShowStocks();
}

}  // namespace

void Player::AddAttackElements_Via_Advertisment() {
    Grant(*this, kLosePanelVideo);
}

void Player::AddAttackElements_Via_Gift_Advertisment() {
    Grant(*this, kGiftVideo);
}
