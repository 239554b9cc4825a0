#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/tests/EngineTestSupport.h"

using engine::GameObject;
using engine::Ref;

namespace componentwalktest {

// A small hierarchy of marked components: a derived kind, so a walk for the base finds both.
class Mark : public engine::Component {
public:
    explicit Mark(std::string label) : label(std::move(label)) {}
    std::string label;
};
class LoudMark : public Mark {
public:
    using Mark::Mark;
};

class ComponentWalkTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    // R (marks r1, loud r2)
    //   A (a1)            inactive below: B
    //     B (b1) [off]
    //       C (loud c1)
    //   D (d1, d2)
    GameObject& r = GameObject::Create("R");
    GameObject& a = r.CreateChild("A");
    GameObject& b = a.CreateChild("B");
    GameObject& c = b.CreateChild("C");
    GameObject& d = r.CreateChild("D");

    ComponentWalkTest() {
        r.AddComponent<Mark>("r1");
        r.AddComponent<LoudMark>("r2");
        a.AddComponent<Mark>("a1");
        b.AddComponent<Mark>("b1");
        c.AddComponent<LoudMark>("c1");
        d.AddComponent<Mark>("d1");
        d.AddComponent<Mark>("d2");
        b.SetActive(false);
    }

    template <typename T>
    static std::vector<std::string> Walked(const GameObject& from, bool includeInactive) {
        std::vector<std::string> out;
        from.ForEachComponentInChildren<T>([&out](T& m) { out.push_back(m.label); }, includeInactive);
        return out;
    }
    template <typename T>
    static std::vector<std::string> Listed(const GameObject& from, bool includeInactive) {
        std::vector<std::string> out;
        for (T* m : from.GetComponentsInChildren<T>(includeInactive)) out.push_back(m->label);
        return out;
    }
};

TEST_F(ComponentWalkTest, VisitsWhatGetComponentsInChildrenListsInItsOrder) {
    GameObject& prefab = eng.CreateTemplate("Prefab");  // a template: never active, walked whole
    prefab.AddComponent<Mark>("p1");
    prefab.CreateChild("P").AddComponent<LoudMark>("p2");
    struct Case {
        const GameObject* from;
        bool includeInactive;
        std::vector<std::string> mark, loud;
    };
    const std::vector<Case> cases = {
        {&r, false, {"r1", "r2", "a1", "d1", "d2"}, {"r2"}},
        {&r, true, {"r1", "r2", "a1", "b1", "c1", "d1", "d2"}, {"r2", "c1"}},
        {&b, false, {}, {}},
        {&b, true, {"b1", "c1"}, {"c1"}},
        {&prefab, false, {"p1", "p2"}, {"p2"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from->Name() + (k.includeInactive ? " with inactive" : ""));
        EXPECT_EQ(Walked<Mark>(*k.from, k.includeInactive), k.mark);
        EXPECT_EQ(Listed<Mark>(*k.from, k.includeInactive), k.mark);
        EXPECT_EQ(Walked<LoudMark>(*k.from, k.includeInactive), k.loud);
        EXPECT_EQ(Listed<LoudMark>(*k.from, k.includeInactive), k.loud);
    }
    // The first one found, as GetComponentInChildren finds it; a walk whose call returns false ends.
    EXPECT_EQ(r.GetComponentInChildren<LoudMark>(true)->label, "r2");
    EXPECT_EQ(a.GetComponentInChildren<LoudMark>(false), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<LoudMark>(true)->label, "c1");
    std::vector<std::string> firstThree;
    r.ForEachComponentInChildren<Mark>(
        [&firstThree](Mark& m) {
            firstThree.push_back(m.label);
            return firstThree.size() < 3;
        },
        true);
    EXPECT_EQ(firstThree, (std::vector<std::string>{"r1", "r2", "a1"}));
}

TEST_F(ComponentWalkTest, DestroyedComponentsAreSkippedThoseWaitingForTheFrameEndAreNot) {
    Mark* d1 = d.GetComponent<Mark>();
    eng.Destroy(d1);                                      // goes at the end of the frame
    eng.DestroyImmediate(a.GetComponent<Mark>());         // gone now
    EXPECT_EQ(Walked<Mark>(r, true), (std::vector<std::string>{"r1", "r2", "b1", "c1", "d1", "d2"}));
    EXPECT_EQ(Listed<Mark>(r, true), Walked<Mark>(r, true));
    eng.Step(0.01);
    EXPECT_EQ(Walked<Mark>(r, true), (std::vector<std::string>{"r1", "r2", "b1", "c1", "d2"}));
}

TEST_F(ComponentWalkTest, ChangesMadeDuringTheWalk) {
    // Added after the walk's place (on the object being visited, on one not reached yet): visited.
    // Destroyed at once, or switched off, before the walk reaches it: skipped.
    {
        std::vector<std::string> seen;
        r.ForEachComponentInChildren<Mark>(
            [&](Mark& m) {
                seen.push_back(m.label);
                if (m.label == "r1") {
                    r.AddComponent<Mark>("r3");
                    d.AddComponent<Mark>("d3");
                    eng.DestroyImmediate(d.GetComponent<Mark>());  // d1
                    a.CreateChild("E").AddComponent<Mark>("e1");
                }
                if (m.label == "a1") d.SetActive(false);
            },
            false);
        EXPECT_EQ(seen, (std::vector<std::string>{"r1", "r2", "r3", "a1", "e1"}));
        d.SetActive(true);
    }
    // The object being visited destroyed at once from inside the walk: the walk goes on with its
    // next sibling and its memory lasts until the walk is over.
    {
        Ref<GameObject> gone(&a);
        std::vector<std::string> seen;
        r.ForEachComponentInChildren<Mark>(
            [&](Mark& m) {
                seen.push_back(m.label);
                if (m.label == "a1") eng.DestroyImmediate(&a);
            },
            true);
        EXPECT_EQ(seen, (std::vector<std::string>{"r1", "r2", "r3", "a1", "d2", "d3"}));
        EXPECT_FALSE(gone);
    }
    // An entry before the walk's place removed: the walk finds its place again (nothing skipped,
    // nothing twice).
    {
        GameObject& f = r.CreateChild("F");
        f.AddComponent<Mark>("f1");
        GameObject& g = r.CreateChild("G");
        g.AddComponent<Mark>("g1");
        std::vector<std::string> seen;
        r.ForEachComponentInChildren<Mark>(
            [&](Mark& m) {
                seen.push_back(m.label);
                if (m.label == "r3") eng.DestroyImmediate(r.GetComponent<Mark>());  // r1, before it
                if (m.label == "f1") eng.DestroyImmediate(&d);                      // a sibling before F
            },
            true);
        EXPECT_EQ(seen, (std::vector<std::string>{"r1", "r2", "r3", "d2", "d3", "f1", "g1"}));
        EXPECT_EQ(Walked<Mark>(r, true), (std::vector<std::string>{"r2", "r3", "f1", "g1"}));
    }
}

}  // namespace componentwalktest
