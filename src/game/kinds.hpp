// The numbers of the game's object kinds. Numbers that room data and tables refer to are
// fixed; the others are handed out here, one block per family, so nothing collides.
#pragma once

#include "runtime/types.hpp"

namespace game {

enum Kind : rt::KindId {
    // Solids and furniture.
    kPlatformBase = 1,
    kWallParent = 2,
    kAllPlatWalls = 6,
    kLadder = 16,

    // Framework: start-up, stage control, camera, input, sound (1000..1099).
    kRoomControl = 1000,
    kRoomInit = 1001,
    kGameControl = 1002,
    kScreenshake = 1003,
    kNextLevel = 1004,
    kNextLife = 1005,
    kGameOver = 1006,
    kFadeIn = 1007,
    kFadeOut = 1008,
    kViewFollower = 1009,
    kViewBoxControl = 1010,
    kViewBox = 1011,
    kCameraFollow = 1012,
    kPlayerFollow = 1013,
    kJoypadController = 1014,
    kSfxControl = 1015,
    kRmInit = 1016,
    kPersOptions = 1017,
    kMouseMarker = 1018,

    // Player, delivery and effects (1200..1299); each family has a block of its own:
    // player and humanoid 1200..1219, dropship and checkpoints 1220..1239, effects 1240..1259.
    kPlayerDrop = 1220,
    kPlayerDraw = 1221,
    kDropship = 1222,
    kFragment = 1240,
    kThingEndAnimation = 1241,
    kEffGunblaze = 1242,
    kAnimEndDie = 1243,
    kLazerTrail = 1244,
    kThing = 1245,
    kThingOutline = 1246,

    // Stage furniture (1300..1399): platform pieces and merged platforms 1300..1349.

    // Markers and stand-ins that later subsystems fill in (1100..1199).
    kPlayerStart = 1100,
    kPlayerStartLeft = 1101,
    kEnemyParent = 1102,
    kPlayer = 1103,
    kPlayerTeleport = 1104,
    kBossExplode = 1105,
    kHumanDeadPlayer = 1106,
    kPlayerElecDead = 1107,
    kEnemyPointersDraw = 1108,
    kCheckpointPointer = 1109,
    kCheckpoint = 1110,
    kHud = 1111,
    kBackDarken = 1112,
    kMobileControls = 1113,
    kPauseScreen = 1114,
};

}  // namespace game
