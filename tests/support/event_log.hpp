// Test kinds that write every event they receive into a shared log.
#pragma once

#include <string>
#include <vector>

#include "runtime/instance.hpp"
#include "runtime/world.hpp"

namespace test {

inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

// Logs "<tag>:<event>" for each event; the tag defaults to the kind's name.
class Logger : public rt::Instance {
  public:
    std::string tag;
    double hits = 0;
    std::string pat;
    rt::Handle child = rt::kNoone;
    void log(const std::string& ev) {
        event_log().push_back((tag.empty() ? world().kinds().name(kind) : tag) + ":" + ev);
    }
    void on_create() override { log("create"); }
    void on_begin_step() override { log("begin"); }
    void on_alarm(int n) override { log("alarm" + std::to_string(n)); }
    void on_step() override { log("step"); }
    void on_end_step() override { log("end"); }
    void on_destroy() override { log("destroy"); }
    void on_room_start() override { log("roomstart"); }
    void on_animation_end() override { log("animend"); }
    void on_outside_room() override { log("outside"); }
    void on_key_press(int key) override { log("key" + std::to_string(key)); }
};

}  // namespace test
