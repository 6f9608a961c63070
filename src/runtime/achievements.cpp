#include "runtime/achievements.hpp"
