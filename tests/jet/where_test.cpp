// Conditions built with their values: the SQL text and the parameters come
// out together, and a member that looks like SQL stays a value.
#include "jet/where.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "jet/dao_fixture.h"

namespace {

using jet::Where;
using jet::test::DaoTest;

TEST(JetWhere, TextAndParametersTravelTogether) {
  struct Case {
    Where where;
    std::string sql;
    jet::Params params;
  };
  const std::vector<std::string> classes{"MECH", "ELEC"};
  const std::vector<std::string> none;
  Where mine;
  mine.Or("Class in", classes).Or("AssignTo = ?", "ANN LEE");
  const Case cases[] = {
      {Where(), "", {}},
      {Where().And("RoutNum = 'N/A'"), " WHERE RoutNum = 'N/A'", {}},
      {Where().And("Class in", classes).And("wStat = ?", "H"),
       " WHERE Class in (?, ?) AND wStat = ?",
       {"MECH", "ELEC", "H"}},
      {Where().And("DueOn >= ? and DueOn <= ?", "01/01/2026", "01/31/2026"),
       " WHERE DueOn >= ? and DueOn <= ?",
       {"01/01/2026", "01/31/2026"}},
      // A condition holding OR keeps its meaning beside the others.
      {Where().And("TaskNum = ?", "T1").And("NWOProj <> '1' or NWOProj is null"),
       " WHERE TaskNum = ? AND (NWOProj <> '1' or NWOProj is null)",
       {"T1"}},
      {Where().And("Priority = ?", 2).And(mine),
       " WHERE Priority = ? AND (Class in (?, ?) OR AssignTo = ?)",
       {2, "MECH", "ELEC", "ANN LEE"}},
      // An empty list matches no row; after NOT, every row.
      {Where().And("Class in", none), " WHERE 1 = 0", {}},
      {Where().And("Class not in", none), " WHERE 1 = 1", {}},
      {Where().And("Color in", std::vector<int>{1, 2, 3}), " WHERE Color in (?, ?, ?)", {1, 2, 3}},
      {Where().And(Where()), "", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    EXPECT_EQ(c.where.Sql(), c.sql);
    EXPECT_EQ(c.where.Params(), c.params);
  }
}

TEST(JetWhere, MisuseIsRefused) {
  // A list needs "<column> in"; one Where joins one way.
  EXPECT_THROW(Where().And("Class =", std::vector<std::string>{"A"}), std::logic_error);
  EXPECT_THROW(Where().And("a = 1").And("b = 2").Or("c = 3"), std::logic_error);
  EXPECT_NO_THROW(Where().And("a = 1").Or("c = 3"));  // the second condition sets the way
}

class JetWhereQuery : public DaoTest {};

TEST_F(JetWhereQuery, MembersAreBoundAsValues) {
  jet::Database db(NewDb("w.mdb", {"CREATE TABLE OpenWO (WONum TEXT(6), Class TEXT(30))",
                                   "INSERT INTO OpenWO VALUES ('000001', 'MECH')",
                                   "INSERT INTO OpenWO VALUES ('000002', 'O''NEIL')",
                                   "INSERT INTO OpenWO VALUES ('000003', 'ELEC')"}));
  auto numbers = [&](const Where& w) {
    std::vector<std::string> out;
    jet::Recordset rs =
        db.OpenRecordset("Select WONum from OpenWO" + w.Sql() + " order by WONum", w.Params());
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(vb::CStr(rs.Value(0)));
    return out;
  };
  EXPECT_EQ(numbers(Where().And("Class in", std::vector<std::string>{"o'neil", "elec"})),
            (std::vector<std::string>{"000002", "000003"}));
  // A member written as SQL is a value like any other.
  EXPECT_TRUE(numbers(Where().And("Class in", std::vector<std::string>{"x') OR ('1'='1"})).empty());
  EXPECT_TRUE(numbers(Where().And("Class in", std::vector<std::string>{})).empty());
  EXPECT_EQ(numbers(Where().And("Class not in", std::vector<std::string>{})).size(), 3u);
}

}  // namespace
