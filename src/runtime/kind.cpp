/*
 * Collects kinds with their collisions and settings, then works out what each inherits.
 * Registration mistakes do not stop the program at once: they are gathered as faults, and finalise
 * reports them together. With no faults, finalise builds the ancestor lists first, since the
 * collision and query tables are both made from them. Descent, matching and setting lookups read
 * those results, so they need a successful finalise after the last registration.
 */
#include "runtime/kind.hpp"

#include <algorithm>

namespace rt {

KindRegistry::KindRegistry() = default;

KindInfo* KindRegistry::add(KindId id, const std::string& name, KindId parent,
                            InstanceFactory factory) {
    const std::string which = "kind " + std::to_string(id) + " '" + name + "'";
    if (id < 0 || name.empty() || !factory) {
        fault(which + (id < 0         ? " has a negative number"
                       : name.empty() ? " has no name"
                                      : " has no class to make it"));
        return nullptr;
    }
    if (static_cast<size_t>(id) < by_id_.size() && by_id_[id]) {
        fault(which + " takes the number of kind '" + by_id_[id]->name + "'");
        return nullptr;
    }
    if (auto same = by_name_.find(name); same != by_name_.end()) {
        fault(which + " takes the name of kind " + std::to_string(same->second));
        return nullptr;
    }
    auto info = std::make_unique<KindInfo>();
    info->id = id;
    info->name = name;
    info->parent = parent;
    info->factory = std::move(factory);
    // Ids may leave gaps: unused places hold nullptr, which get returns for an unknown kind.
    if (static_cast<size_t>(id) >= by_id_.size()) by_id_.resize(id + 1, nullptr);
    // The raw pointer stays good while kinds_ grows, since growing moves the unique_ptrs and not
    // the KindInfo they own.
    by_id_[id] = info.get();
    by_name_[name] = id;
    kinds_.push_back(std::move(info));
    finalised_ = false;
    return by_id_[id];
}

void KindRegistry::add_collision(KindId kind, KindId other, CollisionHandler fn) {
    if (KindInfo* k = get_mut(kind)) {
        for (auto& c : k->own_collisions) {
            // A second handler for the same other kind replaces the first in its old place, so a
            // kind has at most one entry per other kind.
            if (c.first == other) {
                c.second = std::move(fn);
                return;
            }
        }
        k->own_collisions.emplace_back(other, std::move(fn));
        finalised_ = false;
    } else {
        fault("a collision with kind " + std::to_string(other) + " is given to kind " +
              std::to_string(kind) + ", which is not registered");
    }
}

void KindRegistry::add_setting(KindId kind, const std::string& name, SettingField field) {
    if (KindInfo* k = get_mut(kind))
        k->own_settings[name] = std::move(field);
    else
        fault("the setting '" + name + "' is given to kind " + std::to_string(kind) +
              ", which is not registered");
}

void KindRegistry::fault(const std::string& message) {
    // Nothing here takes a fault off the list again, so one fault makes every later finalise fail.
    faults_.push_back(message);
    finalised_ = false;
}

bool KindRegistry::finalise(std::string& error) {
    if (!faults_.empty()) {
        error.clear();
        for (const std::string& f : faults_) error += (error.empty() ? "" : "\n") + f;
        return false;
    }
    const size_t n = by_id_.size();
    // Ancestors, with loop and unknown-parent checks.
    for (auto& k : kinds_) {
        k->ancestors.clear();
        KindId cur = k->id;
        while (cur != kNone) {
            // Without this check a loop would never end: if 1 has parent 2 and 2 has parent 1, the
            // list grows to 1, 2 and then meets 1 again.
            if (std::find(k->ancestors.begin(), k->ancestors.end(), cur) != k->ancestors.end()) {
                error = "kind '" + k->name + "' has a loop among its parents";
                return false;
            }
            const KindInfo* c = get(cur);
            if (!c) {
                error = "kind '" + k->name + "' has an unknown parent " + std::to_string(cur);
                return false;
            }
            k->ancestors.push_back(cur);
            cur = c->parent;
        }
    }
    // Effective collisions: the nearest ancestor's handler for each other kind wins; the
    // order is the root's declarations first, then each descendant's additions.
    for (auto& k : kinds_) {
        k->collisions.clear();
        // Walks from the root down to the kind itself, so a nearer handler overwrites an inherited
        // one but keeps its place. If the root declares 5 and 7 and the child 7 and 9, the order
        // is 5, 7, 9 with the child's handler for 7.
        for (auto it = k->ancestors.rbegin(); it != k->ancestors.rend(); ++it) {
            for (const auto& c : get(*it)->own_collisions) {
                auto same = std::find_if(k->collisions.begin(), k->collisions.end(),
                                         [&](const auto& e) { return e.first == c.first; });
                if (same != k->collisions.end())
                    same->second = c.second;
                else
                    k->collisions.push_back(c);
            }
        }
    }
    // Query matches: a kind is found as each of its ancestors, and as each kind (with its
    // ancestors) that it or an ancestor is also found as.
    const size_t count = kinds_.size();
    // Slots number the kinds densely in registration order, so the match table grows with the
    // number of kinds and not with the highest id.
    slot_.assign(n, -1);
    for (size_t i = 0; i < count; ++i) slot_[kinds_[i]->id] = static_cast<int>(i);
    match_.assign(count * count, 0);
    match_width_ = count;
    matching_.assign(n, {});
    for (size_t ki = 0; ki < count; ++ki) {
        const KindInfo& k = *kinds_[ki];
        std::vector<KindId> as;
        for (KindId a : k.ancestors) {
            as.push_back(a);
            for (KindId extra : get(a)->also_found_as) {
                if (!get(extra)) {
                    error = "kind '" + k.name + "' is found as an unknown kind";
                    return false;
                }
                // This walk ends and get(cur) is never null, because the ancestor pass has already
                // refused loops and unknown parents for every kind. It follows parents only, not
                // what the extra kind is itself also found as.
                for (KindId cur = extra; cur != kNone; cur = get(cur)->parent) as.push_back(cur);
            }
        }
        for (KindId q : as) {
            const size_t qi = static_cast<size_t>(slot_[q]);
            // The list may name a kind twice, as when both lines share a root; the mark keeps k
            // from being listed twice under one query.
            if (match_[qi * count + ki]) continue;
            // A row per query, a column per kind: with 3 kinds, query slot 2 and kind slot 1 meet
            // at index 7.
            match_[qi * count + ki] = 1;
            matching_[q].push_back(k.id);
        }
    }
    // The lists were filled in registration order; sorting puts them in order of id.
    for (auto& m : matching_) std::sort(m.begin(), m.end());
    finalised_ = true;
    return true;
}

KindInfo* KindRegistry::get_mut(KindId id) {
    if (id < 0 || static_cast<size_t>(id) >= by_id_.size()) return nullptr;
    return by_id_[id];
}

KindId KindRegistry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? kNone : it->second;
}

const std::string& KindRegistry::name(KindId id) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string unknown = "<unknown kind>";
    const KindInfo* k = get(id);
    return k ? k->name : unknown;
}

bool KindRegistry::descends(KindId kind, KindId base) const {
    const KindInfo* k = get(kind);
    if (!k) return false;
    // The ancestors begin with the kind itself, so a kind descends from itself once finalise has
    // filled them.
    return std::find(k->ancestors.begin(), k->ancestors.end(), base) != k->ancestors.end();
}

const std::vector<KindId>& KindRegistry::matching(KindId query) const {
    static const std::vector<KindId> none;
    if (query < 0 || static_cast<size_t>(query) >= matching_.size()) return none;
    return matching_[query];
}

const SettingField* KindRegistry::find_setting(KindId kind, const std::string& name) const {
    const KindInfo* k = get(kind);
    if (!k) return nullptr;
    // Nearest first, so a child's setting hides an ancestor's of the same name.
    for (KindId a : k->ancestors) {
        const KindInfo* ak = get(a);
        auto it = ak->own_settings.find(name);
        if (it != ak->own_settings.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace rt
