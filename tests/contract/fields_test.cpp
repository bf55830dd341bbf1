// ZK_FIELDS: a kind's field list visits its base kind's list first, skips
// kinds in between that list none, names each field by its member and
// visits a sprite member as a sprite field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/render/sprite.h"

namespace zk {
namespace {

// Root of the chain that the leaf test walks. Together with tstFieldsLeaf it has one member for
// each visitor overload in Names, so a new field type needs a member here or there as well as an
// overload.
class tstFieldsBase : public Instance {
    ZK_KIND_BODY(tstFieldsBase)
  public:
    double speed = 1.5;
    std::vector<int> steps{1, 2};
    ZK_FIELDS(tstFieldsBase, speed, steps);
};
ZK_KIND_ROOT(tstFieldsBase);

// Lists nothing of its own.
class tstFieldsMiddle : public tstFieldsBase {
    ZK_KIND_BODY(tstFieldsMiddle)
};
ZK_KIND(tstFieldsMiddle, tstFieldsBase);

class tstFieldsLeaf : public tstFieldsMiddle {
    ZK_KIND_BODY(tstFieldsLeaf)
  public:
    int hp = 3;
    bool armed = true;
    std::string label = "leaf";
    // Null is enough here, since Names records the member's name and never follows the pointer.
    const Sprite* look = nullptr;
    std::vector<std::string> tags{"a"};
    std::vector<double> weights{0.5};
    ZK_FIELDS(tstFieldsLeaf, hp, armed, label, look, tags, weights);
};
ZK_KIND(tstFieldsLeaf, tstFieldsMiddle);

// Unlike tstFieldsMiddle, which has no ZK_FIELDS line and so shows its base's list, this kind has
// the line with no members in it.
class tstFieldsNone : public Instance {
    ZK_KIND_BODY(tstFieldsNone)
  public:
    ZK_FIELDS(tstFieldsNone);
};
ZK_KIND_ROOT(tstFieldsNone);

// Writes "kind:name" for each field visited.
class Names final : public FieldVisitor {
  public:
    // Grows in visit order and is never cleared, so each visit that is checked needs a fresh
    // Names.
    std::vector<std::string> seen;
    void field(const char* n, double&) override { seen.push_back(std::string("double:") + n); }
    void field(const char* n, int&) override { seen.push_back(std::string("int:") + n); }
    void field(const char* n, bool&) override { seen.push_back(std::string("bool:") + n); }
    void field(const char* n, std::string&) override { seen.push_back(std::string("string:") + n); }
    void field(const char* n, std::vector<double>&) override {
        seen.push_back(std::string("doubles:") + n);
    }
    void field(const char* n, std::vector<int>&) override {
        seen.push_back(std::string("ints:") + n);
    }
    void field(const char* n, std::vector<std::string>&) override {
        seen.push_back(std::string("strings:") + n);
    }
    // The "sprite:" prefix shows that the member came through this call and not through one of the
    // field overloads.
    void sprite_field(const char* n, const Sprite*&) override {
        seen.push_back(std::string("sprite:") + n);
    }
};

TEST(FieldList, VisitsTheBaseListFirstThenItsOwnInOrder) {
    tstFieldsLeaf leaf;
    Names v;
    // The call goes through Instance, so the leaf's list is found by the object's real kind, not
    // by the static type.
    static_cast<Instance&>(leaf).fields(v);
    EXPECT_EQ(v.seen, (std::vector<std::string>{"double:speed", "ints:steps", "int:hp",
                                                "bool:armed", "string:label", "sprite:look",
                                                "strings:tags", "doubles:weights"}));
}

TEST(FieldList, AKindThatListsNothingShowsItsBasesList) {
    tstFieldsMiddle middle;
    Names v;
    middle.fields(v);
    EXPECT_EQ(v.seen, (std::vector<std::string>{"double:speed", "ints:steps"}));
    // This kind derives straight from Instance, so an empty result also shows that Instance adds
    // no names of its own.
    tstFieldsNone none;
    Names w;
    none.fields(w);
    EXPECT_TRUE(w.seen.empty());
}

TEST(FieldList, NumbersAreReachedByTheMembersName) {
    tstFieldsLeaf leaf;
    EXPECT_TRUE(set_number_field(leaf, "hp", 9));
    EXPECT_EQ(leaf.hp, 9);
    // speed is declared two kinds up, so the lookup by name covers inherited lists, and the 4
    // lands in a double.
    EXPECT_TRUE(set_number_field(leaf, "speed", 4));
    EXPECT_EQ(leaf.speed, 4);
    // label is in the list but holds a string, so the call reports false.
    EXPECT_FALSE(set_number_field(leaf, "label", 1));
    // A true bool reads as 1, which cannot be mistaken for the -1 passed in.
    EXPECT_EQ(get_number_field(leaf, "armed", -1), 1);
}

}  // namespace
}  // namespace zk
