// ODBC access and the statement texts of the query builder, against a
// SQLite database reached through its ODBC driver.
#include "Trellis/ODBCXSqlString.h"
#include "Trellis/TNSimpleODBC.h"

#include "ODBCTestSource.h"

#include <gtest/gtest.h>

namespace {

using Vireo::ODBCXSqlString;
using Vireo::unistring;

// Expected texts are written as UTF-8 literals, so the builder's UTF-16 output is converted before
// a comparison or a failure message.
std::string U8(const std::u16string& s) { return unistring(s).ToUTF8(); }

// GoogleTest builds a new fixture for each TEST_F. The plain CREATE TABLE in SetUp relies on that:
// it would fail on a database that already held the tables.
class TNSimpleODBCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so a machine
        // without the driver reports this message instead of a string of failed connects.
        ASSERT_TRUE(source.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
        // Sql() hands back what the statements print, as the count at the end of the next test
        // shows, so empty text means that all three ran without a complaint.
        ASSERT_EQ(source.Sql("CREATE TABLE Referrals (Name TEXT, Visits INTEGER, Photo BLOB);"
                             "INSERT INTO Referrals VALUES ('Anna Berg', 3, NULL), ('O''Neill', 5, NULL);"
                             "CREATE TABLE clinics (Town TEXT);"),
            "");
    }
    tn::test::ODBCTestSource source;
};

TEST_F(TNSimpleODBCTest, ListsConnectsAndReadsRowsAndCatalogue)
{
    // Just one entry is expected, the test's own source. The count is asserted first because
    // GetName(0) needs an entry to read.
    Vireo::TN_ODBC_DSN list(nullptr, false);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetName(0).ToUTF8(), source.Dsn());

    Vireo::TNSimpleODBC odbc;
    // An error converts to true, so ASSERT_FALSE means success here and in the calls below.
    ASSERT_FALSE(odbc.Connect(unistring::FromUTF8(source.Dsn()), {}, Vireo::unistringSecure()));
    EXPECT_EQ(odbc.GetQuoteChar(), u'"');
    ASSERT_FALSE(odbc.ExecuteDirect(u"SELECT Name, Visits FROM Referrals ORDER BY Name", -1));
    EXPECT_EQ(odbc.GetColumnCount(), 2);
    // Columns count from 0 here, while ODBC itself counts them from 1: index 1 is Visits.
    EXPECT_EQ(odbc.GetColumnName(1).ToUTF8(), "Visits");
    std::vector<std::string> rows;
    // The cursor starts ahead of the first row, so NextRow comes before the first read. The ORDER
    // BY above makes the exact comparison of the rows possible.
    while (odbc.NextRow())
        rows.push_back(odbc.GetColumnText(0).ToUTF8() + "|" + odbc.GetColumnText(1).ToUTF8());
    EXPECT_EQ(rows, (std::vector<std::string> { "Anna Berg|3", "O'Neill|5" }));

    std::vector<std::string> tables;
    Vireo::TNODBCTables catalogue;
    ASSERT_FALSE(catalogue.Init(odbc, u"TABLE,VIEW", {}, {}, {}));
    while (catalogue.NextTable())
        tables.push_back(catalogue.GetName().ToUTF8());
    EXPECT_EQ(tables.size(), 2u);
    std::vector<std::string> importable;
    Vireo::TNODBCColumns columns;
    ASSERT_FALSE(columns.Init(odbc, {}, {}, u"Referrals", {}));
    // SupportImport drops Photo, the BLOB column, which leaves Name and Visits from the three
    // columns of the table.
    while (columns.NextColumn())
        if (columns.SupportImport())
            importable.push_back(columns.GetName().ToUTF8());
    EXPECT_EQ(importable, (std::vector<std::string> { "Name", "Visits" }));

    EXPECT_EQ(odbc.ExecuteDirect(u"SELECT Nothing FROM Nowhere", -1), Vireo::Error(Vireo::TNSimpleODBC::kSourceError));
    EXPECT_FALSE(odbc.GetErrorMessage().empty());
    // A login that holds the grammar's characters stays the login: the
    // definition's database is the one opened.
    Vireo::TNSimpleODBC other;
    const std::string elsewhere = (source.Database().parent_path() / "other.db").string();
    // In a connection string a semicolon ends an attribute and a closing brace ends a quoted
    // value. Pasted in raw, this login would add a second Database attribute.
    ASSERT_FALSE(other.Connect(unistring::FromUTF8(source.Dsn()), unistring::FromUTF8("x;Database=" + elsewhere + ";"),
        Vireo::unistringSecure(std::u16string_view(u"p}w;{"))));
    EXPECT_FALSE(other.ExecuteDirect(u"SELECT Name FROM Referrals", -1));
    // SQLite creates a missing file when it opens it, so the mere presence of other.db would show
    // that the login had redirected the connection.
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    Vireo::TNSimpleODBC missing;
    EXPECT_EQ(missing.Connect(u"NoSuchSource", {}, Vireo::unistringSecure()),
        Vireo::Error(Vireo::TNSimpleODBC::kConnectFailed));
}

// The value of a comparison never leaves its literal, whatever it holds:
// a statement built with it reads only the rows it names.
TEST_F(TNSimpleODBCTest, ValuesStayLiteralsInTheStatement)
{
    Vireo::TNSimpleODBC odbc;
    ASSERT_FALSE(odbc.Connect(unistring::FromUTF8(source.Dsn()), {}, Vireo::unistringSecure()));
    // isChar tells whether the column holds text. A number for a numeric column stays bare, as in
    // 3, but "3 OR 1=1" is no number and is quoted, so it matches no Visits value.
    const struct {
        std::u16string value;
        bool isChar;
        std::string literal;
        int rows;
    } cases[] = {
        { u"O'Neill", true, "'O''Neill'", 1 },
        { u"x' OR '1'='1", true, "'x'' OR ''1''=''1'", 0 },
        { u"3", false, "3", 1 },
        { u"3 OR 1=1", false, "'3 OR 1=1'", 0 },
        { u"^2", true, "'^2'", 0 },
    };
    for (const auto& c : cases) {
        const std::u16string expr = ODBCXSqlString::ReplaceOp(u"= ^1", c.value, c.isChar, false);
        EXPECT_EQ(U8(expr), "= " + c.literal);
        // This text parts its clauses with a line feed, while the builder writes a carriage return
        // itself. AddWhereExpression has to cope with both.
        ODBCXSqlString sql(u"SELECT \"Referrals\".\"Name\"\nFROM \"Referrals\"");
        sql.AddWhereExpression(std::u16string(c.isChar ? u"\"Referrals\".\"Name\" " : u"\"Referrals\".\"Visits\" ") + expr, u"AND");
        ASSERT_FALSE(odbc.ExecuteDirect(unistring(sql.Text()), -1)) << U8(sql.Text());
        int rows = 0;
        while (odbc.NextRow())
            ++rows;
        // Unescaped, the second case would read = 'x' OR '1'='1' and return both rows. With the
        // quotes doubled it is one odd name that nobody has, hence 0.
        EXPECT_EQ(rows, c.rows) << U8(sql.Text());
    }
    // The first value is itself "^2". Replacing the marks one after the other would put b into it,
    // so values already inserted must not be scanned again. The last argument adds the N prefix.
    EXPECT_EQ(U8(ODBCXSqlString::ReplaceOps(u"BETWEEN ^1 AND ^2", u"^2", u"b", true, true)), "BETWEEN N'^2' AND N'b'");

    // So do the names the source reports: a table whose name holds the
    // quote character is read, and nothing else is run.
    ASSERT_EQ(source.Sql("CREATE TABLE \"x\"\"; DROP TABLE Referrals; --\" (v TEXT); INSERT INTO \"x\"\"; DROP TABLE Referrals; --\" VALUES ('kept');"), "");
    ODBCXSqlString named;
    named.AddColumn(u"x\"; DROP TABLE Referrals; --", u"v");
    ASSERT_FALSE(odbc.ExecuteDirect(unistring(named.Text()), -1)) << U8(named.Text());
    ASSERT_TRUE(odbc.NextRow());
    EXPECT_EQ(odbc.GetColumnText(0).ToUTF8(), "kept");
    EXPECT_EQ(source.Sql("SELECT count(*) FROM Referrals;"), "2\n");
}

TEST(ODBCXSqlStringTest, BuildsClausesAroundHandEdits)
{
    ODBCXSqlString sql;
    sql.AddColumn(u"Referrals", u"Name");
    EXPECT_EQ(U8(sql.Text()), "SELECT \"Referrals\".\"Name\"\rFROM \"Referrals\"");
    // A column of a new table extends two clauses at once, the SELECT list and the FROM list.
    sql.AddColumn(u"clinics", u"Town");
    EXPECT_EQ(U8(sql.Text()), "SELECT \"Referrals\".\"Name\", \"clinics\".\"Town\"\rFROM \"Referrals\", \"clinics\"");
    EXPECT_TRUE(sql.IsWhereClauseEmpty());
    sql.SetText(sql.Text() + u"\rorder by \"Referrals\".\"Name\"");
    // The outer blanks are trimmed, and the AND is dropped because no condition precedes it. The
    // clause goes in ahead of the lower-case order by, so keywords match in either case.
    sql.AddWhereExpression(u" \"Referrals\".\"Visits\" > 2 ", u"AND");
    sql.AddWhereExpression(u"\"clinics\".\"Town\" IS NULL", u"OR");
    EXPECT_EQ(U8(sql.Text()), "SELECT \"Referrals\".\"Name\", \"clinics\".\"Town\"\rFROM \"Referrals\", \"clinics\"\r"
                              "WHERE \"Referrals\".\"Visits\" > 2 OR \"clinics\".\"Town\" IS NULL\rorder by \"Referrals\".\"Name\"");
    EXPECT_FALSE(sql.IsWhereClauseEmpty());
    // A keyword inside a literal or a quoted name is not a clause.
    ODBCXSqlString quoted(u"SELECT \"from\".\"where\" FROM \"from\" WHERE \"where\" = 'ORDER BY'");
    EXPECT_EQ(quoted.ScanAfter(Vireo::kSqlStrOrderBy), ODBCXSqlString::npos);
    // Offset 22 is the F of the real FROM: SELECT and a blank take 0 to 6, "from"."where" takes 7
    // to 20, and a blank 21.
    EXPECT_EQ(quoted.ScanToNextKeyword(quoted.ScanAfter(Vireo::kSqlStrSelect), true), 22u);
}

TEST(ODBCXSqlStringTest, OnlyASingleSelectIsAllowed)
{
    // A semicolon is accepted at the end or inside a literal, but not with a second statement
    // after it. Empty text counts as prohibited too.
    const struct {
        const char16_t* sql;
        bool prohibited;
    } cases[] = {
        { u"SELECT * FROM t", false }, { u"  select a FROM t;", false }, { u"SELECT ';' FROM t", false },
        { u"DELETE FROM t", true }, { u"SELECT 1; DROP TABLE t", true }, { u"", true }, { u"UPDATE t SET a=1", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vireo::ProhibitedSQL(c.sql), c.prohibited) << unistring(c.sql).ToUTF8();
}

}
