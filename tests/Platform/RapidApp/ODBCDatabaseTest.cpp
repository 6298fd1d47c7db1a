// The database classes against a real SQLite file through sqliteodbc.
#include "RapidApp/ODBCDatabase.h"

#include "ODBCTestSource.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string SqliteDriver() { return tn::test::SqliteODBCDriver(); }

std::string Sqlite3(const std::filesystem::path& db, const std::string& sql) { return tn::test::Sqlite3Shell(db, sql); }

// Gives each test its own folder and database file holding an empty table t. The sqlite3 shell
// fills and reads that file apart from the classes under test, so a result can be checked without
// going through them.
class ODBCDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = SqliteDriver();
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // driver reports this message and not a string of connection errors.
        ASSERT_FALSE(driver.empty()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
        file = dir / "t.db";
        ASSERT_EQ(Sqlite3(file, "CREATE TABLE t (k TEXT, v TEXT, n INTEGER);"), "");
    }
    bool Connect(RapidApp::ODBCDatabase& db)
    {
        db.SetDataSource("DRIVER=" + driver + ";Database=" + file.string() + ";");
        return db.Connect();
    }

    tn::test::TempDir dir;
    std::filesystem::path file;
    std::string driver;
};

TEST_F(ODBCDatabaseTest, ReadsLongNullAndUtf8Values)
{
    std::string longValue(5000, 'x');
    // The marker at the end shows that the tail of a long value arrives too, 5004 characters in
    // all.
    longValue += "Ende";
    ASSERT_EQ(Sqlite3(file, "INSERT INTO t VALUES ('a', '" + longValue + "', 1), ('b', NULL, 2), ('c', 'Grüße', 3);"), "");
    RapidApp::ODBCDatabase db;
    ASSERT_TRUE(Connect(db)) << db.ErrorMessage();
    auto records = db.Prepare("SELECT k, v, n FROM t WHERE n >= ? ORDER BY k")->SQLSelect({"1"});
    ASSERT_TRUE(records) << db.ErrorMessage();
    EXPECT_EQ(records->FieldCount(), 3);
    std::vector<std::string> seen;
    // IdxField counts from 1. Field 4 lies past the three columns and reads as an empty string,
    // which is why each expected row ends in "|"; NULL reads the same way, giving "b||2|".
    for (; !records->Eof(); records->MoveNext())
        seen.push_back(records->IdxField(1) + "|" + records->IdxField(2) + "|" + records->IdxField(3) + "|" +
                       records->IdxField(4));
    EXPECT_EQ(seen, (std::vector<std::string>{"a|" + longValue + "|1|", "b||2|", "c|Grüße|3|"}));

    auto empty = db.Prepare("SELECT k FROM t WHERE k = ?")->SQLSelect({"none"});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->IdxField(1), "");
}

TEST_F(ODBCDatabaseTest, ParametersAreValuesNeverSql)
{
    RapidApp::ODBCDatabase db;
    ASSERT_TRUE(Connect(db)) << db.ErrorMessage();
    RapidApp::DatabaseRecord record;
    record.Column("v", "first");
    record.Column("k", "x'); DROP TABLE t; --");
    // Setting v again replaces its value but keeps its place: v is still the first column, and the
    // row read back at the end holds the second text.
    record.Column("v", "'; DELETE FROM t; --");
    EXPECT_EQ(record.Columns().front().first, "v");
    db.InsertRecord("t", record);
    ASSERT_FALSE(db.Error()) << db.ErrorMessage();
    auto update = db.Prepare("UPDATE t SET n = ? WHERE k = ?");
    EXPECT_TRUE(update->SQLExecute({"7", "x'); DROP TABLE t; --"}));
    EXPECT_EQ(update->AffectedRows(), 1);
    // Bound as a value, the text is compared with k as it stands and matches no row. The statement
    // is the one prepared above, and AffectedRows tells of its latest run, 0 after 1.
    EXPECT_TRUE(update->SQLExecute({"8", "' OR '1'='1"}));
    EXPECT_EQ(update->AffectedRows(), 0);
    db.Close();
    EXPECT_EQ(Sqlite3(file, "SELECT k, v, n FROM t;"), "x'); DROP TABLE t; --|'; DELETE FROM t; --|7\n");
}

TEST_F(ODBCDatabaseTest, FailuresAreReportedAndRolledBack)
{
    RapidApp::ODBCDatabase db;
    ASSERT_TRUE(Connect(db)) << db.ErrorMessage();
    // A failed select returns a null record set, and the reason is then read from the database
    // object, not from the statement.
    EXPECT_EQ(db.Prepare("SELECT * FROM missing WHERE k = ?")->SQLSelect({"a"}), nullptr);
    EXPECT_TRUE(db.Error());
    EXPECT_NE(db.ErrorMessage().find("missing"), std::string::npos) << db.ErrorMessage();
    // A statement that yields no rows at all is no record set.
    EXPECT_EQ(db.Prepare("UPDATE t SET n = ?")->SQLSelect({"1"}), nullptr);
    EXPECT_TRUE(db.Error());

    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(db.Prepare("INSERT INTO t (k) VALUES (?)")->SQLExecute({"gone"}));
    EXPECT_TRUE(db.Rollback());
    // Runs after the rollback with no transaction begun, so it takes effect at once; the shell
    // finds "kept" and no "gone" at the end.
    EXPECT_TRUE(db.Prepare("INSERT INTO t (k) VALUES (?)")->SQLExecute({"kept"}));
    auto records = db.Prepare("SELECT k FROM t")->SQLSelect({});
    ASSERT_TRUE(records);
    db.Close();
    // The record set outlives the connection without touching it.
    EXPECT_EQ(records->IdxField(1), "kept");
    records->MoveNext();
    EXPECT_TRUE(records->Eof());
    EXPECT_EQ(Sqlite3(file, "SELECT k FROM t;"), "kept\n");
}

TEST_F(ODBCDatabaseTest, ConnectFailureTellsTheDriverManagersError)
{
    RapidApp::ODBCDatabase db;
    // No driver can be loaded from this path, so the error text has to come from the driver
    // manager.
    db.SetDataSource("DRIVER=/nonexistent/driver.so;Database=x;");
    EXPECT_FALSE(db.Connect());
    EXPECT_TRUE(db.Error());
    EXPECT_FALSE(db.ErrorMessage().empty());
    // Prepare still returns a usable statement without a connection; it is SQLSelect that fails,
    // and its message replaces the one left by Connect.
    EXPECT_EQ(db.Prepare("SELECT 1")->SQLSelect({}), nullptr);
    EXPECT_EQ(db.ErrorMessage(), "Not connected.");
}

}
