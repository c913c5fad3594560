// Custom report SQL: tags into bound values, and the one-SELECT check.
#include "reports/custom_sql.h"

#include <cctype>
#include <optional>

#include "jet/error.h"
#include "jet/sql.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

enum class SqlPart { Other, Name, Text, Date };

struct SqlSegment {
  SqlPart kind = SqlPart::Other;
  std::string text;  // Other: as written; Name: inside the brackets; Text and Date: the content
  std::string raw;   // as written, quotes and brackets included
};

// Splits the text into literals, bracketed names and the rest as the
// database layer reads them: quotes doubled inside a literal stand for one,
// a quote inside a bracketed name starts nothing, an unclosed literal or
// name runs to the end and is left for the parser to refuse.
std::vector<SqlSegment> Split(std::string_view s) {
  std::vector<SqlSegment> out;
  auto other = [&]() -> SqlSegment& {
    if (out.empty() || out.back().kind != SqlPart::Other) out.push_back({});
    return out.back();
  };
  size_t i = 0;
  // The segment from s[i] to the closing `mark`: one of `kind`, or the rest
  // of the text as it stands when nothing closes it.
  auto enclosed = [&](SqlPart kind, char mark, size_t from) {
    const size_t close = s.find(mark, from);
    if (close == std::string_view::npos) {
      SqlSegment& o = other();
      o.text.append(s.substr(i));
      o.raw.append(s.substr(i));
      i = s.size();
    } else {
      out.push_back({kind, std::string(s.substr(i + 1, close - i - 1)),
                     std::string(s.substr(i, close - i + 1))});
      i = close + 1;
    }
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '[') {
      enclosed(SqlPart::Name, ']', i);
    } else if (c == '\'' || c == '"') {
      SqlSegment lit{SqlPart::Text, {}, {}};
      size_t j = i + 1;
      bool closed = false;
      while (j < s.size()) {
        if (s[j] == c) {
          if (j + 1 < s.size() && s[j + 1] == c) {
            lit.text += c;
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        lit.text += s[j++];
      }
      lit.raw.assign(s.substr(i, j - i));
      if (!closed) {
        SqlSegment& o = other();
        o.text += lit.raw;
        o.raw += lit.raw;
      } else {
        out.push_back(std::move(lit));
      }
      i = j;
    } else if (c == '#') {
      enclosed(SqlPart::Date, '#', i + 1);
    } else {
      SqlSegment& o = other();
      o.text += c;
      o.raw += c;
      ++i;
    }
  }
  return out;
}

size_t FindNoCase(std::string_view text, std::string_view tag, size_t from) {
  if (tag.empty() || text.size() < tag.size()) return std::string_view::npos;
  for (size_t i = from; i + tag.size() <= text.size(); ++i) {
    if (vb::EqualsNoCase(text.substr(i, tag.size()), tag)) return i;
  }
  return std::string_view::npos;
}

// An optional minus, digits, and an optional point with digits.
bool CustomSqlPlainNumber(std::string_view v) {
  size_t i = 0;
  if (i < v.size() && v[i] == '-') ++i;
  const size_t digits = i;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i == digits) return false;
  if (i == v.size()) return true;
  if (v[i] != '.') return false;
  const size_t fraction = ++i;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  return i > fraction && i == v.size();
}

[[noreturn]] void Refuse(const std::string& what) {
  throw vb::Error(3075, "Syntax error in query expression '" + what + "'.", "reports");
}

// Where a text's tags stand: outside a literal a value tag takes only a
// plain number and the file references are written as references; in a
// #...# literal a date tag is written month first.
enum class TagPlace { Outside, Literal, DateLiteral };

// Replaces every tag of `text` in one pass (values are not searched again).
std::string ReplaceTags(const std::string& text, const TagValues& tags, TagPlace place,
                        bool* replaced) {
  const bool outside = place == TagPlace::Outside;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const std::string* value = nullptr;
    size_t length = 0;
    bool fileRef = false;
    auto match = [&](std::string_view tag, const std::string& v, bool ref) {
      if (tag.size() > length && i + tag.size() <= text.size() &&
          vb::EqualsNoCase(std::string_view(text).substr(i, tag.size()), tag)) {
        value = &v;
        length = tag.size();
        fileRef = ref;
      }
    };
    if (text[i] == '_' || text[i] == '{') {
      // The first of equally long tags wins: a date's month-first form
      // before its value.
      if (place == TagPlace::DateLiteral)
        for (const auto& [tag, v] : tags.inDateLiteral) match(tag, v, false);
      for (const auto& [tag, v] : tags.values) match(tag, v, false);
      if (!tags.qtask.empty()) match("_&QTASK_", tags.qtask, true);
      if (!tags.qhist.empty()) match("_&QHIST_", tags.qhist, true);
    }
    if (!value) {
      out += text[i++];
      continue;
    }
    if (outside && !fileRef && !CustomSqlPlainNumber(*value)) Refuse(text.substr(i, length));
    out += *value;
    i += length;
    if (replaced) *replaced = true;
  }
  return out;
}

std::string ResolvePrefVars(const std::string& text, const TagValues& tags) {
  if (!tags.prefVars || text.find("->{") == std::string::npos) return text;
  return tags.prefVars(text);
}

}  // namespace

bool HoldsTag(std::string_view text, std::string_view tag) {
  return FindNoCase(text, tag, 0) != std::string_view::npos;
}

FinishedSql ExpandTags(std::string_view text, const TagValues& tags) {
  // First the preference variables outside literals, which are the
  // administrator's own SQL; the text is then read again.
  std::string pasted;
  for (const SqlSegment& s : Split(text)) {
    const bool admins = s.kind == SqlPart::Other || s.kind == SqlPart::Name;
    pasted += admins ? ResolvePrefVars(s.raw, tags) : s.raw;
  }
  FinishedSql done;
  for (const SqlSegment& s : Split(pasted)) {
    if (s.kind == SqlPart::Other) {
      done.sql += ReplaceTags(s.text, tags, TagPlace::Outside, nullptr);
      continue;
    }
    if (s.kind == SqlPart::Name) {
      // A tag in a bracketed name becomes part of the name (a column
      // heading "[Costs for _!UN_]"); a value that would close the
      // brackets is refused.
      const std::string name = ReplaceTags(s.text, tags, TagPlace::Literal, nullptr);
      if (name.find(']') != std::string::npos) Refuse(s.raw);
      done.sql += "[" + name + "]";
      continue;
    }
    bool replaced = false;
    const std::string content = s.text.find("->{") == std::string::npos
                                    ? s.text
                                    : (replaced = true, ResolvePrefVars(s.text, tags));
    std::string value =
        ReplaceTags(content, tags,
                    s.kind == SqlPart::Date ? TagPlace::DateLiteral : TagPlace::Literal, &replaced);
    if (!replaced) {
      done.sql += s.raw;
      continue;
    }
    // A #...# literal stays a date in the statement, so that a stored date
    // text compared with it reads as a date too.
    done.sql += s.kind == SqlPart::Date ? "CDate(?)" : "?";
    if (s.kind == SqlPart::Date) {
      // Read month first whatever the workstation's order, as the database
      // layer reads a #...# literal.
      const std::optional<vb::Date> date = vb::ParseDate(value, vb::DateOrder::MonthFirst);
      if (!date) Refuse(s.raw);
      done.params.emplace_back(*date);
    } else {
      done.params.emplace_back(std::move(value));
    }
  }
  return done;
}

std::string CapitalsOutsideLiterals(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const SqlSegment& s : Split(text))
    out += s.kind == SqlPart::Text || s.kind == SqlPart::Date ? s.raw : vb::UCase(s.raw);
  return out;
}

void RequireOneSelect(std::string_view sql) {
  const jet::StatementReads reads = jet::DescribeReads(sql);
  if (reads.kind != jet::StatementKind::Select) {
    throw jet::Error(3129, "A report runs one SELECT statement only.", "reports");
  }
}

}  // namespace reports
