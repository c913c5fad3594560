// The Jet SQL parser's definitions: CREATE TABLE and INDEX, ALTER TABLE,
// DROP, and the Jet types of their columns.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "jet/error.h"
#include "jet/sql_ast.h"
#include "jet/sql_lexer.h"
#include "jet/sql_parser_impl.h"
#include "vb/datetime.h"

namespace jet::sql::parser {

// Reads the definition statements into the shared st_, moving the token cursor p_ past what it
// accepts. Each entry point steps over its opening keyword and sets clause_ first, so that a later
// ClauseFail reports the right statement. CREATE TABLE sends each entry of its list to
// ParseColumnDef or ParseTableConstraint, then checks the constraints against the finished
// columns. ALTER TABLE ADD goes through the same ParseColumnDef, so both accept the same column
// syntax.
void Parser::ParseCreate() {
  ++p_;
  if (AtWord("TABLE")) {
    ++p_;
    clause_ = Clause::Create;
    st_->kind = StatementKind::CreateTable;
    st_->table = TakeName();
    ExpectOp("(");
    do {
      // A bare word here always opens a constraint. A column with such a name has to be bracketed,
      // because AtWord does not match a bracketed name.
      if (AtWord("CONSTRAINT") || AtWord("PRIMARY") || AtWord("UNIQUE") || AtWord("FOREIGN"))
        ParseTableConstraint();
      else
        ParseColumnDef();
    } while (AcceptOp(","));
    ExpectOp(")");
    // Done after the whole list is read, so a constraint may stand before the columns it names.
    // Every constraint's own columns must exist, but only a primary key marks them; the referenced
    // columns of a foreign key are not looked up.
    for (const TableConstraint& c : st_->constraints)
      for (const std::string& col : c.columns) {
        ColumnDef* d = FindColumn(col);
        if (!d) ClauseFail();
        if (c.kind == TableConstraint::Kind::PrimaryKey) d->primaryKey = true;
      }
    return;
  }
  // Whatever follows CREATE other than TABLE is read as an index, so an unknown word fails with
  // the CREATE INDEX message.
  clause_ = Clause::CreateIndex;
  st_->kind = StatementKind::CreateIndex;
  st_->uniqueIndex = AcceptWord("UNIQUE");
  ExpectWord("INDEX");
  // Not Jet's: lets the program add an index to a file that may have it.
  if (AtWord("IF") && AtWord("NOT", 1) && AtWord("EXISTS", 2)) {
    p_ += 3;
    st_->ifNotExists = true;
  }
  st_->indexName = TakeName();
  ExpectWord("ON");
  st_->table = TakeName();
  ExpectOp("(");
  do {
    IndexColumn c;
    c.name = TakeName();
    if (AcceptWord("DESC"))
      c.desc = true;
    else
      AcceptWord("ASC");
    st_->indexColumns.push_back(c);
  } while (AcceptOp(","));
  ExpectOp(")");
  // The options follow one another without commas up to ";" or the end, and WITH needs at least
  // one. PRIMARY is kept as a unique index; the two NULL options are read but leave nothing in
  // st_.
  if (AcceptWord("WITH")) {
    do {
      if (AcceptWord("PRIMARY")) {
        st_->uniqueIndex = true;
      } else if (AcceptWord("DISALLOW") || AcceptWord("IGNORE")) {
        ExpectWord("NULL");
      } else {
        ClauseFail();
      }
    } while (!AtOp(";") && Cur().kind != Tok::End);
  }
}

// Ignores case and returns null when no column matches. The pointer leads into st_->columnDefs, so
// finish with it before another column is added.
ColumnDef* Parser::FindColumn(std::string_view name) {
  for (ColumnDef& d : st_->columnDefs)
    if (EqualsNoCase(d.name, name)) return &d;
  return nullptr;
}

// Needs at least one name: "()" fails in TakeName.
std::vector<std::string> Parser::NameList() {
  std::vector<std::string> v;
  ExpectOp("(");
  do {
    v.push_back(TakeName());
  } while (AcceptOp(","));
  ExpectOp(")");
  return v;
}

void Parser::ParseTableConstraint() {
  TableConstraint c;
  // The name is optional and stays empty when CONSTRAINT is left out; the kind must follow in
  // either case.
  if (AcceptWord("CONSTRAINT")) c.name = TakeName();
  if (AcceptWord("PRIMARY")) {
    ExpectWord("KEY");
    c.kind = TableConstraint::Kind::PrimaryKey;
  } else if (AcceptWord("UNIQUE")) {
    c.kind = TableConstraint::Kind::Unique;
  } else if (AcceptWord("FOREIGN")) {
    ExpectWord("KEY");
    c.kind = TableConstraint::Kind::ForeignKey;
  } else {
    ClauseFail();
  }
  c.columns = NameList();
  if (c.kind == TableConstraint::Kind::ForeignKey) {
    ExpectWord("REFERENCES");
    c.refTable = TakeName();
    // The column list after the table is optional; without it refColumns stays empty.
    if (AtOp("(")) c.refColumns = NameList();
  }
  st_->constraints.push_back(std::move(c));
}

// Reads a Jet type into `d`: TEXT(n), LONG, COUNTER...
void Parser::ParseType(ColumnDef& d) {
  if (Cur().kind != Tok::Word) ClauseFail();
  // Upper-cased because the table lookup and the CHARACTER test below compare exactly.
  std::string w = Upper(t_[p_++].text);
  struct Syn {
    const char* word;
    const char* jet;
  };
  // Left is the word in the SQL, right the name kept in jetType. The two sides use INTEGER
  // differently: the word INTEGER gives LONG, while SMALLINT gives INTEGER. A jetType must
  // therefore not be looked up here again, or INTEGER would turn into LONG.
  static const Syn kTypes[] = {
      {"TEXT", "TEXT"},
      {"CHAR", "TEXT"},
      {"VARCHAR", "TEXT"},
      {"CHARACTER", "TEXT"},
      {"STRING", "TEXT"},
      {"ALPHANUMERIC", "TEXT"},
      {"NCHAR", "TEXT"},
      {"NVARCHAR", "TEXT"},
      {"MEMO", "MEMO"},
      {"LONGTEXT", "MEMO"},
      {"LONGCHAR", "MEMO"},
      {"NOTE", "MEMO"},
      {"NTEXT", "MEMO"},
      {"LONG", "LONG"},
      {"INTEGER", "LONG"},
      {"INT", "LONG"},
      {"INTEGER4", "LONG"},
      {"SHORT", "INTEGER"},
      {"SMALLINT", "INTEGER"},
      {"INTEGER2", "INTEGER"},
      {"BYTE", "BYTE"},
      {"TINYINT", "BYTE"},
      {"INTEGER1", "BYTE"},
      {"DOUBLE", "DOUBLE"},
      {"FLOAT", "DOUBLE"},
      {"FLOAT8", "DOUBLE"},
      {"NUMBER", "DOUBLE"},
      {"NUMERIC", "DOUBLE"},
      {"DECIMAL", "DOUBLE"},
      {"IEEEDOUBLE", "DOUBLE"},
      {"SINGLE", "SINGLE"},
      {"REAL", "SINGLE"},
      {"FLOAT4", "SINGLE"},
      {"IEEESINGLE", "SINGLE"},
      {"CURRENCY", "CURRENCY"},
      {"MONEY", "CURRENCY"},
      {"DATETIME", "DATETIME"},
      {"DATE", "DATETIME"},
      {"TIME", "DATETIME"},
      {"TIMESTAMP", "DATETIME"},
      {"YESNO", "YESNO"},
      {"BIT", "YESNO"},
      {"LOGICAL", "YESNO"},
      {"LOGICAL1", "YESNO"},
      {"BOOLEAN", "YESNO"},
      {"COUNTER", "COUNTER"},
      {"AUTOINCREMENT", "COUNTER"},
      {"IDENTITY", "COUNTER"},
  };
  const Syn* found = nullptr;
  for (const Syn& s : kTypes)
    if (w == s.word) found = &s;
  if (!found) ClauseFail();
  d.jetType = found->jet;
  if (w == "CHARACTER") AcceptWord("VARYING");
  if (d.jetType == "TEXT") {
    // A plain TEXT gets 255 and TEXT(50) gets 50.
    d.size = 255;
    if (AcceptOp("(")) {
      if (Cur().kind != Tok::Number) ClauseFail();
      long n = std::strtol(Cur().text.c_str(), nullptr, 10);
      ++p_;
      // TEXT(0) and TEXT(256) are refused. strtol returns its largest value for a number too long
      // to hold, so that fails here too.
      if (n < 1 || n > 255) ClauseFail();
      d.size = static_cast<int>(n);
      ExpectOp(")");
    }
    if (AcceptWord("WITH")) {
      if (!AcceptWord("COMPRESSION")) ExpectWord("COMP");
    }
  } else if (AcceptOp("(")) {
    // COUNTER(seed, increment), DECIMAL(p, s): accepted, not kept.
    do {
      if (Cur().kind != Tok::Number) ClauseFail();
      ++p_;
    } while (AcceptOp(","));
    ExpectOp(")");
  }
}

void Parser::ParseColumnDef() {
  ColumnDef d;
  ColumnExtra x;
  d.name = TakeName();
  ParseType(d);
  // A text field made by Jet's DDL refuses a zero-length text.
  d.allowZeroLength = d.jetType != "TEXT" && d.jetType != "MEMO";
  // Attributes may come in any order and repeat. The first token that starts none of them ends the
  // column, and the caller decides whether it is legal there.
  while (true) {
    if (AcceptWord("NOT")) {
      ExpectWord("NULL");
      d.notNull = true;
    } else if (AcceptWord("NULL")) {
    } else if (AcceptWord("CONSTRAINT")) {
      // The name is dropped; the PRIMARY, UNIQUE or REFERENCES after it is picked up by the next
      // round of the loop.
      TakeName();
    } else if (AcceptWord("PRIMARY")) {
      ExpectWord("KEY");
      d.primaryKey = true;
    } else if (AcceptWord("UNIQUE")) {
      x.unique = true;
    } else if (AcceptWord("REFERENCES")) {
      x.refTable = TakeName();
      if (AtOp("(")) x.refColumns = NameList();
    } else if (AcceptWord("DEFAULT")) {
      bool saved = inExpr_;
      // A malformed default is reported as a query expression error with its text, not as an error
      // of the CREATE or ALTER statement.
      x.defaultValue = ClauseExpr();
      inExpr_ = saved;
    } else {
      break;
    }
  }
  // Checked once the whole definition is read, so a syntax error in a repeated column is reported
  // before the repetition.
  if (FindColumn(d.name)) Fail(kErrFieldExists, "Cannot define field more than once.");
  // Both lists grow together here, so a column and its extras share one index.
  st_->columnDefs.push_back(std::move(d));
  st_->columnExtras.push_back(std::move(x));
}

void Parser::ParseAlter() {
  ++p_;
  clause_ = Clause::Alter;
  st_->kind = StatementKind::AlterTable;
  ExpectWord("TABLE");
  st_->table = TakeName();
  if (AcceptWord("ADD")) {
    if (AtWord("CONSTRAINT") || AtWord("PRIMARY") || AtWord("UNIQUE") || AtWord("FOREIGN"))
      Fail(kErrNotSupported, "ALTER TABLE ... ADD CONSTRAINT is not supported.");
    AcceptWord("COLUMN");
    ParseColumnDef();
  } else if (AcceptWord("DROP")) {
    if (AtWord("CONSTRAINT"))
      Fail(kErrNotSupported, "ALTER TABLE ... DROP CONSTRAINT is not supported.");
    AcceptWord("COLUMN");
    // Only the name is filled in, and no columnExtras entry is added. dropColumn is what tells
    // this lone entry from a column to add.
    ColumnDef d;
    d.name = TakeName();
    st_->columnDefs.push_back(d);
    st_->dropColumn = true;
  } else {
    ClauseFail();
  }
}

void Parser::ParseDrop() {
  ++p_;
  clause_ = Clause::Drop;
  if (AcceptWord("TABLE")) {
    st_->kind = StatementKind::DropTable;
    st_->table = TakeName();
  } else if (AcceptWord("INDEX")) {
    st_->kind = StatementKind::DropIndex;
    // Not Jet's, as CREATE INDEX IF NOT EXISTS.
    if (AtWord("IF") && AtWord("EXISTS", 1)) {
      // Skips the two words just matched. IF without EXISTS after it is left for TakeName.
      p_ += 2;
      st_->ifExists = true;
    }
    st_->indexName = TakeName();
    ExpectWord("ON");
    st_->table = TakeName();
  } else {
    ClauseFail();
  }
}

}  // namespace jet::sql::parser
