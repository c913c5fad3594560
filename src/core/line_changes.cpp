// The three-way merge of a record's lines at a save.
#include "core/line_changes.h"

#include <algorithm>

#include "core/lookups.h"
#include "jet/database.h"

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

LineMerge MergeLines(const Lines& loaded, const Lines& edited, const Lines& current) {
  // What this window removed and added: the lines of one list that the
  // other, counted line by line, lacks.
  std::vector<bool> editedUsed(edited.size(), false);
  Lines removed;
  for (const Line& line : loaded)
    if (TakeEqual(edited, editedUsed, line) < 0) removed.push_back(line);
  LineMerge out;
  for (size_t i = 0; i < edited.size(); ++i)
    if (!editedUsed[i]) out.add.push_back(edited[i]);

  std::vector<bool> currentUsed(current.size(), false);
  for (const Line& line : removed) {
    const long at = TakeEqual(current, currentUsed, line);
    if (at < 0) {
      out.clashes.push_back(line);
    } else {
      out.remove.push_back(static_cast<size_t>(at));
    }
  }
  if (!out.clashes.empty()) {
    out.remove.clear();
    out.add.clear();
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
  LineMerge merge = MergeLines(loaded, edited, current);
  if (!merge.clashes.empty()) return merge;
  for (size_t at : merge.remove) {
    rs.SetBookmark(marks[at]);
    rs.Delete();
  }
  rs.Close();
  if (merge.add.empty()) return merge;
  std::string sql = "Insert into " + set.table + " (";
  std::string marksSql;
  for (size_t i = 0; i < set.columns.size(); ++i) {
    sql += (i ? ", " : "") + set.columns[i];
    marksSql += i ? ", ?" : "?";
  }
  sql += ") values (" + marksSql + ")";
  for (const Line& line : merge.add) {
    jet::Params values(line.begin(), line.end());
    db.Execute(sql, values);
  }
  return merge;
}

}  // namespace core
