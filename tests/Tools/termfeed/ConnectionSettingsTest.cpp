/*
 * Checks how settings become an ODBC connection string: which keys each driver gets, which values
 * are quoted or refused, and where the settings file may lie and who may read it. Cases about the
 * text go through Parse without a file; cases about the file write into a temporary folder and
 * call Load. A refusal gives false and a message, and the helper turns that into one word that no
 * connection string equals.
 */
#include "termfeed/ConnectionSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

std::string Build(const std::string& text, std::string* problem = nullptr)
{
    std::string out, why;
    bool ok = ConnectionSettings::Parse(text, "termfeed.conf").ConnectionString(out, why);
    if (problem)
        *problem = why;
    return ok ? out : "REFUSED";
}

const char* const kPg = "driver = /usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so\nserver = db.example\n"
                        "port = 5433\ndatabase = praxis\naccount = anna\n";

TEST(ConnectionSettings, PostgreSQLPortKeyAndVerifiedEncryptionByDefault)
{
    EXPECT_EQ(Build(std::string(kPg) + "password = secret\n"),
              "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so;Server=db.example;Database=praxis;UID=anna;"
              "PWD=secret;Port=5433;SSLmode=verify-full;");
    // With no-verify the connection must still be encrypted and only the certificate check is
    // dropped; off gives up the encryption itself.
    EXPECT_NE(Build(std::string(kPg) + "encryption = no-verify\n").find("SSLmode=require;"), std::string::npos);
    EXPECT_NE(Build(std::string(kPg) + "encryption = off\n").find("SSLmode=disable;"), std::string::npos);
}

// Inside braces a semicolon is plain text and only a closing brace has to be doubled, so a;b}c{d
// becomes {a;b}}c{d}. Where the driver would not read braces, such a value is refused instead.
TEST(ConnectionSettings, ValuesCannotAddKeys)
{
    // The password may go in braces; the driver reads braces nowhere else.
    EXPECT_NE(Build(std::string(kPg) + "password = a;b}c{d\n").find(";PWD={a;b}}c{d};Port="), std::string::npos);
    struct Case { const char* setting; const char* name; } refused[] = {
        {"database = praxis;UID=root\n", "database"},
        {"account = {anna}\n", "account"},
    };
    for (const auto& c : refused) {
        std::string problem;
        std::string text = std::string(kPg) + c.setting;
        EXPECT_EQ(Build(text, &problem), "REFUSED") << c.setting;
        EXPECT_NE(problem.find(std::string("setting ") + c.name), std::string::npos) << problem;
    }
    std::string problem;
    EXPECT_EQ(Build("driver = x;y\n", &problem), "REFUSED");
    // A server setting that tried to add a key is refused for SQLite and braced for SQL Server.
    EXPECT_EQ(Build("driver = /usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\ndatabase = /tmp/a;b.db\n"), "REFUSED");
    // For SQL Server the port has no key of its own but follows the server name after a comma, and
    // braces work for the database as well as the password.
    EXPECT_EQ(Build("driver = ODBC Driver 18 for SQL Server\nserver = h\nport = 1433\ndatabase = d;x\naccount = u\n"
                    "password = p}w\n"),
              "DRIVER=ODBC Driver 18 for SQL Server;Server=h,1433;Database={d;x};UID=u;PWD={p}}w};"
              "Encrypt=yes;TrustServerCertificate=no;");
}

TEST(ConnectionSettings, BadValuesAndUnknownKeysAreRefused)
{
    // Ports run from 1 to 65535, and 54a must not pass as 54.
    for (const char* bad : {"port = 0\n", "port = 70000\n", "port = 54a\n", "encryption = maybe\n"})
        EXPECT_EQ(Build(std::string(kPg) + bad), "REFUSED") << bad;
    std::string problem;
    EXPECT_EQ(Build(std::string(kPg) + "pasword = x\n", &problem), "REFUSED");
    EXPECT_NE(problem.find("line 6"), std::string::npos) << problem;
    EXPECT_EQ(Build("server = h\n", &problem), "REFUSED");
    EXPECT_EQ(Build("driver = /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n", &problem), "REFUSED");
    // The refusal of the psqlodbcw driver names the one to use instead.
    EXPECT_NE(problem.find("psqlodbca.so"), std::string::npos) << problem;
}

TEST(ConnectionSettings, FileReadableByOthersIsRefused)
{
    tn::test::TempDir dir;
    auto file = dir / ConnectionSettings::FileName();
    std::ofstream(file) << kPg << "password = hunter2\n";
    // Each of these modes lets the group or others read the file; the content stays the same
    // throughout.
    for (mode_t mode : {0644, 0640, 0604, 0660}) {
        chmod(file.c_str(), mode);
        auto settings = ConnectionSettings::Load(dir.path());
        EXPECT_NE(settings.Problem().find("readable only by you"), std::string::npos) << std::oct << mode;
        // The message may tell about the file but must not repeat what is in it.
        EXPECT_EQ(settings.Problem().find("hunter2"), std::string::npos);
        std::string out, problem;
        EXPECT_FALSE(settings.ConnectionString(out, problem));
    }
    chmod(file.c_str(), 0600);
    std::string out, problem;
    EXPECT_TRUE(ConnectionSettings::Load(dir.path()).ConnectionString(out, problem)) << problem;
    EXPECT_NE(out.find("PWD=hunter2;"), std::string::npos);
}

TEST(ConnectionSettings, UserConfigFolderIsTheSecondPlace)
{
    tn::test::TempDir dir;
    auto config = dir / "config";
    std::filesystem::create_directories(config / "termfeed");
    std::ofstream(config / "termfeed" / ConnectionSettings::FileName()) << "driver = sqlite3\ndatabase = /x.db\n";
    // Without this mode the file would be refused for being readable by others, before its place
    // mattered.
    chmod((config / "termfeed" / ConnectionSettings::FileName()).c_str(), 0600);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::string out, problem;
    // The program folder passed here does not exist, so the search goes on to the termfeed folder
    // under XDG_CONFIG_HOME.
    EXPECT_TRUE(ConnectionSettings::Load(dir / "program").ConnectionString(out, problem)) << problem;
    EXPECT_EQ(out, "DRIVER=sqlite3;Database=/x.db;");
    setenv("XDG_CONFIG_HOME", (dir / "none").c_str(), 1);
    EXPECT_NE(ConnectionSettings::Load(dir / "program").Problem().find("No settings file"), std::string::npos);
    // Later tests in this process would otherwise still be pointed at this temporary folder.
    unsetenv("XDG_CONFIG_HOME");
}

}
