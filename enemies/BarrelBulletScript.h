#pragma once
// The explosion of a barrel: the object a shot places where its bullet met the barrel (the
// template Player.ImpactExploationVfx, with an audio source and a fire ball among its children).
// Once, before its first frame, it bursts: zombies, the player and the people within 9 m are
// thrown and hurt, each once, by the innermost of three rings that reaches it (close 2.2 m,
// medium 6 m, long 9 m; the player and the people are spared by the long ring). Whatever still
// carries the mark of an earlier blast is left alone. Over a barrel that had already burst it
// only clicks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {
class AudioSource;
class Collider;
class Object;
}  // namespace tv

class BarrelBulletScript final : public tv::Component {
    friend struct tv::TypeDescriber<BarrelBulletScript>;

  public:
    bool NoExploation = false;  ///< set by the shot: the barrel had already burst, so nothing is harmed

    void Start() override;

  private:
    struct Ring;

    std::vector<tv::Handle<tv::Collider>> CloseObjectColiders;   ///< within 2.2 m, as the physics found them
    std::vector<tv::Handle<tv::Collider>> MediumObjectColiders;  ///< within 6 m
    std::vector<tv::Handle<tv::Collider>> LongObjectColiders;    ///< within 9 m
    tv::Handle<tv::AudioSource> BarrelBulletAudio;  ///< first audio source on the object or below

    /// Throws and hurts what `struck` carries, if the ring reaches it and no blast has marked it.
    void Reach(tv::Object& struck, const Ring& ring);
};
