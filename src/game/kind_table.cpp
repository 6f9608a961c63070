/*
 * Holds one constant row for each kind, and from these rows a family's code gets the number, name,
 * parent, sprite and hit function of the kinds it registers. A family calls bind_kind with a
 * number and a factory; the row supplies the rest, and the new kind comes back for further setup.
 * The table is checked twice: rows_valid tests its own consistency while compiling, and
 * check_every_row_bound compares it with the registry at run time, once the families have
 * registered. The two game_data functions keep the game's own record of a kind in a slot of the
 * registry that has no fixed type.
 */
#include "game/kind_table.hpp"

#include <any>
#include <string>

#include "game/enemies/big_floaters.hpp"
#include "game/enemies/big_humanoids.hpp"
#include "game/enemies/big_robots.hpp"
#include "game/enemies/big_turrets.hpp"
#include "game/enemies/bouncers.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/followers.hpp"
#include "game/enemies/generators.hpp"
#include "game/enemies/grouped_flyers.hpp"
#include "game/enemies/hider_tank.hpp"
#include "game/enemies/hover_tanks.hpp"
#include "game/enemies/laser_turrets.hpp"
#include "game/enemies/motherships.hpp"
#include "game/enemies/mover_robots.hpp"
#include "game/enemies/platform_bolts.hpp"
#include "game/enemies/shielded_flyers.hpp"
#include "game/enemies/sky_floater.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/enemies/spawners.hpp"
#include "game/enemies/speeders.hpp"
#include "game/enemies/spy_bot.hpp"
#include "game/enemies/trolls.hpp"
#include "game/enemies/turrets.hpp"
#include "game/enemies/walkers.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "game/enemies/wall_spiders.hpp"

namespace game {

namespace {

// Names the fifth field of a row, so that a bare `true` need not be read by counting commas. Rows
// are filled by position: one that needs a hit function but is not fixed has to write `false` here
// first, as enemy1 does. bind_kind does not act on this mark; it can be read from the row through
// kind_table or kind_row. The mark is set row by row and does not follow the parent: wall_parent
// has it, while its child wall_1 does not.
constexpr bool kFixed = true;

// Parents come before their children. A new kind takes a free number in its family's block
// (src/game/kinds.hpp) and one row here.
constexpr KindRow kRows[] = {
    // Solids.
    {kAllPlatWalls, "all_plat_walls", rt::kNone, {}, kFixed},
    {kPlatformBase, "platform_base", kAllPlatWalls, {}, kFixed},
    {kWallParent, "wall_parent", kAllPlatWalls, {}, kFixed},
    {kLadder, "ladder", rt::kNone, {}, kFixed},
    {kWall1, "wall_1", kWallParent, "spr_wall_1"},
    {kWall2, "wall_2", kWallParent, "spr_wall_2"},
    {kWall3, "wall_3", kWallParent, "spr_wall_3"},
    {kWall4, "wall_4", kWallParent, "spr_wall_4"},
    {kWall5, "wall_5", kWallParent, "spr_wall_5"},
    {kWall6, "wall_6", kWallParent, "spr_wall_6"},
    {kLadderPiece, "ladder_1", kLadder, "spr_ladder"},
    // Markers, decorations and props.
    {kBoundaryLeft, "boundary_left", rt::kNone, "spr_boundary"},
    {kBoundaryRight, "boundary_right", rt::kNone, "spr_boundary"},
    {kWallDetail, "wall_detail", rt::kNone, "spr_wall_detail"},
    {kWallCorner, "wall_corner", rt::kNone, "spr_wall_corner"},
    {kOGeneral, "o_general"},
    {kTp, "tp", rt::kNone, "spr_tp"},
    {kCoin, "coin", rt::kNone, "spr_coin"},
    {kPlatMoveBase, "plat_move_base", kPlatformBase},
    {kPlatMove1, "plat_move1", kPlatMoveBase, "spr_plat_move1"},
    {kTeleportBase, "teleport_base"},
    {kTeleportRed, "teleport_red", kTeleportBase, "spr_teleport_red"},
    {kTeleportBlue, "teleport_blue", kTeleportBase, "spr_teleport_blue"},
    {kTeleportGreen, "teleport_green", kTeleportBase, "spr_teleport_green"},
    {kTeleportPurple, "teleport_purple", kTeleportBase, "spr_teleport_purple"},
    {kTrigBase, "trig_base"},
    {kTrigTargetBase, "trig_target_base", kWallParent},
    {kTriggerV, "trigger_v", kTrigBase, "spr_lazer_trigger_vert"},
    {kVSlideDoor, "v_slide_door", kTrigTargetBase, "spr_v_slide_door"},
    {kVSlideDoorOpen1, "v_slide_door_open_1", kTrigTargetBase, "spr_v_slide_door_open_1"},
    {kTv, "tv", rt::kNone, "spr_tv_screen"},
    // Platform pieces.
    {kPlatG1A, "plat_g1_a", kPlatformBase, "spr_plat_g1_a", kFixed},
    {kPlatG1B, "plat_g1_b", kPlatformBase, "spr_plat_g1_b", kFixed},
    {kPlatG1C, "plat_g1_c", kPlatformBase, "spr_plat_g1_c", kFixed},
    {kPlatG1D, "plat_g1_d", kPlatformBase, "spr_plat_g1_d", kFixed},
    {kPlatG2A, "plat_g2_a", kPlatformBase, "spr_plat_g2_a", kFixed},
    {kPlatG2B, "plat_g2_b", kPlatformBase, "spr_plat_g2_b", kFixed},
    {kPlatG2C, "plat_g2_c", kPlatformBase, "spr_plat_g2_c", kFixed},
    {kPlatG2D, "plat_g2_d", kPlatformBase, "spr_plat_g2_d", kFixed},
    {kPlatG3A, "plat_g3_a", kPlatformBase, "spr_plat_g3_a", kFixed},
    {kPlatG3B, "plat_g3_b", kPlatformBase, "spr_plat_g3_b", kFixed},
    {kPlatG3C, "plat_g3_c", kPlatformBase, "spr_plat_g3_c", kFixed},
    {kPlatG4A, "plat_g4_a", kPlatformBase, "spr_plat_g4_a", kFixed},
    {kPlatG4B, "plat_g4_b", kPlatformBase, "spr_plat_g4_b", kFixed},
    {kPlatG4C, "plat_g4_c", kPlatformBase, "spr_plat_g4_c", kFixed},
    {kPlatG4D, "plat_g4_d", kPlatformBase, "spr_plat_g4_d", kFixed},
    {kPlatG5A, "plat_g5_a", kPlatformBase, "spr_plat_g5_a", kFixed},
    {kPlatG5B, "plat_g5_b", kPlatformBase, "spr_plat_g5_b", kFixed},
    {kPlatG5C, "plat_g5_c", kPlatformBase, "spr_plat_g5_c", kFixed},
    {kPlatG5D, "plat_g5_d", kPlatformBase, "spr_plat_g5_d", kFixed},
    {kPlatG6A, "plat_g6_a", kPlatformBase, "spr_plat_g6_a", kFixed},
    {kPlatG6B, "plat_g6_b", kPlatformBase, "spr_plat_g6_b", kFixed},
    {kPlatG6C, "plat_g6_c", kPlatformBase, "spr_plat_g6_c", kFixed},
    {kPlatG6D, "plat_g6_d", kPlatformBase, "spr_plat_g6_d", kFixed},

    // Framework.
    {kRoomControl, "room_control"},
    {kRoomInit, "room_init"},
    {kGameControl, "game_control"},
    {kScreenshake, "screenshake"},
    {kNextLevel, "next_level"},
    {kNextLife, "next_life"},
    {kGameOver, "game_over"},
    {kFadeIn, "fade_in"},
    {kFadeOut, "fade_out"},
    {kViewFollower, "view_follower"},
    {kViewBoxControl, "view_box_control"},
    {kViewBox, "view_box"},
    {kCameraFollow, "camera_follow"},
    {kPlayerFollow, "player_follow"},
    {kJoypadController, "joypad_controller"},
    {kSfxControl, "sfx_control"},
    {kRmInit, "rm_init"},
    {kPersOptions, "pers_options"},
    {kLevelIntro, "level_intro"},

    // Markers and stand-ins.
    {kPlayerStart, "player_start"},
    {kPlayerStartLeft, "player_start_left"},
    {kPlayerTeleport, "player_teleport"},
    {kHud, "hud"},
    {kBackDarken, "back_darken"},
    {kMobileControls, "mobilecontrols"},

    // The player, the delivery and the checkpoints.
    {kPlayer, "player"},
    {kDropship, "dropship"},
    {kPlayerDrop, "player_drop"},
    {kPlayerDraw, "player_draw"},
    {kCheckpoint, "checkpoint"},
    {kCheckpointSpinner, "checkpoint_spinner"},
    {kCheckpointPointer, "checkpoint_pointer"},

    // Combat: the gun, bullets, effects, explosions, corpses and the player's damage.
    {kPlayerLazer, "player_lazer"},
    {kLazerFire, "lazer_fire"},
    {kLazerFireBounce, "lazer_fire_bounce", kLazerFire},
    {kFragment, "fragment"},
    {kThingEndAnimation, "thing_end_animation"},
    {kEffGunblaze, "eff_gunblaze"},
    {kAnimEndDie, "anim_end_die"},
    {kLazerTrail, "lazer_trail"},
    {kThing, "thing"},
    {kThingOutline, "thing_outline"},
    {kExplosionPart, "explosion_part"},
    {kExploder, "exploder"},
    {kExplodeBigDebris, "explode_big_debris"},
    {kExplosionArm, "explosion_arm"},
    {kBossExplode, "boss_explode"},
    {kHumanDead, "human_dead"},
    {kHumanDeadPlayer, "human_dead_player", kHumanDead},
    {kPlayerElecDead, "player_elec_dead"},
    {kElecHazard, "elec_hazard"},
    {kInstantDeathHazard, "instant_death_hazard"},
    {kHealthPack2, "health_pack2"},

    // Stage hazards: the obstacle base, then one block per family.
    {kObstacleBase, "o_base"},
    {kZapperHR, "o_zapper_h_r", kObstacleBase, "spr_zapper_h"},
    {kZapperHL, "o_zapper_h_l", kObstacleBase, "spr_zapper_h_end"},
    {kZapH, "o_zap_h", kElecHazard, "spr_zap_h"},
    {kStaticZapH, "static_zap_h", kElecHazard, "spr_zap_h"},
    {kZapperMove, "o_zapper_move", kObstacleBase, "spr_zapper_move"},
    {kZapperFly, "o_zapper_fly", kObstacleBase, "spr_zapper_move"},
    {kZapV, "o_zap_v", kElecHazard, "spr_zap_v"},
    {kStaticZapV, "static_zap_v", kElecHazard, "spr_zap_v"},
    {kStaticZapVGate, "static_zap_v_gate", kStaticZapV, "spr_zap_v"},
    {kZapperLauncher, "zapper_launcher", kObstacleBase, "spr_zapper_launcher"},
    {kZapGlow, "zap_glow", rt::kNone, "spr_zap_glow"},
    {kCrusher, "o_crusher", kObstacleBase, "spr_crusher"},
    {kCrusherLR, "o_crusher_lr", kObstacleBase, "spr_crusher_h"},
    {kCrusher3, "o_crusher3", kObstacleBase, "spr_crusher_h"},
    {kSaw1, "o_saw1", kObstacleBase, "spr_saw1"},
    {kSawSquare1, "o_saw_square1", kObstacleBase, "spr_saw_square1"},
    {kShooterV, "o_shooter_v", kObstacleBase, "spr_shooter_v"},
    {kShooterVU, "o_shooter_v_u", kObstacleBase, "spr_shooter_v_u"},
    {kShooterBull, "o_shooter_bull", kInstantDeathHazard, "spr_shooter_fireball"},
    {kShooterV2, "o_shooter_v2", kObstacleBase, "spr_cannon"},
    {kShooterPoint, "shooter_point", kObstacleBase, "spr_shooter_point"},
    {kSpinner1, "o_spinner1", kObstacleBase, "spr_spinner1"},
    {kUpdown1, "updown1", kObstacleBase, "spr_updown1"},
    {kUpdown2, "updown2", kObstacleBase, "spr_updown2"},
    {kUpdown3, "updown3", kObstacleBase, "spr_updown3"},
    {kVehicle1, "vehicle1", kObstacleBase, "spr_vehicle1"},
    {kVehicleVert, "vehicle_vert", kObstacleBase, "spr_vehicle_vert"},
    {kLeftRight1, "leftright1", kObstacleBase, "spr_leftright1"},
    {kMine1, "mine1", kObstacleBase, "spr_mine1"},
    {kMine2Move, "mine2_move", kObstacleBase, "spr_mine2"},

    // Enemies: the base, its parts, the pointers, then one block per family.
    {kEnemyParent, "enemy_parent"},
    {kEnemyView, "enemy_view"},
    {kEnemyPartOutline, "enemy_part_outline"},
    {kEnemyDroppedGun, "enemy_dropped_gun"},
    {kEnemyPointersDraw, "enemy_pointers_draw"},
    {kEnemy1, "enemy1", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kEnemy1a, "enemy1a", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kLazerSight, "lazer_sight"},
    {kAIJumpBase, "AI_jump_base"},
    {kAIJumpL, "AI_jump_l", kAIJumpBase, "spr_jump_l"},
    {kAIJumpL50, "AI_jump_l_50", kAIJumpBase, "spr_jump_l_50"},
    {kAIJumpL25, "AI_jump_l_25", kAIJumpBase, "spr_jump_l_25"},
    {kAIJumpR, "AI_jump_r", kAIJumpBase, "spr_jump_r"},
    {kAIJumpR50, "AI_jump_r_50", kAIJumpBase, "spr_jump_r_50"},
    {kAIJumpR25, "AI_jump_r_25", kAIJumpBase, "spr_jump_r_25"},
    {kAIJump, "AI_jump"},
    {kEnemy3, "enemy3", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kEnemy3a, "enemy3a", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kEnemy5, "enemy5", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kEnemy5a, "enemy5a", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kEnemyOfficer, "enemy_officer", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kEnemy4, "enemy4", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kBulletSpacer, "bullet_spacer", rt::kNone, "spr_bullet_spacer"},
    {kFireBlock, "fire_block", rt::kNone, "spr_fire_block"},
    {kWalkSpider1, "walk_spider1", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kWalkSpider2, "walk_spider2", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kCat1, "cat1", kEnemyParent, {}, false, cat1_hit},
    {kEnemyTail, "enemy_tail", kEnemyParent, "spr_boss3_cat_body", false, en_tail_hit},
    {kWildBoar, "wild_boar", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kSlime, "slime", kEnemyParent, {}, false, enemy1_hit, HitRuns::kEveryHit},
    {kGeneratorBase, "generator_base", kEnemyParent},
    {kGenerator1, "generator1", kGeneratorBase, "spr_generator1", false, generator_hit},
    {kGenerator2, "generator2", kGeneratorBase, "spr_generator2", false, generator2_hit},
    {kDropIn, "drop_in"},
    {kEnDropship, "en_dropship", kEnemyParent, "spr_en_dropship"},
    {kEnDropshipAreaL, "en_dropship_area_l"},
    {kEnDropshipAreaR, "en_dropship_area_r"},
    {kSnitch, "snitch", kEnemyParent, "spr_snitch_inactive", false, snitch_hit},
    {kSnitch1, "snitch_1", kSnitch, "spr_snitch_inactive", false, snitch_hit},
    // The flying robots.
    {kRobot1, "robot1", kEnemyParent, "spr_float_robot_1"},
    {kRobot2, "robot2", kEnemyParent, "spr_float_robot_2"},
    {kRobot3, "robot3", kEnemyParent, "spr_float_robot_3"},
    {kRobot4, "robot4", kEnemyParent, "spr_float_robot_4"},
    {kRobot16, "robot16", kEnemyParent, "spr_float_robot_16"},
    {kRobot6, "robot6", kRobot1, "spr_float_robot_6"},
    {kRobot14, "robot14", kEnemyParent, "spr_float_robot_14"},
    {kRobot11, "robot11", kEnemyParent, "spr_float_robot_11", false, robot11_hit},
    {kRobot15, "robot15", kEnemyParent, "spr_float_robot_15"},
    {kRobot17, "robot17", kEnemyParent, "spr_float_robot_17"},
    {kLazerRobot1, "lazer_robot1", kEnemyParent, "spr_lazer_robot1", false, lazerrobot_hit},
    // The big floaters.
    {kBigFloater1, "big_floater1", kEnemyParent, "spr_big_floater1", false, big_floater_hit},
    {kExhaust, "exhaust", rt::kNone, "spr_exhaust1"},
    {kBigFloater2, "big_floater2", kEnemyParent, "spr_big_floater2", false, big_floater_hit},
    {kBigFloater3, "big_floater3", kEnemyParent, "spr_big_floater3", false, big_floater_hit},
    {kBigFloater4, "big_floater4", kEnemyParent, "spr_big_floater4", false, big_floater_hit},
    {kBigFloater5, "big_floater5", kEnemyParent, "spr_big_floater5", false, big_floater_hit},
    {kBigFloater6, "big_floater6", kEnemyParent, "spr_big_floater6"},
    // The big robots.
    {kBigRobot11, "big_robot_1_1", kEnemyParent, "spr_big_robot_1_1", false, big_robot_hit},
    {kBigRobot12, "big_robot_1_2", kEnemyParent, "spr_big_robot_1_2", false, big_robot_hit},
    {kBigRobot51, "big_robot_5_1", kEnemyParent, "spr_big_robot_5_1", false, big_robot_hit},
    {kBigRobot71, "big_robot_7_1", kEnemyParent, "spr_big_robot_7_1"},
    // The creatures.
    {kFollower1, "follower1", kEnemyParent, "spr_follower1", false, follower_hit},
    {kFollower2, "follower2", kEnemyParent, "spr_follower2", false, follower_hit},
    {kFollower3, "follower3", kEnemyParent, "spr_follower3", false, follower_hit},
    {kFollower4, "follower4", kFollower1, "spr_follower4", false, follower_hit},
    {kFollower7, "follower7", kEnemyParent, "spr_follower7", false, follower_hit},
    {kFollower8, "follower8", kEnemyParent, "spr_follower8"},
    {kFollower9, "follower9", kEnemyParent, "spr_follower9"},
    {kFollower10, "follower10", kFollower8, "spr_follower10"},
    {kBigHumanoid1, "big_humanoid1", kEnemyParent, "spr_big_humanoid1", false, bighumanoid_hit},
    {kBigHumanoid2, "big_humanoid2", kEnemyParent, "spr_big_humanoid2", false, bighumanoid_hit},
    {kWallcrawler1, "wallcrawler1", kEnemyParent, "spr_wallcrawler1", false, wall_crawler_hit},
    {kWallcrawler2, "wallcrawler2", kEnemyParent, "spr_wallcrawler2", false, wall_crawler_hit},
    {kBouncer1, "bouncer1", kEnemyParent, "spr_bouncer1", false, bouncer_hit},
    {kBouncer2, "bouncer2", kBouncer1, "spr_bouncer2", false, bouncer_hit},
    {kBouncer3, "bouncer3", kBouncer1, "spr_bouncer3", false, bouncer_hit},
    {kBouncer4, "bouncer4", kEnemyParent, "spr_bouncer4", false, bouncer4_hit},
    // The hider and the tank, the ground hiders, the wall jumpers, the troll.
    {kHider, "hider", kEnemyParent, "spr_hider", false, hider_hit},
    {kTank1, "tank1", kEnemyParent, "spr_tank1", false, tank_hit},
    {kGroundHider1, "groundhider1", kEnemyParent, "spr_ground_hider1"},
    {kGroundHider2, "groundhider2", kEnemyParent, "spr_ground_hider2"},
    {kWallJumper1, "walljumper1", kEnemyParent, "spr_walljumper1"},
    {kWallJumper2, "walljumper2", kEnemyParent, "spr_walljumper2"},
    {kWallJumper3, "walljumper3", kEnemyParent, "spr_walljumper3"},
    {kTroll1, "troll1", kEnemyParent, "spr_troll1_hide", false, troll1_hit},
    // Front end.
    {kMenu, "menu", rt::kNone, "spr_menu_cursor"},
    {kLevelMenu, "level_menu", kMenu, "spr_menu_cursor"},
    {kPauseMenu, "pause_menu", kMenu, "spr_menu_cursor"},
    {kShowControls, "show_controls"},
    {kHowTo, "how_to", rt::kNone, "spr_how_to"},
    {kDefineControls, "define_controls"},
    {kDevMenuControl, "dev_menu_control"},
    // Front end: the splash, the title and its ambience.
    {kLogoControl, "logo_control"},
    {kLogo, "logo", rt::kNone, "spr_grelmox"},
    {kGeneralText, "general_text"},
    {kTitle2Control, "title2_control"},
    {kStoryLine, "story_line"},
    {kTitle, "title", rt::kNone, "spr_title2"},
    {kTitleHeli, "title_heli", rt::kNone, "spr_title_heli"},
    {kFireBase, "fire_base", rt::kNone, "spr_fire_base"},
    {kT2Fl, "t2_fl", rt::kNone, "spr_t2_fl"},
    {kAsh, "ash", rt::kNone, "spr_ash"},
    // Front end: mission select.
    {kMissionsControl, "missions_control"},
    {kMissionOption, "mission_option"},
    {kMissionSel, "mission_sel", rt::kNone, "spr_mission_pointer"},
    {kSubmission, "submission"},
    // Front end: the options.
    {kOptionsDummy, "options_dummy"},
    // Front end: the level popups.
    {kPopup, "popup"},
    {kLevelEndStar, "level_end_star", rt::kNone, "level_end_star"},
    // Front end: the pause.
    {kPause, "pause"},
    // The turrets.
    {kTurret1, "turret1", kEnemyParent, "spr_turret1b", false, turret_hit},
    {kTurret1R, "turret1_r", kEnemyParent, "spr_turret1rb", false, turret_hit},
    {kTurret1L, "turret1_l", kEnemyParent, "spr_turret1lb", false, turret_hit},
    {kTurret1R1, "turret1_r1", kEnemyParent, "spr_turret1rb"},
    {kTurret1L1, "turret1_l1", kEnemyParent, "spr_turret1lb"},
    {kTurret9, "turret9", kEnemyParent, "spr_turret9"},
    {kTurret2, "turret2", kEnemyParent, "spr_turret2", false, turret_hit},
    {kTurret3, "turret3", kEnemyParent, "spr_turret3", false, turret_hit},
    {kTurret1Move, "turret1move", kEnemyParent, "spr_turret1b", false, turret_hit},
    {kTurretCheeky1Move, "turret_cheeky1_move", kEnemyParent, "spr_turret_cheeky"},
    {kTurret2Move, "turret2move", kEnemyParent, "spr_turret2", false, turret_hit},
    {kTurret2MoveV, "turret2move_v", kEnemyParent, "spr_turret1rb", false, turret_hit},
    {kTurret8R, "turret8_r", kEnemyParent, "spr_turret8"},
    {kBounceH, "bounce_h", kEnemyParent, "spr_bounce_h", false, turret_hit},
    {kTurret6, "turret6", kEnemyParent, "spr_turret6", false, turret6_hit},
    {kTurretExpand, "turret_expand", kEnemyParent, "spr_turret_expand"},
    {kTurretExpand2, "turret_expand2", kEnemyParent, "spr_turret_expand"},
    {kTurretSpreader, "turret_spreader", kEnemyParent, "spr_turret_spreader"},
    {kBigTurret, "big_turret", kEnemyParent, "spr_big_turret", false, big_turret_hit},
    {kBigMoveTurret, "big_move_turret", kEnemyParent, "spr_big_move_turret", false, big_turret_hit},
    {kBigTurret2, "big_turret2", kEnemyParent, "spr_big_turret2", false, big_turret_hit},
    // The machines.
    {kHover1, "hover1", kEnemyParent, "spr_hover1", false, hover_hit},
    {kHover2, "hover2", kEnemyParent, "spr_hover2", false, hover_hit},
    {kMover, "mover", kEnemyParent, "spr_mover", false, mover_hit},
    {kMover2, "mover2", kEnemyParent, "spr_mover2", false, mover2_hit},
    {kMoverGoRound, "mover_go_round", kEnemyParent, "spr_mover_go_round"},
    {kSpider1, "spider1", kEnemyParent, "spr_wall_spider", false, spider1_hit},
    {kSpider2, "spider2", kEnemyParent, "spr_wall_spider", false, spider1_hit},
    {kSpeeder1, "speeder1", kEnemyParent, "spr_speeder1", false, speeder_hit},
    {kSpeeder2, "speeder2", kEnemyParent, "spr_speeder2", false, speeder_hit},
    {kBounceMine, "bounce_mine", kEnemyParent, "spr_bounce_mine", false, bouncymine_hit},
    {kPlatRelease, "plat_release", kEnemyParent, "spr_plat_release", false, platform_release_hit},
    {kPlatReleasable, "plat_releasable", kPlatformBase, "spr_plat_releasable"},
    // The pads and the player's craft.
    {kLauncher, "launcher", rt::kNone, "spr_launcher_a"},
    {kVToLaunch, "v_tolaunch"},
    {kVParent, "v_parent"},
    {kVBomber, "v_bomber", kVParent, "spr_v_bomber"},
    {kVFighter, "v_fighter", kVParent, "spr_v_fighter"},
    {kVFighter2, "v_fighter_2", kVParent, "spr_v_fighter_2"},
    {kVFighterUp, "v_fighter_up", kVParent, "spr_v_fighter_up"},
    {kVBullet, "v_bullet", rt::kNone, "spr_v_fighter_fire"},
    // The vehicle stages' shielded flyers, their shield and the sky's big floater.
    {kEvFlying1, "ev_flying1", kEnemyParent, "spr_ev_flying1", false, ev_flying_hit},
    {kEvFlying1Shield, "ev_flying1_shield", kEnemyParent, "spr_ev_flying1_shield", false,
     ev_flying_hit},
    {kEvFlying2Shield, "ev_flying2_shield", kEnemyParent, "spr_ev_flying2_shield", false,
     ev_flying_hit},
    {kEvFlying3Shield, "ev_flying3_shield", kEvFlying1Shield, "spr_ev_flying3_shield", false,
     ev_flying_hit},
    {kEvFlying4Shield, "ev_flying4_shield", kEnemyParent, "spr_ev_flying4_shield", false,
     ev_flying_hit},
    {kEnShield, "en_shield", rt::kNone, "spr_ev_shield32"},
    {kEvBigFloater, "ev_big_floater", kEnemyParent, "spr_ev_big_floater", false,
     ev_big_floater_hit},
    // The vehicle stages' grouped flyers and pattern flyers.
    {kEvFlying6, "ev_flying6", kEnemyParent, "spr_ev_flying6", false, ev_flying6_hit},
    {kEvFlying7, "ev_flying7", kEvFlying6, "spr_ev_fly7_shield"},
    {kEvFlying8, "ev_flying8", kEnemyParent, "spr_ev_flying8"},
    {kEvFlying9, "ev_flying9", kEnemyParent, "spr_ev_flying9"},
    {kEvFlying10, "ev_flying10", kEnemyParent, "spr_ev_flying10"},
    // The vehicle stages' spawners and vertical shooters.
    {kEvSpawner, "ev_spawner", kEnemyParent, "spr_ev_spawner", false, spawner_hit},
    {kEvSpawner2, "ev_spawner2", kEnemyParent, "spr_ev_spawner2"},
    {kVShooter1, "v_shooter1", kEnemyParent, "spr_v_shooter1"},
    {kVShooter2, "v_shooter2", kEnemyParent, "spr_v_shooter2"},
    // The motherships and their satellites.
    {kEvMother, "ev_mother", kEnemyParent, "spr_ev_mother", false, mothership_hit},
    {kEvMother3, "ev_mother3", kEvMother, "spr_ev_mother3", false, mothership_hit},
    {kMothershipSatellite, "mothership_satellite", kLazerFire, "spr_ev_mothership_1_satellite"},

    // The development rooms.
    {kDevBlock, "dev_block"},
    {kDevWalker, "dev_walker"},
    {kDevPusher, "dev_pusher"},
    {kDevEnemy, "dev_enemy", kEnemyParent},
};

// The table is checked whole when the game is built: numbers and names used once, every
// number in range, every parent a row before its child.
constexpr bool rows_valid() {
    // Each row is compared with those before it, so n rows take at most n(n-1)/2 pairs: 4 rows
    // need 6. The work is done by the compiler and costs nothing when the game runs, but compilers
    // limit the steps of a constant evaluation, which is worth knowing if the table grows very
    // large.
    const size_t n = std::size(kRows);
    for (size_t i = 0; i < n; ++i) {
        // Zero is a valid number and a negative one is not; no upper limit is tested here. A row
        // with an empty name would give a kind that nothing could find by its text, so it is
        // refused as well.
        if (kRows[i].number < 0 || kRows[i].name.empty()) return false;
        // A row whose parent is rt::kNone is a root and needs no earlier row, so it starts out as
        // satisfied. Any other row has to earn this in the loop below.
        bool parent_before = kRows[i].parent == rt::kNone;
        // Stopping before i is enough to find every duplicate, because the later row of a pair
        // meets the earlier one when its own turn comes. It also means that a row cannot count as
        // its own parent.
        for (size_t j = 0; j < i; ++j) {
            if (kRows[j].number == kRows[i].number || kRows[j].name == kRows[i].name) return false;
            // The loop goes on after the parent is found, since the remaining rows still have to
            // be tested for duplicates. For wall_1, at index 4, the parent wall_parent is met at j
            // = 2, and j = 3 (ladder) is then checked only for a repeated number or name.
            if (kRows[j].number == kRows[i].parent) parent_before = true;
        }
        // Reached with the flag still false when the parent is missing from the table or stands
        // further down. Because each parent is strictly earlier than its child, the parent links
        // cannot form a loop, and following them upwards from any row ends at a root.
        if (!parent_before) return false;
    }
    return true;
}
// A mistake in the table stops the build here instead of showing up in play. The check gives a
// single yes or no, so the message cannot name the row; look first at the rows changed last.
// Sprite names and hit functions are outside this check, and a misspelt sprite still compiles.
static_assert(rows_valid(),
              "the kind table has a number or name used twice, or a parent that "
              "is not a row before its child");

}  // namespace

// The span looks straight at the constant table, which lives as long as the program, so it can be
// kept and copied freely. Rows come in the order they are written, and a caller walking them meets
// a parent before its children.
std::span<const KindRow> kind_table() {
    return kRows;
}

// Returns a pointer into the constant table: it stays valid for the whole run and is not to be
// freed. Null means that the number has no row, and callers have to test for it, as bind_kind
// does.
const KindRow* kind_row(rt::KindId number) {
    // A plain search from the top, which can stop at the first match because rows_valid has ruled
    // out a second row with the same number. Its cost grows with the table, which suits
    // registration better than work repeated for each instance in each frame.
    for (const KindRow& row : kRows)
        if (row.number == number) return &row;
    return nullptr;
}

// Gives write access to the game's record of a kind, making an empty one at the first call. Later
// calls get the same record, so different parts of the game can each fill in their share without
// wiping out the others'. The pointer leads into the registry's own entry for the kind and is good
// only as long as that entry stays where it is.
KindGameData* game_data(rt::KindRegistry& kinds, rt::KindId kind) {
    rt::KindInfo* k = kinds.get_mut(kind);
    // A kind has to be registered before data can be attached to it. For an unknown number nothing
    // is created and the caller gets null.
    if (!k) return nullptr;
    // Only an empty slot is filled. Assigning without this test would reset the record on each
    // call and lose what earlier callers had stored.
    if (!k->game_data.has_value()) k->game_data = KindGameData{};
    // The pointer form of any_cast looks at the stored value in place and gives null on a type
    // mismatch, where the form that takes the slot itself would copy the value and throw.
    return std::any_cast<KindGameData>(&k->game_data);
}

// The reading counterpart, which never creates a record. Asking about a kind therefore leaves the
// registry as it was, and a kind that nobody has written to has no record here.
const KindGameData* game_data(const rt::KindRegistry& kinds, rt::KindId kind) {
    const rt::KindInfo* k = kinds.get(kind);
    // Null covers two cases that the caller cannot tell apart: the number is not registered, or
    // the kind exists but its slot is empty, for which any_cast also gives null. Both can be read
    // as "nothing set for this kind".
    return k ? std::any_cast<KindGameData>(&k->game_data) : nullptr;
}

// Registers one kind from its row, so that a family names only the number and the way to make an
// instance. The number, name and parent go to the registry first, and the sprite and hit function
// are added once it has accepted them. The result is null on failure, and a family that sets more
// on the kind has to check for that before using it.
rt::KindInfo* bind_kind(rt::KindRegistry& kinds, rt::KindId number, rt::InstanceFactory factory) {
    const KindRow* row = kind_row(number);
    if (!row) {
        // The trouble is recorded in the registry and not thrown, so the remaining kinds can still
        // register and one run can bring up several faults. This catches a kind without a row;
        // check_every_row_bound catches the opposite, a row without a kind.
        kinds.fault("kind " + std::to_string(number) + " has no row in the kind table");
        return nullptr;
    }
    // A number or name already registered is recorded by the registry as a fault.
    rt::KindInfo* k =
        kinds.add(row->number, std::string(row->name), row->parent, std::move(factory));
    // Leaving here keeps the sprite and hit function of a refused row from being applied. Without
    // it a second kind with the same number could attach its hit function to the one registered
    // first.
    if (!k) return nullptr;
    // A row with `{}` or nothing in this place leaves the default sprite name as the registry made
    // it. So wall_1 gets spr_wall_1, while platform_base and enemy1 are given none by the table.
    if (!row->sprite.empty()) k->default_sprite_name = std::string(row->sprite);
    // Only the row's own hit function is looked at, not the parent's. bouncer2 therefore names
    // bouncer_hit again although its parent bouncer1 has it, and ev_flying7, whose row names none,
    // gets no registration here even though ev_flying6 does. Rows that name a function but stop
    // there, such as cat1, pass on the default that KindRow gives to `runs`; enemy1 asks for
    // kEveryHit. The call comes after add, so the number already stands for a registered kind.
    if (row->hit) register_enemy_hit(kinds, row->number, row->hit, row->runs);
    return k;
}

// Compares the finished registry with the table, so it has to run after the last family has
// registered. It changes no kind and only records faults, and it goes through the whole table
// without stopping at the first one, so several forgotten families show up together.
void check_every_row_bound(rt::KindRegistry& kinds) {
    for (const KindRow& row : kRows) {
        const rt::KindInfo* k = kinds.get(row.number);
        // The name is compared as well as the number, because a kind registered directly under a
        // number from the table, without bind_kind, could carry a different name. Such a row
        // counts as unbound too, although its number is taken.
        if (!k || k->name != row.name)
            kinds.fault("kind " + std::to_string(row.number) + " '" + std::string(row.name) +
                        "' has a row in the kind table but no family binds it");
    }
}

}  // namespace game
