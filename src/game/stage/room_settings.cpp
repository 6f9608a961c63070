/*
 * Gives the kinds without a parent stub number settings whose getter reads 0 and whose setter
 * drops the value, so the unread names load quietly.
 */
#include "game/stage/room_settings.hpp"

#include <string>

#include "runtime/instance.hpp"

namespace game {

void accept_unread_settings(rt::KindRegistry& kinds) {
    rt::SettingField ignored;
    ignored.type = rt::SettingField::Type::Real;
    ignored.get_real = [](rt::Instance&) { return 0.0; };
    ignored.set_real = [](rt::Instance&, double) {};
    for (rt::KindId id = 0; id <= kinds.max_id(); ++id) {
        const rt::KindInfo* k = kinds.get(id);
        if (!k || k->parent != rt::kNone) continue;
        for (std::string_view name : kUnreadSettings) {
            // A root that already declares the name is passed over, so its own setting stays.
            if (!k->own_settings.contains(std::string(name)))
                kinds.add_setting(id, std::string(name), ignored);
        }
    }
}

}  // namespace game
