// Stocks on the display, the carried stocks in the save, the choice of weapon and auto-shoot on
// and off.
//
// The stocks live as the decimal texts of the counters; the save holds the carried stocks, which
// follow the counters downward only.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "savedata/DbScript.h"
#include "savedata/SaveStore.h"

namespace {

// The bounds are those of a 32-bit int but held in 64 bits, so a stock within them casts to int
// without loss and a sum can be tested before it is narrowed.
constexpr std::int64_t kMinStock = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxStock = std::numeric_limits<std::int32_t>::max();

}  // namespace

// The text is parsed anew on each call, so whatever was last written to the display is the stock.
// Text that is not a whole number within the bounds throws; it is not taken as 0.
int Player::CounterValue(const tv::Handle<tv::Text>& counter, const char* field) {
    const std::string& text = Need(counter, field).text;
    if (auto n = SaveStore::ParseDecimal(text, kMinStock, kMaxStock)) return static_cast<int>(*n);
    throw std::runtime_error(std::string("Player.") + field + " does not hold a whole number: \"" + text + "\"");
}

// Exactly one of the two objects is active afterwards. A negative count shows as empty, the same
// way SpendBullet treats it.
void Player::ShowStock(int count, tv::Object& zero, tv::Object& countImage) {
    zero.SetActive(count <= 0);
    countImage.SetActive(count > 0);
}

// The sum is checked before the text is written, so a throw leaves the counter as it was. A
// counter of 15 and an amount of 30 give "45"; source only names the origin in the error.
void Player::AddToCounter(const tv::Handle<tv::Text>& counter, const char* field, std::int64_t amount,
                          const std::string& source) {
    const std::int64_t sum = std::int64_t{CounterValue(counter, field)} + amount;
    if (sum < kMinStock || sum > kMaxStock) {
        throw std::runtime_error(std::string("Player.") + field + " would overflow with " + source);
    }
    Need(counter, field).text = std::to_string(sum);
}

void Player::ShowStocks() {
    ShowStock(CounterValue(txtShotGunBullets, "txtShotGunBullets"), Need(ImageShotBulletZero, "ImageShotBulletZero"),
              Need(ImageShotBulletCount, "ImageShotBulletCount"));
    ShowStock(CounterValue(txtPistolBullets, "txtPistolBullets"), Need(ImagePistolBulletsZero, "ImagePistolBulletsZero"),
              Need(ImagePistolBulletCount, "ImagePistolBulletCount"));
    ShowStock(CounterValue(txtPunchCount, "txtPunchCount"), Need(ImagePunchZero, "ImagePunchZero"),
              Need(ImagePunchCount, "ImagePunchCount"));
}

// The carried stocks are added to what the counters already show, not put in their place, so a
// second call would count them twice. DbScript::ConnectionString must hold the save's path by
// then. If a later read throws, the counters before it keep their new values and the images are
// not refreshed.
void Player::LoadAttackProperties() {
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    auto add = [this](const tv::Handle<tv::Text>& counter, const char* field, SaveValue carried) {
        AddToCounter(counter, field, SaveStore::ReadInt(carried, ConnectionString, *EncryptInstance),
                     "the carried " + SaveStore::Name(carried));
    };
    add(txtPistolBullets, "txtPistolBullets", SaveValue::Pistol);
    add(txtShotGunBullets, "txtShotGunBullets", SaveValue::Rifle);
    add(txtPunchCount, "txtPunchCount", SaveValue::Power);
    ShowStocks();
}

// Lowers the carried stock to AttackCount but never raises it. With 30 stored and 45 on display,
// the shots down to 30 write nothing; the next one leaves 29, and 29 is saved. Bullets gained
// during play are thus used up before the carried ones.
void Player::DrainAttackinDB(const std::string& Property, int AttackCount) {
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    SaveValue column;
    // Two names differ from their columns: "ShotGun" goes to Rifle and "Punch" to Power. The match
    // is exact, and an unknown name returns without touching the save.
    if (Property == "ShotGun") {
        column = SaveValue::Rifle;
    } else if (Property == "Pistol") {
        column = SaveValue::Pistol;
    } else if (Property == "Punch") {
        column = SaveValue::Power;
    } else {
        return;
    }
    const std::int32_t stored = SaveStore::ReadInt(column, ConnectionString, *EncryptInstance);
    if (AttackCount >= stored) return;
    SaveStore::Write(column, AttackCount, ConnectionString, *EncryptInstance);
}

// The manual shoot buttons go away while auto-shoot is on; ArrangeWepon checks the same flag so
// that a change of weapon does not bring them back.
void Player::AutoShootYes() {
    AutoShoot = true;
    Need(EnableAutoShoot, "EnableAutoShoot").SetActive(true);
    Need(DisableAutoShoot, "DisableAutoShoot").SetActive(false);
    Need(ShootButton, "ShootButton").SetActive(false);
    Need(ShootButtonLeft, "ShootButtonLeft").SetActive(false);
}

void Player::AutoShootNo() {
    AutoShoot = false;
    Need(EnableAutoShoot, "EnableAutoShoot").SetActive(false);
    Need(DisableAutoShoot, "DisableAutoShoot").SetActive(true);
    // With the bare hand the buttons stay hidden; ArrangeWepon shows them once a gun is chosen.
    if (wepon > 1) {
        Need(ShootButton, "ShootButton").SetActive(true);
        Need(ShootButtonLeft, "ShootButtonLeft").SetActive(true);
    }
}

void Player::WeponChange() {
    if (Dead) return;
    // Hand, pistol, shotgun, hand; an empty gun can be chosen.
    wepon = wepon >= 3 ? 1 : wepon + 1;
    ArrangeWepon();
}

// Brings images, models, buttons and flags into line with wepon. Shoot picks its gun by the pistol
// and rifle flags while Fun_AutoShoot goes by wepon, so both must change together here. A value
// other than 1 to 3 changes nothing.
void Player::ArrangeWepon() {
    if (wepon == 1) {
        tv::Object& hint = Need(SwitchHandImage, "SwitchHandImage");
        if (LevelName <= 0 && hint.activeSelf()) hint.SetActive(false);
        Need(HandImage, "HandImage").SetEnabled(true);
        Need(PistolImage, "PistolImage").SetEnabled(false);
        Need(RifleImage, "RifleImage").SetEnabled(false);
        Need(PistolGO, "PistolGO").SetActive(false);
        Need(RifleGO, "RifleGO").SetActive(false);
        Need(ShootButton, "ShootButton").SetActive(false);
        Need(ShootButtonLeft, "ShootButtonLeft").SetActive(false);
        // The firing pose ends at once here, without waiting for ShootingTime to run out.
        Need(anim, "anim").SetBool("Back", false);
        shooting = false;
        pistol = false;
        rifle = false;
        // Fun_AutoShoot returns early for the hand while auto-shoot is on, so a marker left
        // showing would stay unless it were hidden here.
        Need(CrossAim, "CrossAim").SetActive(false);
        Need(AimRound, "AimRound").SetActive(false);
        // Only a player without movement input is straightened.
        if (input.x == 0 && input.y == 0) {
            // Stand upright, keeping the heading.
            transform().SetRotation(tv::math::Euler(0, transform().eulerAngles().y, 0));
        }
    } else if (wepon == 2 || wepon == 3) {
        const bool isPistol = wepon == 2;
        Need(HandImage, "HandImage").SetEnabled(false);
        Need(PistolImage, "PistolImage").SetEnabled(isPistol);
        Need(RifleImage, "RifleImage").SetEnabled(!isPistol);
        Need(PistolGO, "PistolGO").SetActive(isPistol);
        Need(RifleGO, "RifleGO").SetActive(!isPistol);
        if (!AutoShoot) {
            Need(ShootButton, "ShootButton").SetActive(true);
            Need(ShootButtonLeft, "ShootButtonLeft").SetActive(true);
        }
        Need(AimRound, "AimRound").SetActive(true);
        pistol = isPistol;
        rifle = !isPistol;
    }
}

// While drink is set, Shoot merely shows an alert and Fun_AutoShoot holds its fire; this ends that
// state 2.9 seconds after the sequence starts.
tv::Sequence Player::WaitAlert() {
    co_await tv::Wait(2.9);
    drink = false;
    Need(TonicGO, "TonicGO").SetActive(false);
}
