// The mission table: the rooms, end rooms, spy-bot sprites and music of every stage.
#pragma once

namespace game {

struct MissionTable {};

}  // namespace game
