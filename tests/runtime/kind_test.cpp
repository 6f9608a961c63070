#include "runtime/kind.hpp"

#include <gtest/gtest.h>

#include "runtime/instance.hpp"

namespace {

class Base : public rt::Instance {};
class Child : public Base {};

enum : rt::KindId { kRoot = 1, kMid = 2, kLeaf = 3, kOther = 4, kCraft = 5, kCraftChild = 6 };

rt::KindRegistry make_tree() {
    rt::KindRegistry r;
    r.add<Base>(kRoot, "root", rt::kNone);
    r.add<Base>(kMid, "mid", kRoot);
    r.add<Child>(kLeaf, "leaf", kMid);
    r.add<Base>(kOther, "other", rt::kNone);
    r.add<Base>(kCraft, "craft", rt::kNone)->also_found_as.push_back(kMid);
    r.add<Base>(kCraftChild, "craft_child", kCraft);
    return r;
}

TEST(KindRegistry, QueriesIncludeDescendantsAndAlsoFoundAs) {
    rt::KindRegistry r = make_tree();
    std::string err;
    ASSERT_TRUE(r.finalise(err)) << err;
    struct Case {
        rt::KindId kind, query;
        bool found;
    };
    const Case cases[] = {
        {kLeaf, kLeaf, true},   {kLeaf, kMid, true},         {kLeaf, kRoot, true},
        {kMid, kLeaf, false},   {kOther, kRoot, false},      {kCraft, kMid, true},
        {kCraft, kRoot, true},  {kCraftChild, kMid, true},   {kCraft, kLeaf, false},
        {kMid, kCraft, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.matches(c.kind, c.query), c.found) << c.kind << " as " << c.query;
    // Being found as a kind is not descending from it: no inherited events or settings.
    EXPECT_FALSE(r.descends(kCraft, kMid));
    EXPECT_TRUE(r.descends(kLeaf, kRoot));
}

TEST(KindRegistry, CollisionsInheritUnlessTheChildDeclaresItsOwn) {
    rt::KindRegistry r = make_tree();
    std::string seen;
    r.add_collision(kRoot, kOther, [&](rt::Instance&, rt::Instance&) { seen += "root-other "; });
    r.add_collision(kRoot, kCraft, [&](rt::Instance&, rt::Instance&) { seen += "root-craft "; });
    r.add_collision(kMid, kOther, [&](rt::Instance&, rt::Instance&) { seen += "mid-other "; });
    std::string err;
    ASSERT_TRUE(r.finalise(err)) << err;
    const auto& c = r.get(kLeaf)->collisions;
    ASSERT_EQ(c.size(), 2u);
    Base a, b;
    for (const auto& [other, fn] : c) fn(a, b);
    EXPECT_EQ(seen, "mid-other root-craft ");
    // Being found as `mid` gives the craft none of mid's collision events.
    EXPECT_TRUE(r.get(kCraft)->collisions.empty());
}

TEST(KindRegistry, RejectsBadRegistrations) {
    rt::KindRegistry r;
    EXPECT_NE(r.add<Base>(1, "a", rt::kNone), nullptr);
    EXPECT_EQ(r.add<Base>(1, "b", rt::kNone), nullptr);   // id taken
    EXPECT_EQ(r.add<Base>(2, "a", rt::kNone), nullptr);   // name taken
    EXPECT_EQ(r.add<Base>(-3, "c", rt::kNone), nullptr);  // negative id
    r.add<Base>(7, "orphan", 99);
    std::string err;
    EXPECT_FALSE(r.finalise(err));
    EXPECT_NE(err.find("orphan"), std::string::npos);

    rt::KindRegistry loop;
    loop.add<Base>(1, "x", 2);
    loop.add<Base>(2, "y", 1);
    EXPECT_FALSE(loop.finalise(err));
    EXPECT_NE(err.find("loop"), std::string::npos);
}

TEST(KindRegistry, SettingsAreInherited) {
    struct WithHits : rt::Instance {
        double hits = 0;
    };
    rt::KindRegistry r;
    r.add<WithHits>(1, "enemy", rt::kNone);
    r.add<WithHits>(2, "soldier", 1);
    r.setting<WithHits>(1, "hits", &WithHits::hits);
    std::string err;
    ASSERT_TRUE(r.finalise(err));
    EXPECT_NE(r.find_setting(2, "hits"), nullptr);
    EXPECT_EQ(r.find_setting(2, "pat"), nullptr);
}

}  // namespace
