// Settings rooms may carry on any placed instance that no kind reads: `clockwise`, `zap1` to
// `zap4`, `nowalls` and `group_id` load without a message and change nothing. Every other setting
// is declared by the kind that reads it, next to its class.
#pragma once

#include <string_view>

#include "runtime/kind.hpp"

namespace game {

// The settings every kind accepts and ignores.
inline constexpr std::string_view kUnreadSettings[] = {"clockwise", "zap1",    "zap2",    "zap3",
                                                       "zap4",      "nowalls", "group_id"};

// Declares kUnreadSettings as number settings with no effect on every kind registered so far
// that has no parent (so every descendant accepts them too); a kind that reads one of these
// names itself declares its own, which wins. Run after every family has registered its kinds.
void accept_unread_settings(rt::KindRegistry& kinds);

}  // namespace game
