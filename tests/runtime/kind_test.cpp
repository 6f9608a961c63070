/*
 * Registers small trees of kinds in a registry, runs finalise on it and checks what the finished
 * registry answers. Kinds go in by number with the number of their parent, followed by collision
 * events and settings. finalise then either succeeds or fills a string with the faults it found.
 * The queries for matches, descent, collisions and inherited settings are made after finalise has
 * succeeded, while the fault tests read the message text. The C++ classes behind the kinds carry
 * next to no state, because the registry's bookkeeping is what is being checked.
 */
#include "runtime/kind.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/instance.hpp"

namespace {

class Base : public rt::Instance {};
class Child : public Base {};

enum : rt::KindId { kRoot = 1, kMid = 2, kLeaf = 3, kOther = 4, kCraft = 5, kCraftChild = 6 };

// Gives three separate trees: root > mid > leaf, other alone, and craft > craft_child. craft has
// no parent but lists mid in also_found_as, which is set through the pointer add returns before
// the next kind is added. The registry comes back without finalise having run, so a test can still
// add collisions to it.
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
    // The link from craft to mid works upwards and passes down to children: craft_child as mid
    // goes craft_child > craft > mid, and craft as root goes one step further, mid > root. It does
    // not work backwards (mid is not found as craft) or sideways (craft is not found as leaf).
    const Case cases[] = {
        {kLeaf, kLeaf, true},  {kLeaf, kMid, true},       {kLeaf, kRoot, true},
        {kMid, kLeaf, false},  {kOther, kRoot, false},    {kCraft, kMid, true},
        {kCraft, kRoot, true}, {kCraftChild, kMid, true}, {kCraft, kLeaf, false},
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
    // leaf declares no collisions. Against other it gets mid's event, which is nearer than root's,
    // and against craft it gets root's because mid has none, so two entries remain out of three
    // registrations.
    const auto& c = r.get(kLeaf)->collisions;
    ASSERT_EQ(c.size(), 2u);
    Base a, b;
    for (const auto& [other, fn] : c) fn(a, b);
    // The handlers append in the order the collisions are walked, so this text also fixes that
    // other (4) comes before craft (5).
    EXPECT_EQ(seen, "mid-other root-craft ");
    // Being found as `mid` gives the craft none of mid's collision events.
    EXPECT_TRUE(r.get(kCraft)->collisions.empty());
}

// Every fault made while registering stops finalise with a message naming the kinds it
// concerns; the kind already registered stays as it was.
TEST(KindRegistry, FaultsStopFinaliseNamingTheKinds) {
    struct WithHits : rt::Instance {
        double hits = 0;
    };
    struct Case {
        const char* what;
        void (*fault)(rt::KindRegistry&);
        std::vector<std::string> named;  // each appears in the message
    };
    // Each fault is applied to a registry that already holds 'first' as number 1, so the first two
    // cases clash with it by number and by name.
    const Case cases[] = {
        {"number used twice",
         [](rt::KindRegistry& r) { r.add<Base>(1, "second", rt::kNone); },
         {"'first'", "'second'", "1"}},
        {"name used twice",
         [](rt::KindRegistry& r) { r.add<Base>(2, "first", rt::kNone); },
         {"'first'", "2", "1"}},
        {"negative number",
         [](rt::KindRegistry& r) { r.add<Base>(-3, "c", rt::kNone); },
         {"'c'", "negative"}},
        {"unknown parent",
         [](rt::KindRegistry& r) { r.add<Base>(7, "orphan", 99); },
         {"'orphan'", "99"}},
        {"setting of an unknown kind",
         [](rt::KindRegistry& r) { r.setting<WithHits>(42, "hits", &WithHits::hits); },
         {"'hits'", "42", "not registered"}},
        {"collision of an unknown kind",
         [](rt::KindRegistry& r) { r.add_collision(42, 1, [](rt::Instance&, rt::Instance&) {}); },
         {"42", "not registered"}},
        {"fault found by the game",
         [](rt::KindRegistry& r) { r.fault("kind 'x' is wrong"); },
         {"'x'"}},
    };
    for (const Case& c : cases) {
        rt::KindRegistry r;
        ASSERT_NE(r.add<WithHits>(1, "first", rt::kNone), nullptr);
        c.fault(r);
        std::string err;
        EXPECT_FALSE(r.finalise(err)) << c.what;
        for (const std::string& name : c.named)
            EXPECT_NE(err.find(name), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(r.name(1), "first") << c.what;
    }

    // x names parent 2 before 2 is registered, so the loop exists only once y has been added.
    rt::KindRegistry loop;
    loop.add<Base>(1, "x", 2);
    loop.add<Base>(2, "y", 1);
    std::string err;
    EXPECT_FALSE(loop.finalise(err));
    EXPECT_NE(err.find("loop"), std::string::npos);
}

// Two faults give two lines.
TEST(KindRegistry, EveryFaultIsReported) {
    rt::KindRegistry r;
    r.add<Base>(1, "a", rt::kNone);
    r.add<Base>(1, "b", rt::kNone);
    // Number 1 is taken when 'b' arrives, and the name 'a' is taken when number 2 arrives: two
    // independent faults in one registry.
    r.add<Base>(2, "a", rt::kNone);
    std::string err;
    EXPECT_FALSE(r.finalise(err));
    EXPECT_NE(err.find("'b'"), std::string::npos) << err;
    EXPECT_NE(err.find('\n'), std::string::npos) << err;
}

TEST(KindRegistry, SettingsAreInherited) {
    struct WithHits : rt::Instance {
        double hits = 0;
    };
    rt::KindRegistry r;
    r.add<WithHits>(1, "enemy", rt::kNone);
    r.add<WithHits>(2, "soldier", 1);
    // The setting is added to enemy after soldier was registered, so soldier must still see
    // settings its parent gains later.
    r.setting<WithHits>(1, "hits", &WithHits::hits);
    std::string err;
    ASSERT_TRUE(r.finalise(err));
    EXPECT_NE(r.find_setting(2, "hits"), nullptr);
    EXPECT_EQ(r.find_setting(2, "pat"), nullptr);
}

}  // namespace
