#include "game/roomcheck/stage_rooms.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace game::roomcheck {

namespace {

// A wander box: the box a flyer picks its goals in, px left, right, up and down of its start.
std::string box(int l, int r, int u, int d) {
    return "l = " + std::to_string(l) + "\nr = " + std::to_string(r) +
           "\nu = " + std::to_string(u) + "\nd = " + std::to_string(d);
}

std::string pat(const std::string& p) {
    return "pat = \"" + p + "\"";
}

// A pattern whose two-step "on" runs keep only their second step below skill 2.
std::string thinned_pat(const std::string& thin, const std::string& full) {
    return "pat = skill(\"" + thin + "\", \"" + thin + "\", \"" + full + "\")";
}

// A soldier generator sending `soldiers` red soldiers out to the sides given by `l` and `r`.
std::string red_generator(int l, int r, int soldiers) {
    return "l = " + std::to_string(l) + "\nr = " + std::to_string(r) +
           "\nsoldiers = " + std::to_string(soldiers) + "\nsoldier_type = 187\nsoldier_spr = 76";
}

// A point shooter's level shots every 30 frames, the first after `first` frames.
std::string point_phase(int first) {
    return "type = 1\nbulletspeed = 2\ncanfiremax = 30\ncanfire = " + std::to_string(first);
}

std::vector<StageRoom> make_rows() {
    return {
        // The first stage: running, jumping, climbing, ducking and shooting, then a trigger
        // laser that opens two doors.
        {"rm1_1.tmj",
         9,
         1,
         1,
         {
             {"trigger_v", "trig = 1", 1},
             {"v_slide_door", "trig = 1", 2},
         }},
        // The second stage: beam gates on the stage's quicker clock, a pad onto a bridge, the
        // first flyers.
        {"rm1_2.tmj",
         10,
         1,
         2,
         {
             {"tp", "global.obstacle_next_max = skill(45, 30, 30)", 1},
             {"o_zapper_h_r", pat("00110011"), 2},
             {"o_zapper_h_r", pat("10011001"), 2},
             {"o_zapper_h_r", pat("11001100"), 2},
             {"o_zapper_h_r", pat("01100110"), 2},
             {"robot1", box(56, 56, 8, 64), 1},
             {"robot1", box(40, 40, 5, 5), 2},
             {"robot1", box(24, 24, 5, 64), 1},
             {"teleport_red", "rounded = 0", 1},
         }},
        // The fourth stage: the upper walkway crossed leftwards past a swinging zapper and
        // thinned gates to the first troll, the lower hall's gates, swingers and fences, the
        // enemy dropship's yard, and two exit pads.
        {"rm1_3.tmj",
         11,
         1,
         4,
         {
             {"en_dropship", "group = 1\nentype = 1\nnumber = 4", 1},
             {"en_dropship_area_l", "group = 1", 1},
             {"en_dropship_area_r", "group = 1", 1},
             {"o_zapper_move", pat("11111111") + "\nrad = 48", 1},
             {"o_zapper_move", pat("11111111") + "\nrad = -48", 1},
             {"o_zapper_move", pat("11001100") + "\nrad = 32", 1},
             {"o_zapper_h_r", thinned_pat("10001000", "10011001"), 3},
             {"o_zapper_h_r", thinned_pat("01000100", "11001100"), 3},
             {"o_zapper_h_r", thinned_pat("00100010", "01100110"), 3},
             {"o_zapper_h_r", thinned_pat("00010001", "00110011"), 3},
             {"o_zapper_h_r", pat("11110000"), 1},
             {"o_zapper_h_r", pat("11111111"), 3},
             {"robot1", box(5, 5, 5, 5), 2},
             {"robot1", box(6, 6, 8, 8), 2},
             {"robot1", box(8, 8, 16, 16), 2},
             {"robot1", box(8, 8, 32, 32), 2},
             {"robot1", box(8, 8, 32, 64), 1},
             {"troll1", "lx = 152\nlr = 285", 2},
             {"teleport_blue", "noentry = 1", 1},
             {"teleport_green", "noentry = 1", 1},
         }},
        // The fifth stage: swinging zappers alone, in pairs and in turn, two timed gates and a
        // low passage under live beams; doors opened by two triggers; small flyers and one
        // wide sweeper.
        {"rm1_4.tmj",
         12,
         1,
         5,
         {
             {"o_zapper_move", pat("10101010") + "\nrad = 30", 1},
             {"o_zapper_move", pat("01010101") + "\nrad = -30", 1},
             {"o_zapper_move", pat("10001000") + "\nrad = 32", 1},
             {"o_zapper_move", pat("10001000") + "\nrad = -32", 1},
             {"o_zapper_move", pat("11001100") + "\nrad = -15", 1},
             {"o_zapper_move", pat("00110011") + "\nrad = 15", 1},
             {"o_zapper_move", pat("11001100") + "\nrad = 48", 1},
             {"o_zapper_h_r", pat("00110011"), 2},
             {"o_zapper_h_r", pat("11111111"), 2},
             {"robot1", box(8, 8, 8, 8), 2},
             {"robot1", box(16, 16, 8, 8), 2},
             {"robot1", box(12, 12, 8, 16), 1},
             {"robot1", box(8, 8, 16, 8), 1},
             {"robot1", box(16, 16, 16, 16), 1},
             {"robot2", box(16, 16, 10, 10), 1},
             {"robot2", box(10, 10, 8, 8), 1},
             {"robot2", box(12, 12, 12, 12), 1},
             {"robot2", box(160, 160, 32, 8), 1},
             {"trigger_v", "trig = 1", 1},
             {"v_slide_door", "trig = 1", 2},
             {"trigger_v", "trig = 2", 1},
             {"v_slide_door", "trig = 2", 1},
             {"tp", "clockwise = 0", 1},
         }},
        // The seventh stage: three spinners, boxed in over girder roofs or over a climb; two
        // bouncing guards that keep their pads shut; flyers sweeping flat.
        {"rm1_5.tmj",
         13,
         1,
         7,
         {
             {"o_spinner1", "angd = -10", 1},
             {"o_spinner1", "angd = 10", 1},
             {"o_spinner1", "ang = 0\nangd = -8\ncanfiremax = 6\ncanfire = canfiremax\nfireno = 5",
              1},
             {"robot1", box(64, 64, 3, 3), 1},
             {"robot2", box(48, 48, 3, 3), 1},
             {"robot1", box(28, 28, 24, 24), 1},
             {"robot1", box(24, 24, 24, 24), 1},
             {"robot1", box(32, 32, 24, 24), 1},
             {"robot2", box(24, 24, 32, 32), 1},
             {"bouncer4", "dir = 45", 1},
             {"bouncer4", "dir = 135", 1},
         }},
        // The eighth stage, the mission's last on foot: a troll's pit at the start, flyers over
        // a yard and open pits, short-sighted sentries over a bluff, two swinging zappers over
        // the last fight.
        {"rm1_6.tmj",
         14,
         1,
         8,
         {
             {"robot1", box(48, 48, 10, 10), 2},
             {"robot2", box(48, 48, 10, 10), 1},
             {"robot1", box(48, 48, 10, 10) + "\nmyView.maxDist = 220", 1},
             {"robot4", box(48, 48, 10, 10) + "\nmyView.maxDist = 220", 2},
             {"robot1", box(48, 16, 10, 10), 1},
             {"robot2", box(48, 16, 10, 10), 3},
             {"robot3", box(48, 16, 10, 10), 1},
             {"robot1", box(0, 32, 32, 32), 2},
             {"o_zapper_move", pat("10101010") + "\nrad = 48", 2},
             {"troll1", "lx = 251\nlr = 365", 1},
         }},
        // Mission 2, the first stage: point shooters in pipe galleries, alone, in a pair and
        // from both ends, flyers and soldiers in the yards between, the swinging robot's hall.
        {"rm2_1.tmj",
         20,
         2,
         1,
         {
             {"shooter_point", "bulletspeed = 1.5", 3},
             {"shooter_point", "bulletspeed = 1", 2},
             {"robot1", box(40, 40, 8, 24), 1},
             {"robot2", box(48, 48, 8, 8), 1},
             {"robot1", box(32, 32, 16, 16), 1},
             {"robot17", "rad = 96", 1},
         }},
        // Mission 2, the second stage: two soldier generators, one at the end of a flat yard and
        // one past a low corridor; flyers over storage tanks and loading steps.
        {"rm2_2.tmj",
         21,
         2,
         2,
         {
             {"generator1", red_generator(0, 1, 10), 2},
             {"robot1", box(48, 48, 16, 32), 3},
             {"robot2", box(48, 48, 16, 32), 1},
             {"robot2", box(32, 32, 5, 12), 1},
         }},
        // Mission 2, the fourth stage, whose instances carry no settings: point shooters in
        // galleries, a climb under fixed guns and dripping fireballs, a ride under a cannon, a
        // pad over the refinery's wall, red soldiers.
        {"rm2_3.tmj", 22, 2, 4, {}},
        // Mission 2's fifth stage: flying guns over the pump yards, a generator's hall, snipers
        // and slow gunners over the tank roofs, the last hall's bigger generator.
        {"rm2_4.tmj",
         23,
         2,
         5,
         {
             {"generator1", red_generator(1, 1, 12), 1},
             {"generator1", red_generator(1, 1, 18), 1},
             {"robot1", "canfiremax = 26\nbulletspeed = 2", 3},
             {"robot2", "canfiremax = 26\nbulletspeed = 2", 2},
             {"robot3", "canfiremax = 20\nbulletspeed = 1.2", 2},
         }},
        // Mission 2's sixth stage: flyers over the loading yard, two shuttling blocks between
        // kerbs, the point shooter's lane, the gantry's wide flyers, the pump hall.
        {"rm2_5.tmj",
         24,
         2,
         6,
         {
             {"shooter_point", "type = 1\nbulletspeed = 2", 1},
             {"robot1", box(32, 32, 8, 10), 3},
             {"robot2", box(32, 32, 8, 10), 2},
             {"robot4", box(32, 32, 8, 10), 2},
             {"robot1", box(40, 40, 16, 20), 1},
             {"robot2", box(40, 40, 16, 20), 1},
             {"robot1", box(40, 40, 16, 40), 1},
             {"leftright1", "dir = -1", 2},
         }},
        // Mission 2's eighth stage, its hardest on foot: point shooters firing in three phases
        // over the upper deck, the roof and the final hall, and across two drops.
        {"rm2_6.tmj",
         25,
         2,
         8,
         {
             {"shooter_point", point_phase(0), 6},
             {"shooter_point", point_phase(10), 5},
             {"shooter_point", point_phase(20), 5},
             {"robot1", box(16, 16, 16, 16), 2},
             {"robot2", box(16, 16, 16, 16), 2},
             {"robot3", box(16, 16, 16, 16), 1},
         }},
        // The test rooms.
        {"rm_test.tmj",
         210,
         0,
         0,
         {
             {"robot1", box(70, 70, 20, 20), 1},
             {"robot1", box(30, 30, 10, 10), 2},
             {"robot1", box(10, 10, 10, 10), 4},
             {"robot1", box(0, 0, 0, 0), 1},
             {"o_zapper_h_r", pat("00110011"), 1},
             {"o_zapper_h_r", pat("01010101"), 1},
             {"o_zapper_h_r", pat("11111111"), 1},
         }},
        {"rm_testing3.tmj", 211, 0, 0, {{"robot1", box(1, 1, 1, 1), 1}}},
        {"rm_testing4.tmj", 212, 0, 0, {{"robot1", box(32, 32, 8, 8) + "\nhits = 1", 2}}},
    };
}

void append_value(std::string& s, const rt::SettingValue& v) {
    switch (v.type) {
        case rt::SettingValue::Type::Number: {
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, v.number);
            s.append(buf, res.ptr);
            break;
        }
        case rt::SettingValue::Type::String:
            s += '"';
            for (char c : v.text) {
                if (c == '"' || c == '\\') s += '\\';
                s += c;
            }
            s += '"';
            break;
        case rt::SettingValue::Type::Constant:
        case rt::SettingValue::Type::Field:
            s += v.text;
            break;
        case rt::SettingValue::Type::Global:
            s += "global." + v.text;
            break;
        case rt::SettingValue::Type::Skill:
            s += "skill(";
            for (size_t i = 0; i < v.choices.size(); ++i) {
                if (i > 0) s += ", ";
                append_value(s, v.choices[i]);
            }
            s += ')';
            break;
    }
}

// "kind 'settings'" for the lines of a difference, the settings on one line.
std::string named(const std::string& kind, const std::string& settings) {
    std::string one = settings;
    std::replace(one.begin(), one.end(), '\n', ';');
    return kind + " with '" + one + "'";
}

}  // namespace

const std::vector<StageRoom>& stage_rooms() {
    static const std::vector<StageRoom> rows = make_rows();
    return rows;
}

const StageRoom* find_stage_room(const std::string& file_name) {
    for (const StageRoom& r : stage_rooms())
        if (r.file == file_name) return &r;
    return nullptr;
}

std::string settings_text(const std::vector<rt::Setting>& settings) {
    std::string s;
    for (const rt::Setting& a : settings) {
        if (!s.empty()) s += '\n';
        s += a.target + " = ";
        append_value(s, a.value);
    }
    return s;
}

std::vector<std::string> table_differences(const StageRoom& row, const rt::RoomData& room) {
    std::vector<std::string> out;
    if (room.id != row.room_id)
        out.push_back("room_id " + std::to_string(room.id) + " where the stage table gives " +
                      std::to_string(row.room_id));
    // Counted over every layer: an instance on a skill layer is placed all the same. A prop's
    // picture is art, not play, so a `tp`'s `sprite` is left out of its settings.
    std::map<std::pair<std::string, std::string>, int> placed;
    for (const rt::RoomLayer& l : room.layers)
        for (const rt::PlacedInstance& p : l.instances) {
            std::vector<rt::Setting> play = p.settings;
            if (p.kind == "tp")
                std::erase_if(play, [](const rt::Setting& a) { return a.target == "sprite"; });
            if (!play.empty()) ++placed[{p.kind, settings_text(play)}];
        }
    std::map<std::pair<std::string, std::string>, int> want;
    for (const SettingsCount& c : row.settings) want[{c.kind, c.settings}] += c.count;
    for (const auto& [key, n] : want) {
        auto it = placed.find(key);
        const int got = it == placed.end() ? 0 : it->second;
        if (got != n)
            out.push_back(std::to_string(got) + " " + named(key.first, key.second) +
                          " where the stage table gives " + std::to_string(n));
    }
    for (const auto& [key, n] : placed)
        if (!want.count(key))
            out.push_back(std::to_string(n) + " " + named(key.first, key.second) +
                          ", which the stage table does not give");
    return out;
}

}  // namespace game::roomcheck
