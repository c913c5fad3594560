// Several workstations on one data folder: two processes writing one file
// lose nothing and leave it sound, a locked file is waited for and then
// reported as locked, and an open recordset holds no lock.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "common/processes.h"
#include "dao_fixture.h"

namespace jet::test {
namespace {

class JetConcurrency : public DaoTest {
 protected:
  void TearDown() override {
    SetLockTimeout(3000);
    DaoTest::TearDown();
  }
};

long Scalar(Database& db, const std::string& sql) {
  return vb::CLng(db.OpenRecordset(sql).Value(0));
}

// One workstation's work: each step opens the file, adds a log row and
// increments the shared counter in one transaction, and closes it; a step
// that finds the file locked is tried again, as the program's retry rule
// does.
int Workstation(const std::string& path, int id, int steps) {
  for (int i = 0; i < steps; ++i) {
    for (int attempt = 0;; ++attempt) {
      try {
        Database db(path, "pw");
        db.BeginTrans();
        db.Execute("INSERT INTO Log (Station, Step) VALUES (?, ?)", {id, i});
        Recordset rs = db.OpenRecordset("SELECT Value FROM Counter");
        rs.Edit();
        rs["Value"] = vb::CLng(rs["Value"]) + 1;
        rs.Update();
        db.CommitTrans();
        break;
      } catch (const Error& e) {
        if (e.number() != kErrCouldNotLock || attempt > 50) return 2;
      } catch (...) {
        return 3;
      }
    }
  }
  return 0;
}

TEST_F(JetConcurrency, TwoProcessesLoseNoWrite) {
  const std::string path =
      NewDb("QTASKS.MDB", {"CREATE TABLE Log (Station LONG, Step LONG)",
                           "CREATE TABLE Counter (Value LONG)", "INSERT INTO Counter VALUES (0)"});
  constexpr int kSteps = 500;
  test_processes::GenerousLockWait wait;
  std::vector<pid_t> children;
  for (int id = 1; id <= 2; ++id) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(Workstation(path, id, kSteps));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  Database db(path);
  EXPECT_EQ(Scalar(db, "SELECT Value FROM Counter"), 2 * kSteps);
  EXPECT_EQ(Scalar(db, "SELECT Count(*) FROM Log"), 2 * kSteps);
  EXPECT_EQ(Scalar(db, "SELECT Count(*) FROM (SELECT DISTINCT Station, Step FROM Log)"),
            2 * kSteps);
  EXPECT_EQ(db.IntegrityCheck(), "ok");
}

TEST_F(JetConcurrency, ALockedFileIsWaitedForThenReported) {
  const std::string path = NewDb("QWOC.MDB", {"CREATE TABLE T (ID LONG)"});
  SetLockTimeout(300);
  Database holder(path);
  holder.BeginTrans();
  holder.Execute("INSERT INTO T VALUES (1)");

  Database other(path);
  const auto start = std::chrono::steady_clock::now();
  ExpectDaoError([&] { other.Execute("INSERT INTO T VALUES (2)"); }, 3218,
                 "Could not update; currently locked.");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(Scalar(other, "SELECT Count(*) FROM T"), 0);  // readers still read

  holder.CommitTrans();
  other.Execute("INSERT INTO T VALUES (2)");
  EXPECT_EQ(Scalar(other, "SELECT Count(*) FROM T"), 2);
}

TEST_F(JetConcurrency, AnOpenRecordsetHoldsNoLock) {
  const std::string path = NewDb("QTASKS.MDB", {"CREATE TABLE T (ID LONG)"});
  Database reader(path);
  for (int i = 0; i < 20; ++i) reader.Execute("INSERT INTO T VALUES (?)", {i});
  SetLockTimeout(100);
  Database writer(path);
  Recordset rs = reader.OpenRecordset("SELECT * FROM T ORDER BY ID");
  long seen = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    writer.Execute("UPDATE T SET ID = ID + 100 WHERE ID = ?", {rs["ID"]});
    ++seen;
  }
  EXPECT_EQ(seen, 20);
  EXPECT_EQ(Scalar(reader, "SELECT Min(ID) FROM T"), 100);
}

}  // namespace
}  // namespace jet::test
