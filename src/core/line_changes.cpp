// The three-way merge of a record's lines at a save.
#include "core/line_changes.h"

#include <algorithm>

#include "core/lookups.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace core {

namespace {

// Takes one unused line equal to `line` out of `pool`; its place, or -1.
long TakeEqual(const Lines& pool, std::vector<bool>& used, const Line& line) {
  for (size_t i = 0; i < pool.size(); ++i) {
    if (!used[i] && pool[i] == line) {
      used[i] = true;
      return static_cast<long>(i);
    }
  }
  return -1;
}

// A line, by the place it has in its own list.
struct PlacedLine {
  size_t at;
  const Line* line;
};

// Matches each of `lines` with an unused equal line of `pool`: the one at
// the line's own place when it is equal, so that of equal lines each keeps
// its own, else the first. Answers the places in `pool`, -1 where none is
// left.
std::vector<long> MatchEqual(const std::vector<PlacedLine>& lines, const Lines& pool) {
  std::vector<long> match(lines.size(), -1);
  std::vector<bool> used(pool.size(), false);
  for (size_t k = 0; k < lines.size(); ++k) {
    const size_t at = lines[k].at;
    if (at < pool.size() && !used[at] && pool[at] == *lines[k].line) {
      used[at] = true;
      match[k] = static_cast<long>(at);
    }
  }
  for (size_t k = 0; k < lines.size(); ++k)
    if (match[k] < 0) match[k] = TakeEqual(pool, used, *lines[k].line);
  return match;
}

bool SameKey(const Line& a, const Line& b, std::span<const size_t> key) {
  for (size_t at : key)
    if (!vb::EqualsNoCase(vb::Trim(a[at]), vb::Trim(b[at]))) return false;
  return true;
}

std::string SelectSql(const LineSet& set) {
  std::string sql = "Select ";
  for (size_t i = 0; i < set.columns.size(); ++i) sql += (i ? ", " : "") + set.columns[i];
  sql += " from " + set.table;
  if (!set.where.empty()) sql += " where " + set.where;
  return sql;
}

// The current row of a read of SelectSql as a line.
Line RowLine(jet::Recordset& rs) {
  const int n = rs.FieldCount();
  Line line;
  line.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) line.push_back(FieldText(rs.Value(i)));
  return line;
}

}  // namespace

LineMerge MergeLines(const Lines& loaded, const Lines& edited, const Lines& current,
                     std::span<const size_t> key) {
  // What this window removed and added: the lines of one list that the
  // other, counted line by line, lacks.
  std::vector<PlacedLine> placed;
  for (size_t i = 0; i < loaded.size(); ++i) placed.push_back({i, &loaded[i]});
  const std::vector<long> kept = MatchEqual(placed, edited);
  std::vector<bool> editedKept(edited.size(), false);
  std::vector<PlacedLine> removed;
  for (size_t k = 0; k < placed.size(); ++k) {
    if (kept[k] < 0) {
      removed.push_back(placed[k]);
    } else {
      editedKept[static_cast<size_t>(kept[k])] = true;
    }
  }
  LineMerge out;
  for (size_t i = 0; i < edited.size(); ++i)
    if (!editedKept[i]) out.add.push_back(edited[i]);

  // Where those removed stand now: as read, or another user removed or
  // changed them too.
  const std::vector<long> stored = MatchEqual(removed, current);
  for (size_t k = 0; k < removed.size(); ++k) {
    if (stored[k] < 0) {
      out.clashes.push_back(*removed[k].line);
    } else {
      out.remove.push_back(static_cast<size_t>(stored[k]));
    }
  }
  if (!out.clashes.empty()) {
    out.remove.clear();
    out.add.clear();
    return out;
  }
  if (key.empty()) return out;
  std::vector<bool> paired(out.remove.size(), false);
  for (size_t a = 0; a < out.add.size(); ++a) {
    for (size_t r = 0; r < out.remove.size(); ++r) {
      if (paired[r] || !SameKey(current[out.remove[r]], out.add[a], key)) continue;
      paired[r] = true;
      out.change.emplace_back(r, a);
      break;
    }
  }
  return out;
}

Lines KeepStoredTexts(const Lines& loaded, Lines edited, const SameLine& same) {
  std::vector<bool> loadedUsed(loaded.size(), false), editedDone(edited.size(), false);
  for (size_t i = 0; i < edited.size(); ++i)
    editedDone[i] = TakeEqual(loaded, loadedUsed, edited[i]) >= 0;
  for (size_t i = 0; i < edited.size(); ++i) {
    if (editedDone[i]) continue;
    for (size_t j = 0; j < loaded.size(); ++j) {
      if (loadedUsed[j] || !same(loaded[j], edited[i])) continue;
      loadedUsed[j] = true;
      edited[i] = loaded[j];
      break;
    }
  }
  return edited;
}

Lines ReadLines(jet::Database& db, const LineSet& set) {
  Lines lines;
  jet::Recordset rs = db.OpenRecordset(SelectSql(set), set.params);
  for (; !rs.Eof(); rs.MoveNext()) lines.push_back(RowLine(rs));
  return lines;
}

LineMerge SaveLines(jet::Database& db, const LineSet& set, const Lines& loaded,
                    const Lines& edited) {
  jet::Recordset rs = db.OpenRecordset(SelectSql(set), set.params);
  Lines current;
  std::vector<jet::RecordBookmark> marks;
  for (; !rs.Eof(); rs.MoveNext()) {
    current.push_back(RowLine(rs));
    marks.push_back(rs.Bookmark());
  }
  LineMerge merge = MergeLines(loaded, edited, current, set.key);
  if (!merge.clashes.empty()) return merge;
  // A changed line keeps its row: only the columns whose texts changed are
  // written, so that those the set does not list keep their values.
  std::vector<bool> removeDone(merge.remove.size(), false), addDone(merge.add.size(), false);
  for (const auto& [r, a] : merge.change) {
    removeDone[r] = addDone[a] = true;
    const Line& was = current[merge.remove[r]];
    const Line& now = merge.add[a];
    rs.SetBookmark(marks[merge.remove[r]]);
    rs.Edit();
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != was[i]) rs.Fields(static_cast<int>(i)).SetValue(vb::Variant(now[i]));
    rs.Update();
  }
  for (size_t r = 0; r < merge.remove.size(); ++r) {
    if (removeDone[r]) continue;
    rs.SetBookmark(marks[merge.remove[r]]);
    rs.Delete();
  }
  rs.Close();
  std::string sql = "Insert into " + set.table + " (";
  std::string marksSql;
  for (size_t i = 0; i < set.columns.size(); ++i) {
    sql += (i ? ", " : "") + set.columns[i];
    marksSql += i ? ", ?" : "?";
  }
  sql += ") values (" + marksSql + ")";
  for (size_t a = 0; a < merge.add.size(); ++a) {
    if (addDone[a]) continue;
    jet::Params values(merge.add[a].begin(), merge.add[a].end());
    db.Execute(sql, values);
  }
  return merge;
}

}  // namespace core
