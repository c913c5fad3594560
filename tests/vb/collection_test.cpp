// Collection: positions, case-insensitive keys, and the errors it raises.
#include "vb/collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vb_test_util.h"

using namespace vb;

namespace {

// Checks a collection that counts from 1 and whose items may have a key: where items are placed,
// how keys are found and freed, and which error a bad call raises. Contents writes the items in
// order as value=key, or the value alone without a key, so one comparison covers order, values and
// keys.
std::string Contents(const Collection& c) {
  std::string out;
  for (const auto& e : c) out += CStr(e.value) + (e.key.empty() ? "" : "=" + e.key) + " ";
  return out;
}

}  // namespace

TEST(VbCollection, PositionsAndKeys) {
  Collection c;
  c.Add("pump", "P1");
  c.Add("valve");
  c.Add("motor", "m3");
  c.AddBefore("fan", 1, "F");
  // Positions are those at the moment of the call: fan has pushed motor from 3 to 4, so belt lands
  // behind motor.
  c.AddAfter("belt", 4);
  EXPECT_EQ(Contents(c), "fan=F pump=P1 valve motor=m3 belt ");
  EXPECT_EQ(c.Count(), 5);

  EXPECT_EQ(c.Item(2), Variant("pump"));
  EXPECT_EQ(c.Item("p1"), Variant("pump"));  // keys ignore case
  EXPECT_EQ(c.Item("M3"), Variant("motor"));
  EXPECT_TRUE(c.Exists("f"));
  EXPECT_FALSE(c.Exists("valve"));
  EXPECT_FALSE(c.Exists(""));

  c.Item(3) = Variant(7);
  EXPECT_EQ(c.Item(3), Variant(7));

  c.Remove("P1");
  // With pump gone fan is still first, so this removes fan and frees its key F.
  c.Remove(1);
  EXPECT_EQ(Contents(c), "7 motor=m3 belt ");
  // A removed key can be used again.
  c.Add("new fan", "f");
  EXPECT_EQ(c.Item("F"), Variant("new fan"));

  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(VbCollection, Errors) {
  Collection c;
  c.Add(1, "Key");
  c.Add(2);
  // With two items, 0 and 3 are the nearest bad positions. Item and Remove answer them with
  // kErrSubscript, AddBefore and AddAfter with kErrInvalidCall, as for a missing key.
  const std::vector<std::pair<std::function<void()>, long>> cases = {
      {[&] { c.Add(3, "KEY"); }, kErrKeyExists},
      {[&] { c.AddBefore(3, 1, "key"); }, kErrKeyExists},
      {[&] { c.Item(0); }, kErrSubscript},
      {[&] { c.Item(3); }, kErrSubscript},
      {[&] { c.Remove(3); }, kErrSubscript},
      {[&] { c.Item("missing"); }, kErrInvalidCall},
      {[&] { c.Remove("missing"); }, kErrInvalidCall},
      {[&] { c.AddBefore(3, 3); }, kErrInvalidCall},
      {[&] { c.AddAfter(3, 0); }, kErrInvalidCall},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ErrorOf(cases[i].first), cases[i].second) << i;
  EXPECT_EQ(c.Count(), 2);  // failed calls change nothing
}
