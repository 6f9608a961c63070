/*
 * Runs a room file through loading, then through a fresh start at skills 0 to 2, and merges what
 * goes wrong into one list of reports. check_room drives it: each start fills its own Faults from
 * the world's messages, the layout and the reach, and faults equal in object, kind and wording are
 * joined with the skills they were seen at. Layout and reach are read just for rooms holding a
 * room_control object, once the first frames have run. Load problems come first in the list, then
 * differences from the stage table, then the faults in order of first sight.
 */
#include "game/roomcheck/room_check.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "game/enemies/enemy_dropship.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player_teleport.hpp"
#include "game/roomcheck/room_faults.hpp"
#include "game/roomcheck/room_geometry.hpp"
#include "game/roomcheck/room_reach.hpp"
#include "game/roomcheck/stage_rooms.hpp"
#include "game/roomcheck/stage_world.hpp"
#include "game/stage/crushers.hpp"
#include "game/stage/movers.hpp"
#include "game/stage/obstacles.hpp"
#include "game/stage/teleports.hpp"
#include "game/stage/triggers.hpp"
#include "runtime/room_loader.hpp"

namespace game::roomcheck {

namespace {

// Skills are numbered 0 to 2, the numbers layer_stands compares with.
constexpr int kSkills = 3;
// Frames a stage runs before its layout is read: the platforms merge on the first, the moving
// platforms find their runs and the hazards read their patterns on the first steps.
constexpr int kFirstFrames = 2;
constexpr double kBodyHalf = 4;        // px the hero's box reaches either side of his x
constexpr double kBodyHeight = 20;     // px of the hero's box above his feet
constexpr double kStandSlack = 2;      // px a start point or checkpoint may lie off a floor's top
constexpr double kLadderTopSlack = 2;  // px a ladder's top may lie off the floor at its top
constexpr int kMinCheckpoints = 2;     // on a stage that is not a boss's

// The set keeps its skills sorted, so 2 and 1 read " (at skill 1, 2)".
std::string skill_note(const std::set<int>& skills) {
    std::string s = " (at skill";
    bool first = true;
    for (int k : skills) {
        s += (first ? " " : ", ") + std::to_string(k);
        first = false;
    }
    return s + ")";
}

// Turns one message of the world into a fault of the object it names, when it names one:
// "file: object 12: reason", "file: object 12 (kind): reason".
Found from_message(const std::string& msg, const std::string& file,
                   const std::map<int, std::string>& kinds) {
    // For "a.room: object 12 (crate): bad size" the digits give 12, the bracket is stepped over,
    // and "bad size" is left as the reason. The kind returned comes from the room's own table, not
    // from the message.
    const std::string marker = ": object ";
    const size_t at = msg.find(marker);
    if (at == std::string::npos) {
        // The report names the file itself: it is said once.
        const std::string lead = file + ": ";
        return {0, {}, msg.compare(0, lead.size(), lead) == 0 ? msg.substr(lead.size()) : msg};
    }
    size_t p = at + marker.size();
    size_t digits = p;
    while (digits < msg.size() && std::isdigit(static_cast<unsigned char>(msg[digits]))) ++digits;
    // Without a number after the marker the message is kept whole, under object 0.
    if (digits == p) return {0, {}, msg};
    const int object = std::stoi(msg.substr(p, digits - p));
    p = digits;
    if (msg.compare(p, 2, " (") == 0) {
        const size_t close = msg.find("): ", p);
        if (close != std::string::npos) p = close + 1;
    }
    if (msg.compare(p, 2, ": ") == 0) p += 2;
    auto k = kinds.find(object);
    return {object, k == kinds.end() ? std::string() : k->second, msg.substr(p)};
}

// The layer's name decides the skills its objects stand at: Hard at 2, Normal at 1 and 2, Easy at
// 0 alone, other names at all three.
bool layer_stands(const std::string& layer, int skill) {
    if (layer == "Hard") return skill >= 2;
    if (layer == "Normal") return skill >= 1;
    if (layer == "Easy") return skill == 0;
    return true;
}

// top_near answers NaN when it finds no floor, and NaN equals nothing, hence isnan. For x 100 and
// y 200 it searches columns 96 to 103 and rows 198 to 202.
bool floor_under(const Geometry& g, double x, double y) {
    return !std::isnan(g.top_near(x - kBodyHalf, x + kBodyHalf, y, kStandSlack, kStandSlack));
}

// What the layout itself says, before anyone moves: the start, the checkpoints, ladders,
// pads, doors, the dropships' areas and the hazards' travel.
void check_layout(StageWorld& sw, const rt::RoomData& room, int skill, const Geometry& g, bool boss,
                  Faults& out) {
    rt::World& w = sw.world();
    // Start points are read from the room data, so layers that do not stand at this skill have to
    // be passed over here; the later checks use the instances of the running world.
    for (const rt::RoomLayer& l : room.layers) {
        if (l.type != rt::RoomLayer::Type::Instances || !layer_stands(l.name, skill)) continue;
        for (const rt::PlacedInstance& p : l.instances)
            if (p.kind == "player_start" && !floor_under(g, p.x, p.y))
                out.add(p, "the start point stands on no floor");
    }

    int checkpoints = 0;
    for (rt::Instance* c : w.all(kCheckpoint)) {
        // A checkpoint without a placed instance does not count towards the minimum.
        if (!placed_of(*c)) continue;
        ++checkpoints;
        if (!floor_under(g, c->x, c->y)) out.add(*c, "the checkpoint stands on no floor");
    }
    if (!boss && checkpoints < kMinCheckpoints)
        out.add_room("the stage has " + std::to_string(checkpoints) +
                     " checkpoints; an on-foot stage needs at least " +
                     std::to_string(kMinCheckpoints));

    // Each pixel column needs a top of its own: a ladder at x 100 needs them from 96 to 103,
    // within 2 px of its top.
    for (const LadderColumn& lad : g.ladders)
        if (!g.top_spans(lad.x - kBodyHalf, lad.x + kBodyHalf, lad.top, kLadderTopSlack))
            out.add(*lad.top_section,
                    "no floor spans the ladder's top (from 4 px left of it to "
                    "3 px right of it)");

    std::vector<TeleportPad*> pads;
    for (rt::Instance* i : w.all(kTeleportBase)) pads.push_back(static_cast<TeleportPad*>(i));
    for (TeleportPad* pad : pads) {
        if (!teleport_partner(w, *pad) && !boss)
            out.add(*pad, "no other pad of its colour to lead to");
        // The hero's box is laid where he arrives: for a pad at y 200 his feet are at 198 and the
        // box reaches up to 178.
        const double arrive = pad->y - kTeleportArriveRise;
        if (g.wall_in({pad->x - kBodyHalf, arrive - kBodyHeight, pad->x + kBodyHalf, arrive}))
            out.add(*pad, "no headroom: a wall stands where the hero arrives on it");
        // An exit needs another pad that may be entered and whose partner is this very pad; being
        // the partner of a second exit is not enough.
        if (pad->noentry == 1) {
            const bool led = std::any_of(pads.begin(), pads.end(), [&](TeleportPad* from) {
                return from != pad && from->noentry != 1 && teleport_partner(w, *from) == pad;
            });
            if (!led) out.add(*pad, "an exit (noentry) that no pad leads to");
        }
    }

    std::vector<TriggerZone*> triggers;
    for (rt::Instance* t : w.all(kTrigBase)) triggers.push_back(static_cast<TriggerZone*>(t));
    // Runs parallel to g.door_of: entry i is the enemy that opens door i, or null.
    const std::vector<const rt::Instance*> openers = door_openers(w, g.door_of);
    for (rt::Instance* d : w.all(kVSlideDoor)) {
        if (w.kinds().descends(d->kind, kVSlideDoorOpen1)) continue;
        // A door an enemy opens as it dies needs no trigger.
        const auto at = std::find(g.door_of.begin(), g.door_of.end(), d);
        // A door with an empty box was left out of g.door_of, so the index is used only once the
        // search has found the door. One that is not found goes on to the trigger test.
        if (at != g.door_of.end() && openers[static_cast<size_t>(at - g.door_of.begin())]) continue;
        const auto* door = static_cast<TriggerTarget*>(d);
        const bool opened = std::any_of(triggers.begin(), triggers.end(),
                                        [&](TriggerZone* t) { return t->id_.matches(door->id_); });
        if (!opened) out.add(*door, "no trigger of its id opens it");
    }

    // The floor is sought under the middle of the marker's width, not under its origin.
    for (rt::Instance* m : w.all(kEnDropshipAreaL))
        if (!floor_under(g, m->x + kAreaMarkerWidth / 2, m->y + kAreaFloorBelow))
            out.add(*m, "the dropship's area marker stands on no floor (" +
                            std::to_string(static_cast<int>(kAreaFloorBelow)) + " px below it)");

    // The hazards' own measures: a probe that finds no floor stops at the room's bottom edge.
    for (rt::Instance* c : w.all(kCrusher))
        if (c->kind == kCrusher && static_cast<CrusherV*>(c)->ybot - 1 >= w.room_height)
            out.add(*c, "the crusher has no platform below its travel");
    for (rt::KindId k : {kUpdown1, kUpdown2, kUpdown3})
        for (rt::Instance* i : w.all(k)) {
            const auto* u = static_cast<Updown*>(i);
            if (u->boty - u->offsety + kUpdownFoot >= w.room_height)
                out.add(*u, "the up-down block has no floor below");
        }
}

}  // namespace

// An instance with no object id is named by its kind and whole-pixel position inside the reason,
// under object 0. That also keeps two of them at different places apart when faults are joined by
// their wording.
void Faults::add(const rt::Instance& inst, const std::string& reason) {
    if (const rt::PlacedInstance* p = placed_of(inst)) {
        add(*p, reason);
    } else {
        const std::string kind = inst.world().kinds().name(inst.kind);
        found.push_back({0,
                         {},
                         kind + " at (" + std::to_string(static_cast<int>(inst.x)) + ", " +
                             std::to_string(static_cast<int>(inst.y)) + "): " + reason});
    }
}

void Faults::add(const rt::PlacedInstance& p, const std::string& reason) {
    found.push_back({p.object_id, p.kind, reason});
}

void Faults::add_room(const std::string& reason) {
    found.push_back({0, {}, reason});
}

std::string Report::text() const {
    if (object == 0) return file + ": " + reason;
    return file + ": object " + std::to_string(object) + " (" + kind + "): " + reason;
}

std::vector<Report> check_room(const std::string& path, const std::string& asset_dir) {
    std::vector<Report> reports;
    rt::RoomData room;
    std::vector<rt::RoomMessage> problems;
    // A failed load ends the check. A report is given even when the loader offers no reason, so an
    // empty list cannot stand for a room that failed to load.
    if (!rt::load_room_file(path, room, problems)) {
        for (const rt::RoomMessage& m : problems) reports.push_back({path, 0, {}, m.reason});
        if (problems.empty()) reports.push_back({path, 0, {}, "the room does not load"});
        return reports;
    }
    // Covers the layers of all skills, so a message from a start at whichever skill can be given
    // its object's kind.
    std::map<int, std::string> kinds;
    bool stage = false;
    for (const rt::RoomLayer& l : room.layers)
        for (const rt::PlacedInstance& p : l.instances) {
            kinds[p.object_id] = p.kind;
            if (p.kind == "room_control") stage = true;
        }
    // These come from a load that succeeded, so the check goes on. They arise before a skill is
    // chosen and so carry no skill note.
    for (const rt::RoomMessage& m : problems) {
        auto k = kinds.find(m.object_id);
        reports.push_back(
            {path, m.object_id, k == kinds.end() ? std::string() : k->second, m.reason});
    }
    // A room the stage table lists holds the settings its row gives, and no others.
    if (const StageRoom* row = find_stage_room(std::filesystem::path(path).filename().string()))
        for (const std::string& d : table_differences(*row, room))
            reports.push_back({path, 0, {}, d});

    // Each fault with the skills it was found at, in the order first found.
    std::vector<std::tuple<int, std::string, std::string>> order;
    std::map<std::tuple<int, std::string, std::string>, std::set<int>> skills;
    // The map sorts by key, so order keeps the sequence of first sight. The wording is part of the
    // key: 1 checkpoint at skill 0 and 0 at skill 1 give two reports, each with its own note.
    auto keep = [&](const Found& f, int skill) {
        const auto key = std::make_tuple(f.object, f.kind, f.reason);
        auto [it, fresh] = skills.try_emplace(key);
        if (fresh) order.push_back(key);
        it->second.insert(skill);
    };
    int skills_run = 0;
    for (int skill = 0; skill < kSkills; ++skill) {
        ++skills_run;
        std::vector<std::string> messages;
        // messages is declared ahead of the world that is handed it, and so outlives it. It is
        // read after the first frames have run, to take in what those steps report.
        StageWorld sw(room, skill, asset_dir, messages);
        if (sw.started() && stage) sw.headless().step(kFirstFrames);
        Faults faults;
        for (const std::string& m : messages) faults.found.push_back(from_message(m, path, kinds));
        // The width is widened to 64 bits before the product, so a huge room does not overflow an
        // int. A world that did not start counts as 0 pixels.
        const int64_t pixels = int64_t{sw.started() ? sw.world().room_width : 0} *
                               (sw.started() ? sw.world().room_height : 0);
        // read_geometry makes grids with a cell for each pixel, so the size is tested before it is
        // called. Faults already taken from the messages are kept.
        if (stage && pixels > kMaxCheckedPixels) {
            faults.add_room("the room is " + std::to_string(sw.world().room_width) + " by " +
                            std::to_string(sw.world().room_height) +
                            " px, more than the check reads (" + std::to_string(kMaxCheckedPixels) +
                            " pixels); its layout and reach are not checked");
        } else if (sw.started() && stage) {
            const GameState& gs = sw.gs();
            const int mission = static_cast<int>(gs.stage.curr_mission);
            // The range tests must come before the index into m_boss; && stops at the first that
            // fails. A boss stage is spared the checkpoint minimum and the need for pad partners.
            const bool boss = gs.missions.current_listed && mission >= 1 &&
                              mission <= kMissionCount &&
                              gs.stage.curr_stage == gs.missions.m_boss[mission];
            // Read anew at each skill, because different layers stand.
            Geometry g = read_geometry(sw.world());
            check_layout(sw, room, skill, g, boss, faults);
            check_reach(sw.world(), g, faults);
        }
        for (const Found& f : faults.found) keep(f, skill);
        // A failed start ends the loop after its faults are kept. skills_run already counts this
        // skill: a failure at skill 0 is one skill out of one run, so its reason gets no note.
        if (!sw.started()) break;
    }
    // A note is added when some skill that ran did not show the fault: seen at 1 and 2 out of
    // three runs, it ends in " (at skill 1, 2)".
    for (const auto& key : order) {
        const auto& [object, kind, reason] = key;
        const std::set<int>& at = skills[key];
        reports.push_back(
            {path, object, kind,
             static_cast<int>(at.size()) == skills_run ? reason : reason + skill_note(at)});
    }
    return reports;
}

}  // namespace game::roomcheck
