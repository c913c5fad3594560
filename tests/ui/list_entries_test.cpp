// The compact storage of list entries against a plain vector of entries,
// through random inserts, removals, changes, sorts and copies: every text,
// number and selection flag stays the entry's own, and texts that no entry
// uses any more do not pile up.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/list_entries.h"

namespace {

struct Plain {
  std::string text;
  long data = 0;
  bool selected = false;
};

void ExpectSame(const ui::ListEntries& entries, const std::vector<Plain>& plain) {
  ASSERT_EQ(entries.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(entries.Text(i), plain[i].text) << "entry " << i;
    ASSERT_EQ(entries.Data(i), plain[i].data) << "entry " << i;
    ASSERT_EQ(entries.Selected(i), plain[i].selected) << "entry " << i;
  }
}

TEST(UiListEntries, EveryEntryKeepsItsOwnTextDataAndSelection) {
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
  // Short texts, empty ones, and now and then one larger than a block's
  // quarter, which gets a block of its own.
  auto text = [&] {
    const size_t kind = pick(20);
    const size_t size = kind == 0 ? 0 : kind == 1 ? 70000 + pick(100000) : pick(120);
    std::string t(size, 'a');
    for (char& c : t) c = static_cast<char>('a' + pick(25));
    return t;
  };
  ui::ListEntries entries;
  std::vector<Plain> plain;
  for (int round = 0; round < 6; ++round) {
    for (int op = 0; op < 3000; ++op) {
      const size_t kind = pick(9);
      if (kind <= 3 || plain.empty()) {
        const size_t at = pick(plain.size());
        const std::string t = text();
        entries.Insert(at, t);
        plain.insert(plain.begin() + static_cast<long>(at), Plain{t});
      } else if (kind <= 5) {
        const size_t at = pick(plain.size() - 1);
        entries.Erase(at);
        plain.erase(plain.begin() + static_cast<long>(at));
      } else if (kind == 6) {
        const size_t at = pick(plain.size() - 1);
        const std::string t = text();
        entries.SetText(at, t);
        plain[at].text = t;
      } else if (kind == 7) {
        const size_t at = pick(plain.size() - 1);
        const long v = static_cast<long>(pick(3));
        entries.SetData(at, v);
        plain[at].data = v;
      } else {
        const size_t at = pick(plain.size() - 1);
        const bool on = pick(1) == 1;
        entries.SetSelected(at, on);
        plain[at].selected = on;
      }
    }
    ExpectSame(entries, plain);
    if (round == 2) {
      entries.StableSort([](std::string_view a, std::string_view b) { return a < b; });
      std::stable_sort(plain.begin(), plain.end(),
                       [](const Plain& a, const Plain& b) { return a.text < b.text; });
      ExpectSame(entries, plain);
    }
    if (round == 3) {
      const ui::ListEntries copy = entries;
      entries.Clear();
      ExpectSame(copy, plain);
      entries = copy;
      ExpectSame(entries, plain);
    }
  }
  // What no entry uses any more is given back: the blocks stay within a
  // few times what the texts take.
  size_t live = 0;
  for (const Plain& e : plain) live += e.text.size();
  EXPECT_LT(entries.BlockBytes(), 2 * live + (size_t{4} << 20));
  while (!plain.empty()) {
    entries.Erase(0);
    plain.erase(plain.begin());
  }
  EXPECT_EQ(entries.BlockBytes(), 0u);
}

}  // namespace
