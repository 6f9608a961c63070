#include "game/framework/standins.hpp"

#include "game/combat/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"

namespace game::standin {

namespace {
class Marker : public rt::Instance {
public:
    Marker() { visible = false; }
};
}  // namespace

void init_plat_groups(GameState&) {}
void platforms_combine(rt::World&) {}
void popup_init_start(rt::World&) {}
void popup_init_clear(rt::World& world) { state(world).stage.showLives = 0; }
void popup_init_gameover(rt::World& world) { state(world).stage.showLives = 0; }
void start_pause(rt::World&) {}
void dropship_init(rt::World&, double, double, int) {}
void dropship_init_checkpoint(rt::World&) {}
void set_checkpoint_on(rt::World&, rt::Instance&) {}
void set_language_text(GameState&) {}
void set_mission_text(GameState&) {}

void register_kinds(rt::KindRegistry& kinds) {
    kinds.add<Marker>(kPlayerStart, "player_start", rt::kNone);
    kinds.add<Marker>(kPlayerStartLeft, "player_start_left", rt::kNone);
    kinds.add<EnemyParent>(kEnemyParent, "enemy_parent", rt::kNone);
    kinds.add<Marker>(kPlayer, "player", rt::kNone);
    kinds.add<Marker>(kPlayerTeleport, "player_teleport", rt::kNone);
    kinds.add<Marker>(kBossExplode, "boss_explode", rt::kNone);
    kinds.add<Marker>(kHumanDeadPlayer, "human_dead_player", rt::kNone);
    kinds.add<Marker>(kPlayerElecDead, "player_elec_dead", rt::kNone);
    kinds.add<Marker>(kEnemyPointersDraw, "enemy_pointers_draw", rt::kNone);
    kinds.add<Marker>(kCheckpointPointer, "checkpoint_pointer", rt::kNone);
    kinds.add<Marker>(kCheckpoint, "checkpoint", rt::kNone);
    kinds.add<Marker>(kHud, "hud", rt::kNone);
    kinds.add<Marker>(kBackDarken, "back_darken", rt::kNone);
    kinds.add<Marker>(kPauseScreen, "pause_screen", rt::kNone);
    kinds.add<Marker>(kMobileControls, "mobilecontrols", rt::kNone);
    kinds.setting<EnemyParent>(kEnemyParent, "hits", &EnemyParent::hits);
    kinds.setting<EnemyParent>(kEnemyParent, "canfiremax", &EnemyParent::canfiremax);
}

}  // namespace game::standin
