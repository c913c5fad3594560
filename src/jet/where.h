// The conditions of a WHERE clause together with the values they bind, so
// that a value from a user, a caller or a file travels with its "?" and never
// becomes SQL text:
//
//   jet::Where w;
//   w.And("Class in", classes);   // one ? per member
//   w.And("wStat = ?", status);
//   auto rs = db.OpenRecordset("Select WONum, DueOn from OpenWO" + w.Sql() + " order by WONum",
//                              w.Params());
//
// Condition texts are the program's own constants and column names; only
// the values vary. A group of alternatives is a Where of its own joined by
// Or and added with And, which puts it in parentheses.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "jet/recordset.h"
#include "vb/variant.h"

namespace jet {

class Where {
 public:
  // A condition and the values of its "?" marks, in order.
  template <class... V>
  requires(std::is_constructible_v<vb::Variant, V>&&...) Where& And(std::string condition,
                                                                    V&&... values) {
    return Add(kAnd, std::move(condition), {vb::Variant(std::forward<V>(values))...});
  }
  // "<column> in" (or "<column> not in") and a list: one "?" per member. An
  // empty list matches no row ("not in": every row).
  template <class T>
  Where& And(std::string columnIn, const std::vector<T>& values) {
    return AddList(kAnd, std::move(columnIn), ToParams(values));
  }
  // A group of conditions, in parentheses.
  Where& And(const Where& group) { return AddGroup(kAnd, group); }

  // The same, joined by OR. A Where joins its conditions one way only.
  template <class... V>
  requires(std::is_constructible_v<vb::Variant, V>&&...) Where& Or(std::string condition,
                                                                   V&&... values) {
    return Add(kOr, std::move(condition), {vb::Variant(std::forward<V>(values))...});
  }
  template <class T>
  Where& Or(std::string columnIn, const std::vector<T>& values) {
    return AddList(kOr, std::move(columnIn), ToParams(values));
  }
  Where& Or(const Where& group) { return AddGroup(kOr, group); }

  bool empty() const { return conditions_.empty(); }
  // " WHERE " and the conditions, or "" when there are none.
  std::string Sql() const;
  // The conditions alone ("a = ? AND b = ?"), "" when there are none.
  const std::string& Conditions() const { return conditions_; }
  // The values of every "?", in the order of the text.
  const jet::Params& Params() const { return params_; }

 private:
  enum Joiner { kNone, kAnd, kOr };

  template <class T>
  static jet::Params ToParams(const std::vector<T>& values) {
    jet::Params params;
    params.reserve(values.size());
    for (const T& v : values) params.emplace_back(v);
    return params;
  }

  Where& Add(Joiner joiner, std::string condition, jet::Params params);
  Where& AddList(Joiner joiner, std::string columnIn, jet::Params members);
  Where& AddGroup(Joiner joiner, const Where& group);
  Where& Append(Joiner joiner, const std::string& text, jet::Params params);

  std::string conditions_;
  jet::Params params_;
  Joiner joiner_ = kNone;  // set by the second condition
};

}  // namespace jet
