/*
 * Turns the loaded progress into achievement ids and hands them to the store. The check stops
 * early under the demo or unlock-all switch; otherwise it collects the earned ids from the scores,
 * spy bots and stars, then passes them one by one to the award step, which has its own store-build
 * and availability test. No record of past awards is kept here, so each check works everything out
 * again and relies on the store to know what it already holds.
 */
#include "game/frontend/achievements.hpp"

#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"

namespace game {

namespace {

// Spy bots to catch among a mission's stages for its achievement.
constexpr int kSpyBotsNeeded = 8;
// Star totals of the star achievements (the last is every star).
struct StarMark {
    const char* id;
    double stars;
};
constexpr StarMark kStarMarks[] = {
    {"STARS_50", 50},
    {"STARS_100", 100},
    {"STARS_150", 150},
    {"STARS_200", 200},
    {"STARS_ALL", 5.0 * kMissions* kStages},
};
constexpr int kLastMission = kMissions;

std::string mission_clear_id(int m) {
    return "MISSION_" + std::to_string(m) + "_CLEAR";
}
std::string spy_bots_id(int m) {
    return "SPYBOTS_" + std::to_string(m);
}

bool boss_cleared(const GameState& gs, int m) {
    // Stages count from 1, so index kStages is the mission's last stage; a score of 0 there counts
    // as not cleared.
    return gs.prog.m_lev_score[m][kStages] > 0;
}

int spy_bots_caught(const GameState& gs, int m) {
    int caught = 0;
    for (int s = 1; s <= kStages; ++s)
        if (gs.prog.m_lev_snitch[m][s] == 1) ++caught;
    return caught;
}

}  // namespace

const std::vector<std::string>& achievement_ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (int m = 1; m <= kMissions; ++m) v.push_back(mission_clear_id(m));
        v.push_back("GAME_CLEAR");
        for (int m = 1; m <= kMissions; ++m) v.push_back(spy_bots_id(m));
        for (const StarMark& s : kStarMarks) v.push_back(s.id);
        return v;
    }();
    return ids;
}

std::vector<std::string> earned_achievements(GameState& gs) {
    std::vector<std::string> earned;
    for (int m = 1; m <= kMissions; ++m)
        if (boss_cleared(gs, m)) earned.push_back(mission_clear_id(m));
    if (boss_cleared(gs, kLastMission)) earned.push_back("GAME_CLEAR");
    for (int m = 1; m <= kMissions; ++m)
        if (spy_bots_caught(gs, m) >= kSpyBotsNeeded) earned.push_back(spy_bots_id(m));
    // Must run before the loop below, which reads temp_stars. The marks are cumulative: 120 stars
    // earn both STARS_50 and STARS_100.
    get_tot_stars(gs);
    for (const StarMark& s : kStarMarks)
        if (gs.prog.temp_stars >= s.stars) earned.push_back(s.id);
    return earned;
}

void check_achievements(GameState& gs, rt::Achievements& store) {
    if (gs.sw.demo_mode || gs.sw.unlock_all) return;
    for (const std::string& id : earned_achievements(gs)) award_achievements(gs, store, id);
}

void check_achievements(rt::World& world) {
    check_achievements(state(world), world.achievements());
}

void award_achievements(const GameState& gs, rt::Achievements& store, const std::string& id) {
    if (!gs.sw.dist_steam || !store.available()) return;
    if (!store.get(id)) store.set(id);
}

}  // namespace game
