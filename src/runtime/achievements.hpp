// The store's achievements service. This build ships without a store: the null service
// answers that nothing is unlocked and that no overlay is open, and stores nothing.
#pragma once

#include <memory>
#include <string>

namespace rt {

class Achievements {
  public:
    virtual ~Achievements() = default;
    virtual bool available() const = 0;
    virtual bool get(const std::string& id) const = 0;
    virtual void set(const std::string& id) = 0;
    virtual bool overlay_open() const = 0;
};

class NullAchievements final : public Achievements {
  public:
    bool available() const override { return false; }
    bool get(const std::string&) const override { return false; }
    void set(const std::string&) override {}
    bool overlay_open() const override { return false; }
};

}  // namespace rt
