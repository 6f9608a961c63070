// The explosions made in a world in this frame, with their sizes and centres, read from the
// blast scatterers and puffs an explosion leaves (each size scatters its own count of blasts
// over its own radius and lays its own count of puffs). Read them in the frame of the
// explosion, before the world steps on; the size is known while one explosion is in the world.
#pragma once

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "game/combat/explosions.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"
#include "support/game_world.hpp"

namespace test {

struct Blast {
    int size = 0;  // 0: not known (several explosions, or one that has stepped already)
    double x = 0, y = 0;
};

using BlastKey = std::tuple<double, double, std::vector<rt::SpriteId>>;  // blasts, radius, puffs

inline BlastKey blast_key(rt::World& w, const game::Exploder& ex) {
    std::vector<rt::SpriteId> puffs;
    for (rt::Instance* p : w.all(game::kExplosionPart)) puffs.push_back(p->sprite_index);
    std::sort(puffs.begin(), puffs.end());
    return {ex.expCount, ex.expRadius, puffs};
}

// The key of each explosion size, from explosions made once in worlds of their own.
inline const std::map<BlastKey, int>& blast_sizes() {
    static const std::map<BlastKey, int> sizes = [] {
        std::map<BlastKey, int> m;
        for (int size : {8, 16, 24, 32, 48, 64}) {
            GameWorld g;
            game::create_explosion(g.world(), size, 0, 0, 1);
            if (rt::Instance* ex = g.world().first(game::kExploder))
                m[blast_key(g.world(), static_cast<game::Exploder&>(*ex))] = size;
        }
        return m;
    }();
    return sizes;
}

inline std::vector<Blast> blasts(rt::World& w) {
    std::vector<Blast> out;
    const std::vector<rt::Instance*> all = w.all(game::kExploder);
    for (rt::Instance* i : all) {
        auto* ex = static_cast<game::Exploder*>(i);
        int size = 0;
        if (all.size() == 1) {
            const auto it = blast_sizes().find(blast_key(w, *ex));
            if (it != blast_sizes().end()) size = it->second;
        }
        out.push_back({size, ex->x, ex->y});
    }
    return out;
}

}  // namespace test
