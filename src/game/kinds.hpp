// The numbers of every object kind of the game, in one list. Numbers that room data and
// tables refer to are fixed (and marked so in the kind table, src/game/kind_table.cpp); the
// others are handed out here, one block per family, so nothing collides.
#pragma once

#include "runtime/types.hpp"

namespace game {

enum Kind : rt::KindId {
    // Solids: fixed.
    kPlatformBase = 1,
    kWallParent = 2,
    kAllPlatWalls = 6,
    kLadder = 16,

    // Platform pieces: fixed, the merge groups' table and room data use them.
    kPlatG1B = 7,
    kPlatG1A = 10,
    kPlatG1C = 14,
    kPlatG1D = 15,
    kPlatG2A = 33,
    kPlatG2B = 35,
    kPlatG2C = 38,
    kPlatG2D = 39,
    kPlatG3B = 42,
    kPlatG3A = 43,
    kPlatG3C = 59,
    kPlatG4B = 60,
    kPlatG4C = 61,
    kPlatG4D = 62,
    kPlatG4A = 71,
    kPlatG5A = 76,
    kPlatG5B = 88,
    kPlatG5C = 89,
    kPlatG5D = 90,
    kPlatG6A = 92,
    kPlatG6B = 98,
    kPlatG6C = 99,
    kPlatG6D = 100,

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
    kLevelIntro = 1018,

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

    // Player, delivery and effects (1200..1299): player and humanoid 1200..1219, dropship and
    // checkpoints 1220..1239, effects 1240..1259, the enemy base 1260..1279, explosions
    // 1280..1299.
    kPlayerDrop = 1220,
    kPlayerDraw = 1221,
    kDropship = 1222,
    kCheckpointSpinner = 1223,  // one spinner of a checkpoint's rings
    kFragment = 1240,
    kThingEndAnimation = 1241,
    kEffGunblaze = 1242,
    kAnimEndDie = 1243,
    kLazerTrail = 1244,
    kThing = 1245,
    kThingOutline = 1246,
    kEnemyView = 1260,
    kEnemyPartOutline = 1261,  // an outlined part an enemy moves itself; never flashes
    kEnemyDroppedGun = 1262,   // a gun, mask or hat thrown off by a dying body
    kExplosionPart = 1280,     // one animated puff
    kExploder = 1281,          // scatters the small blasts around the centre
    kExplodeBigDebris = 1282,  // one piece of a big debris chain
    kExplosionArm = 1283,      // one arm shooting out from the centre

    // Stage furniture (1300..1399): platform pieces and merged platforms 1300..1349, the
    // walls of the six missions and the ladder section 1350..1359.
    kWall1 = 1350,
    kWall2 = 1351,
    kWall3 = 1352,
    kWall4 = 1353,
    kWall5 = 1354,
    kWall6 = 1355,
    kLadderPiece = 1356,  // a placed ladder section (12 by 16; stack sections for more)
    // Markers, decorations, props, moving platforms, pads, triggers, doors and wall screens
    // 1360..1399 (and 1500..1549).
    kBoundaryLeft = 1360,   // fliers touching it turn right
    kBoundaryRight = 1361,  // fliers touching it turn left
    kWallDetail = 1362,     // a decoration laid over a wall
    kWallCorner = 1363,     // a decoration at a wall's corner
    kOGeneral = 1364,       // an outlined sprite holder drawn like the obstacles
    kTp = 1365,             // prop: a terminal, outlined
    kCoin = 1366,           // prop: a spinning coin; nothing collects it
    kPlatMoveBase = 1367,   // what moving platforms are found as
    kPlatMove1 = 1368,
    kTeleportBase = 1369,  // a teleport pad; the colours differ only in their sprite
    kTeleportRed = 1370,
    kTeleportBlue = 1371,
    kTeleportGreen = 1372,
    kTeleportPurple = 1373,
    kTrigBase = 1374,         // a trigger the hero touches
    kTrigTargetBase = 1375,   // a wall a trigger sets off
    kTriggerV = 1376,         // the vertical trigger laser
    kVSlideDoor = 1377,       // the vertical slide door
    kVSlideDoorOpen1 = 1378,  // the slide door that opens once at most one enemy is left
    kTv = 1379,               // a wall screen

    // Combat (1400..1499): the player's gun 1400..1419, bullets 1420..1439, corpses and the
    // player's damage 1440..1459.
    kPlayerLazer = 1400,
    kLazerFire = 1420,        // `lazer_fire`
    kLazerFireBounce = 1421,  // `lazer_fire_bounce`, derived from `lazer_fire`
    kHumanDead = 1440,
    kElecHazard = 1441,          // electric hazard: hurts while visible, kills by electrocution
    kInstantDeathHazard = 1442,  // hazard that costs one ordinary hit on touch
    kHealthPack2 = 1443,         // health pack, collected on touch

    // Stage hazards (1550..1649): the obstacle base 1550, zappers and beams 1551..1569,
    // crushers 1570..1579, saws 1580..1589, shooters 1590..1599, movers and mines 1600..1619.
    kObstacleBase = 1550,    // `o_base`
    kZapperHR = 1551,        // `o_zapper_h_r`: horizontal emitter, facing right
    kZapperHL = 1552,        // `o_zapper_h_l`: its end piece, facing left
    kZapH = 1553,            // `o_zap_h`: an emitter's beam
    kStaticZapH = 1554,      // `static_zap_h`: a placed horizontal beam
    kZapperMove = 1555,      // `o_zapper_move`: swinging zapper with a beam to the floor
    kZapperFly = 1556,       // `o_zapper_fly`: launched flying zapper
    kZapV = 1557,            // `o_zap_v`: a swinging or flying zapper's beam
    kStaticZapV = 1558,      // `static_zap_v`: a placed vertical beam
    kStaticZapVGate = 1559,  // `static_zap_v_gate`: a placed vertical beam that starts on
    kZapperLauncher = 1560,  // `zapper_launcher`
    kZapGlow = 1561,         // `zap_glow`: where a hidden placed beam comes from
    kCrusher = 1570,         // `o_crusher`: vertical, from the platform above to the one below
    kCrusherLR = 1571,       // `o_crusher_lr`: horizontal, between two walls
    kCrusher3 = 1572,        // `o_crusher3`: horizontal, out of the wall behind it
    kSaw1 = 1580,            // `o_saw1`: swinging, circling or rectangle saw
    kSawSquare1 = 1581,      // `o_saw_square1`: saw running a rectangle of given sides
    kShooterV = 1590,        // `o_shooter_v`: drip shooter, fireballs down
    kShooterVU = 1591,       // `o_shooter_v_u`: drip shooter, fireballs up when upright
    kShooterBull = 1592,     // `o_shooter_bull`: a drip shooter's fireball
    kShooterV2 = 1593,       // `o_shooter_v2`: cannon, down or (turned) left
    kShooterPoint = 1594,    // `shooter_point`: bouncing zigzag shots
    kSpinner1 = 1595,        // `o_spinner1`: spinning ring of guns
    kUpdown1 = 1600,         // `updown1`..`updown3`: blocks dropping to the floor and back
    kUpdown2 = 1601,
    kUpdown3 = 1602,
    kVehicle1 = 1603,     // `vehicle1`: road vehicle across the stage
    kVehicleVert = 1604,  // `vehicle_vert`: road vehicle up or down the stage
    kLeftRight1 = 1605,   // `leftright1`: mover between two solids
    kMine1 = 1606,        // `mine1`: bobbing mine
    kMine2Move = 1607,    // `mine2_move`: circling mine

    // Enemies (1700..): the soldiers 1700..1719.
    kEnemy1 = 1700,      // the sniper
    kEnemy1a = 1701,     // the quick-aiming sniper with a cyan beam
    kLazerSight = 1702,  // a sniper's aim line
    kAIJumpBase = 1703,  // a jump marker as placed in a room; turns itself into kAIJump
    kAIJump = 1704,      // a jump marker: which way and how often walkers jump here
    // The placed jump markers, one kind per sprite under kAIJumpBase (1705..1710).
    kAIJumpL = 1705,
    kAIJumpL50 = 1706,
    kAIJumpL25 = 1707,
    kAIJumpR = 1708,
    kAIJumpR50 = 1709,
    kAIJumpR25 = 1710,
    // Riflemen and the red soldier (1720..1729).
    kEnemy3 = 1720,
    kEnemy3a = 1721,
    kEnemy5 = 1722,
    kEnemy5a = 1723,
    kEnemyOfficer = 1724,
    kEnemy4 = 1725,
    kBulletSpacer = 1726,  // rides a burst bullet; no fellow fires while it touches him
    kFireBlock = 1727,     // where a red soldier bursts; no other burst starts inside it
    // The walking creatures (1730..1739).
    kWalkSpider1 = 1730,
    kWalkSpider2 = 1731,  // lobs bursts of shots
    kCat1 = 1732,
    kEnemyTail = 1733,  // a segment of the cat's tail
    kWildBoar = 1734,
    kSlime = 1735,
    // Soldier generators (1740..1749).
    kGeneratorBase = 1740,
    kGenerator1 = 1741,
    kGenerator2 = 1742,
    kDropIn = 1743,  // the picture of a soldier sliding out of a generator; no enemy
    // The enemy dropship and its area markers (1750..1759).
    kEnDropship = 1750,
    kEnDropshipAreaL = 1751,
    kEnDropshipAreaR = 1752,
    // The spy bot (1760..1769).
    kSnitch = 1760,
    kSnitch1 = 1761,

    // The flyers (1800..1899): flying robots 1800..1819, big floaters 1820..1839, big robots
    // 1840..1859.
    kRobot1 = 1800,
    kRobot2 = 1801,
    kRobot3 = 1802,
    kRobot4 = 1803,
    kRobot16 = 1804,
    kRobot6 = 1805,  // a child of robot1
    kRobot14 = 1806,
    kRobot11 = 1807,
    kRobot15 = 1808,
    kRobot17 = 1809,
    kLazerRobot1 = 1810,
    kBigFloater1 = 1820,
    kExhaust = 1821,  // big_floater1's flame: no enemy
    kBigFloater2 = 1822,
    kBigFloater3 = 1823,
    kBigFloater4 = 1824,
    kBigFloater5 = 1825,
    kBigFloater6 = 1826,
    kBigRobot11 = 1840,
    kBigRobot12 = 1841,
    kBigRobot51 = 1842,
    kBigRobot71 = 1843,

    // The creatures (1900..1949): followers 1900..1909, big humanoids 1910..1914, wall
    // crawlers 1915..1919, bouncers 1920..1929.
    kFollower1 = 1900,
    kFollower2 = 1901,
    kFollower3 = 1902,
    kFollower4 = 1903,  // a child of follower1: the big floaters' escorts
    kFollower7 = 1904,
    kFollower8 = 1905,
    kFollower9 = 1906,
    kFollower10 = 1907,  // a child of follower8
    kBigHumanoid1 = 1910,
    kBigHumanoid2 = 1911,
    kWallcrawler1 = 1915,
    kWallcrawler2 = 1916,
    kBouncer1 = 1920,
    kBouncer2 = 1921,  // children of bouncer1
    kBouncer3 = 1922,
    kBouncer4 = 1923,

    // The hider and the tank 1950..1954, the ground hiders 1955..1959, the wall jumpers
    // 1960..1969, the troll 1970..1979.
    kHider = 1950,
    kTank1 = 1951,
    kGroundHider1 = 1955,
    kGroundHider2 = 1956,
    kWallJumper1 = 1960,
    kWallJumper2 = 1961,
    kWallJumper3 = 1962,
    kTroll1 = 1970,

    // Front end (2000..2049): the menus, the title's sub-screens, the front-end room's
    // controller.
    kMenu = 2000,            // `menu`: the title's menu, drawn in the room
    kLevelMenu = 2001,       // `level_menu`: a popup's menu, drawn on the GUI layer
    kPauseMenu = 2002,       // `pause_menu`: the pause's menu, drawn on the GUI layer
    kShowControls = 2003,    // `show_controls`: the show-controls page
    kHowTo = 2004,           // `how_to`: the how-to-play page
    kDefineControls = 2005,  // `define_controls`: the define-controls screen
    kDevMenuControl = 2006,  // the development front-end room's set-up

    // Front end: the splash, the title and its ambience (2010..2029).
    kLogoControl = 2010,    // `logo_control`: the splash's controller
    kLogo = 2011,           // `logo`: the maker's logo with its contact lines, drawing only
    kGeneralText = 2012,    // `general_text`: a centred line of scaled text
    kTitle2Control = 2013,  // `title2_control`: the title's controller
    kStoryLine = 2014,      // `story_line`: one rising line of a story
    kTitle = 2015,          // `title`: the game's title logo
    kTitleHeli = 2016,      // `title_heli`: a hovering helicopter
    kFireBase = 2017,       // `fire_base`: a drifting fire that sheds flames
    kT2Fl = 2018,           // `t2_fl`: a rising flame
    kAsh = 2019,            // `ash`: a falling flake of ash
    // Front end: mission select (2030..2049).
    kMissionsControl = 2030,  // `missions_control`: mission select's controller
    kMissionOption = 2031,    // `mission_option`: an entry of the mission list
    kMissionSel = 2032,       // `mission_sel`: the mission list's or a stage list's selector
    kSubmission = 2033,       // `submission`: an entry of a stage list

    // Front end: the options (2050..2069).
    kOptionsDummy = 2050,  // holds an option table for code outside the menus

    // Front end: the level popups (2070..2089).
    kPopup = 2070,         // `popup`: the band of the stage start, game over and clear
    kLevelEndStar = 2071,  // `level_end_star`: a star flying into the clear popup

    // Front end: the pause (2090..2099).
    kPause = 2090,  // `pause`: the pause screen, one while the game is paused

    // The turrets (2100..2149): the turret base's kinds 2100..2109, the track turrets
    // 2110..2119, the transforming turret 2120, the extending and spreading turrets
    // 2125..2129, the big turrets 2130..2139.
    kTurret1 = 2100,
    kTurret1R = 2101,
    kTurret1L = 2102,
    kTurret1R1 = 2103,
    kTurret1L1 = 2104,
    kTurret9 = 2105,
    kTurret2 = 2106,
    kTurret3 = 2107,
    kTurret1Move = 2110,
    kTurretCheeky1Move = 2111,
    kTurret2Move = 2112,
    kTurret2MoveV = 2113,
    kTurret8R = 2114,
    kBounceH = 2115,
    kTurret6 = 2120,
    kTurretExpand = 2125,
    kTurretExpand2 = 2126,
    kTurretSpreader = 2127,
    kBigTurret = 2130,
    kBigMoveTurret = 2131,
    kBigTurret2 = 2132,

    // The machines (2150..2199): hover tanks 2150..2154, movers 2155..2159, wall spiders
    // 2160..2164, speeders and the bouncy mine 2165..2169, the platform-release bolt and its
    // platform 2170..2174.
    kHover1 = 2150,
    kHover2 = 2151,
    kMover = 2155,
    kMover2 = 2156,
    kMoverGoRound = 2157,
    kSpider1 = 2160,
    kSpider2 = 2161,
    kSpeeder1 = 2165,
    kSpeeder2 = 2166,
    kBounceMine = 2167,
    kPlatRelease = 2170,
    kPlatReleasable = 2171,  // a platform piece a bolt can release: never merged

    // The vehicle stages' pads and the player's craft (2220..2299): the pads and their
    // previews 2220..2224, the craft 2225..2239, their bullets 2240..2244.
    kLauncher = 2220,    // `launcher`: a launch pad
    kVToLaunch = 2221,   // `v_tolaunch`: the craft rising out of a pad
    kVParent = 2225,     // what every craft is; found as the player
    kVBomber = 2226,     // `v_bomber`: the bomber, and the gunless shuttle
    kVFighter = 2227,    // `v_fighter`
    kVFighter2 = 2228,   // `v_fighter_2`: the fighter with the double shot
    kVFighterUp = 2229,  // `v_fighter_up`: the upward fighter
    kVBullet = 2240,     // `v_bullet`: every craft's shot

    // The vehicle stages' shielded flyers and their shield 2300..2309 (`ev_flying1` is the
    // small flyer a hatch lets out), the sky's big floater 2310..2314.
    kEvFlying1 = 2300,
    kEvFlying1Shield = 2301,
    kEvFlying2Shield = 2302,
    kEvFlying3Shield = 2303,  // an `ev_flying1_shield` with a look of its own
    kEvFlying4Shield = 2304,
    kEnShield = 2305,  // a flyer's shield; no enemy
    kEvBigFloater = 2310,

    // The vehicle stages' grouped flyers 2330..2339 and pattern flyers 2340..2349.
    kEvFlying6 = 2330,   // `ev_flying6`: hangs in waves and drops volleys on the craft
    kEvFlying7 = 2331,   // `ev_flying7`: stands in the room for a heavy ev_flying6
    kEvFlying8 = 2340,   // `ev_flying8`: a turning star and a downward fan
    kEvFlying9 = 2341,   // `ev_flying9`: curving pairs and a leftward fan
    kEvFlying10 = 2342,  // `ev_flying10`: turning eight-way rings

    // The vehicle stages' spawners and vertical shooters (2360..2379): the spawners
    // 2360..2364, the shooters on tracks 2365..2369.
    kEvSpawner = 2360,   // `ev_spawner`: opens the nearest slide door when it dies
    kEvSpawner2 = 2361,  // `ev_spawner2`
    kVShooter1 = 2365,   // `v_shooter1`: the single upward shot
    kVShooter2 = 2366,   // `v_shooter2`: the crossing curved pairs
    // The vehicle stages' motherships (2380..2399).
    kEvMother = 2380,   // `ev_mother`: the mothership circling its home
    kEvMother3 = 2381,  // `ev_mother3`: the mothership roaming a box, a child of ev_mother
    kMothershipSatellite = 2382,  // a mothership's satellite, a child of lazer_fire

    // The development rooms' kinds (9000..9099).
    kDevBlock = 9000,
    kDevWalker = 9001,
    kDevPusher = 9002,
    kDevEnemy = 9003,
};

}  // namespace game
