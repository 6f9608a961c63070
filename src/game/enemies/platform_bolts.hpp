// The platform-release bolt `plat_release`: a small shootable clamp placed just under a
// platform. It does nothing by itself; its first hurting hit removes the platform above it
// with a crumbling animation over the platform's whole extent, leaves the platform's remains
// (the second frame of its sprite, when it has one) and blows the bolt up. Whatever stood on
// the platform falls. A bolt with no platform above it (another bolt under the same platform
// went first) only explodes and goes. The bolt counts toward clearing the stage.
//
// `plat_releasable` is the platform made for bolts: frame 0 whole, frame 1 its remains. Having
// two frames it is never merged with its neighbours, so its bolt always finds it.
#pragma once

#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprPlatRelease = "spr_plat_release";
inline constexpr const char* kSprPlatReleasable = "spr_plat_releasable";
inline constexpr const char* kSprPlatformDisappear = "spr_platform_disappear";  // 8 px wide

class PlatRelease : public EnemyParent {
  public:
    void on_create() override;  // platform_release_init
};

// The release, on the bolt's first hurting hit.
void platform_release_hit(EnemyParent& e, bool hurt);

// Registers the bolt and the releasable platform.
void register_platform_bolt_kinds(rt::KindRegistry& kinds);

}  // namespace game
