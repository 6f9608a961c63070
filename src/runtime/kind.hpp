// Object kinds: numbered, named, each with one parent.
//
// A kind is a C++ class derived from Instance (or from its parent kind's class); its events are
// the class's virtual functions, so a child kind inherits every event it does not override.
// The registry adds what C++ cannot express by itself:
//  * queries by kind include every descendant;
//  * a kind may also be found by queries for other kinds without inheriting their events
//    (`also_found_as`);
//  * collision events, keyed by the other kind, inherited from the parent unless the child
//    declares its own for the same other kind;
//  * the room settings a kind reads, with their types, inherited by descendants;
//  * an event order that puts a kind's events before or after others within each phase.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/types.hpp"

namespace rt {

class Instance;

using InstanceFactory = std::function<std::unique_ptr<Instance>()>;
using CollisionHandler = std::function<void(Instance& self, Instance& other)>;

// A field that rooms may set on an instance of a kind.
struct SettingField {
    enum class Type { Real, String, Handle };
    Type type = Type::Real;
    std::function<double(Instance&)> get_real;        // Type::Real
    std::function<void(Instance&, double)> set_real;  // Type::Real
    std::function<std::string*(Instance&)> text;      // Type::String
    std::function<Handle*(Instance&)> handle;         // Type::Handle: an owned instance
    KindId owned_kind = kNone;                        // Type::Handle: the kind it holds
};

struct KindInfo {
    KindId id = kNone;
    std::string name;
    KindId parent = kNone;
    InstanceFactory factory;
    int event_order = 0;  // lower runs earlier within every phase; equal: creation order
    int default_depth = 0;
    SpriteId default_sprite = kNone;
    // The sprite looked up by name when an instance is made and `default_sprite` is kNone, so
    // kinds registered before the sprites are loaded still start with theirs.
    std::string default_sprite_name;
    bool create_first = false;  // runs create before the other placed instances of a room
    std::vector<KindId> also_found_as;
    std::vector<std::pair<KindId, CollisionHandler>> own_collisions;
    std::map<std::string, SettingField> own_settings;
    std::any game_data;  // what the game keeps for the kind; the runtime never reads it

    // Filled by KindRegistry::finalise.
    std::vector<KindId> ancestors;  // itself first, then parent, grandparent...
    std::vector<std::pair<KindId, CollisionHandler>> collisions;  // effective, inherited
};

class KindRegistry {
  public:
    KindRegistry();

    // Registers a kind whose instances are made by `factory`. Returns the entry to fill in.
    // Fails (returns nullptr, and records a fault that finalise reports) for a negative id, an
    // empty name, no factory, or an id or name already used.
    KindInfo* add(KindId id, const std::string& name, KindId parent, InstanceFactory factory);
    template <class T>
    KindInfo* add(KindId id, const std::string& name, KindId parent) {
        return add(id, name, parent, [] { return std::unique_ptr<Instance>(new T()); });
    }

    // Declares a collision event of `kind` with instances of `other` (and its descendants).
    template <class Self, class Other>
    void collision(KindId kind, KindId other, void (*fn)(Self&, Other&)) {
        add_collision(kind, other, [fn](Instance& s, Instance& o) {
            fn(static_cast<Self&>(s), static_cast<Other&>(o));
        });
    }
    // A collision given to a kind that is not registered is recorded as a fault.
    void add_collision(KindId kind, KindId other, CollisionHandler fn);

    // Declares room settings of `kind` bound to members of its class T.
    template <class T>
    void setting(KindId kind, const std::string& name, double T::*member) {
        SettingField f;
        f.type = SettingField::Type::Real;
        f.get_real = [member](Instance& i) { return static_cast<T&>(i).*member; };
        f.set_real = [member](Instance& i, double v) { static_cast<T&>(i).*member = v; };
        add_setting(kind, name, std::move(f));
    }
    // A number setting kept elsewhere than in a double member of T (an enum, a field of a part
    // the instance owns): `get` reads it from the instance, `set` writes a room's value to it.
    template <class T>
    void setting_real(KindId kind, const std::string& name, double (*get)(T&),
                      void (*set)(T&, double)) {
        SettingField f;
        f.type = SettingField::Type::Real;
        f.get_real = [get](Instance& i) { return get(static_cast<T&>(i)); };
        f.set_real = [set](Instance& i, double v) { set(static_cast<T&>(i), v); };
        add_setting(kind, name, std::move(f));
    }
    template <class T>
    void setting(KindId kind, const std::string& name, std::string T::*member) {
        SettingField f;
        f.type = SettingField::Type::String;
        f.text = [member](Instance& i) { return &(static_cast<T&>(i).*member); };
        add_setting(kind, name, std::move(f));
    }
    // A field holding an instance of `owned_kind` that the kind makes; rooms may set that
    // instance's settings as `name.setting`.
    template <class T>
    void owned(KindId kind, const std::string& name, Handle T::*member, KindId owned_kind) {
        SettingField f;
        f.type = SettingField::Type::Handle;
        f.handle = [member](Instance& i) { return &(static_cast<T&>(i).*member); };
        f.owned_kind = owned_kind;
        add_setting(kind, name, std::move(f));
    }
    // A setting given to a kind that is not registered is recorded as a fault.
    void add_setting(KindId kind, const std::string& name, SettingField field);

    // Records a fault found while registering (by the registry or by the game's own checks);
    // finalise fails while any is recorded.
    void fault(const std::string& message);
    const std::vector<std::string>& faults() const { return faults_; }

    // Computes ancestors, inherited collisions and query matches. Call after every add.
    // Returns false and fills `error` (one line per fault) when registering recorded faults,
    // a parent is unknown or the parents form a loop.
    bool finalise(std::string& error);
    bool finalised() const { return finalised_; }

    // Inline, as every frame looks up every instance's kind.
    const KindInfo* get(KindId id) const {
        return id < 0 || static_cast<size_t>(id) >= by_id_.size() ? nullptr : by_id_[id];
    }
    KindInfo* get_mut(KindId id);
    KindId find(const std::string& name) const;  // kNone when unknown
    const std::string& name(KindId id) const;

    // True when `kind` is `base` or descends from it (events and settings).
    bool descends(KindId kind, KindId base) const;
    // True when instances of `kind` are found by queries for `query`: descent, or descent
    // from a kind that `kind` (or an ancestor) is also found as.
    bool matches(KindId kind, KindId query) const {
        if (kind < 0 || query < 0 || static_cast<size_t>(kind) >= slot_.size() ||
            static_cast<size_t>(query) >= slot_.size())
            return false;
        const int k = slot_[kind], q = slot_[query];
        return k >= 0 && q >= 0 && static_cast<size_t>(k) < match_width_ &&
               static_cast<size_t>(q) < match_width_ &&
               match_[static_cast<size_t>(q) * match_width_ + k];
    }
    // A kind's place among the registered kinds (-1 for none), and, for a query, which of
    // those places it finds: `row[slot(kind)]` is matches(kind, query); nullptr when the
    // query kind is unknown. For lookups made many times over one query; valid until the
    // next finalise.
    int slot(KindId kind) const {
        return kind < 0 || static_cast<size_t>(kind) >= slot_.size() ? -1 : slot_[kind];
    }
    const uint8_t* match_row(KindId query) const {
        const int q = slot(query);
        if (q < 0 || static_cast<size_t>(q) >= match_width_) return nullptr;
        return match_.data() + static_cast<size_t>(q) * match_width_;
    }
    // Every kind found by queries for `query` (including itself).
    const std::vector<KindId>& matching(KindId query) const;
    // The setting `name` as `kind` reads it (own or inherited), or nullptr.
    const SettingField* find_setting(KindId kind, const std::string& name) const;

    size_t size() const { return kinds_.size(); }
    KindId max_id() const { return static_cast<KindId>(by_id_.size()) - 1; }

  private:
    std::vector<std::unique_ptr<KindInfo>> kinds_;
    std::vector<KindInfo*> by_id_;  // indexed by id
    std::map<std::string, KindId> by_name_;
    std::vector<int> slot_;                      // id -> position in kinds_, -1 for none
    std::vector<uint8_t> match_;                 // [query slot * kind count + kind slot]
    size_t match_width_ = 0;                     // the kind count when match_ was made
    std::vector<std::vector<KindId>> matching_;  // [query id] -> kinds
    std::vector<std::string> faults_;
    bool finalised_ = false;
};

}  // namespace rt
