// Whole runs of the Termfeed program, headless, against a real PostgreSQL
// server (psqlODBC) and real SQLite files (sqliteodbc), both through iODBC.
// Rows are checked with psql and sqlite3, never through the program.
#include "RunHarness.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <sstream>

using namespace termfeed::test;

namespace {

// The driver's library under /usr/lib/<multiarch>/odbc, empty when absent.
std::string Driver(const std::string& file)
{
    // With an error code, a missing folder gives an empty loop and then an empty path, not an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ec)) {
        auto candidate = entry.path() / "odbc" / file;
        if (std::filesystem::exists(candidate, ec))
            return candidate.string();
    }
    return {};
}

// Both look-ups run before main. An absent driver shows only as an empty path here; the store's
// constructor turns it into an error, so the tests fail and are not skipped.
const std::string kPsqlOdbc = Driver("psqlodbca.so");
const std::string kSqliteOdbc = Driver("libsqlite3odbc.so");
// The semicolon and the braces have a meaning in a connection string, so each PostgreSQL run also
// tries the quoting. ProgramFolder::Run searches for this text in what the program shows.
const char* const kPgPassword = "te;st}pw{1";

// The process id keeps names apart between test programs that share a server, the counter within
// one program.
std::string Unique()
{
    static std::atomic<int> counter{0};
    return std::to_string(getpid()) + "_" + std::to_string(counter++);
}

// One test database holding the table Termin.
class Store {
public:
    virtual ~Store() = default;
    virtual std::string Name() const = 0;
    virtual std::string Settings() const = 0;
    // Settings that cannot connect.
    virtual std::string BrokenSettings() const = 0;
    // Rows as "a|b|c" lines.
    virtual std::string Query(const std::string& sql) const = 0;
    // For statements run for their effect; a failure still throws from Query.
    void Exec(const std::string& sql) const { Query(sql); }
    std::string Rows() const
    {
        // Status is boolean in one database and an integer in the other, and the cast makes both
        // print 0 or 1. Angelegt is left out because it changes from run to run. The fixed order
        // lets tests compare all rows as one string.
        return Query("SELECT Therapeut, SvNr, VTraeger, Datum, Leistung, Menge, Methode, Diagnose, "
                     "CAST(Status AS INTEGER) FROM Termin ORDER BY SvNr, Menge");
    }
};

// Each instance creates a database of its own on the shared server, so tests do not see one
// another's rows.
class PgStore : public Store {
public:
    PgStore()
    {
        if (kPsqlOdbc.empty())
            throw std::runtime_error("the psqlODBC driver psqlodbca.so is not under /usr/lib/*/odbc "
                                     "(package odbc-postgresql; scripts/setup installs it)");
        const auto& server = PgServer::Get();
        if (!server.ok)
            throw std::runtime_error(server.problem);
        m_db = "tf_" + Unique();
        // Creating a database takes the administrator's account. The table is then made by
        // termfeed, the account the program logs in with, which therefore owns it.
        Admin("postgres", "CREATE DATABASE " + m_db + " OWNER termfeed");
        Query("CREATE TABLE Termin (Therapeut integer NOT NULL, SvNr varchar(20) NOT NULL, "
              "VTraeger varchar(20) NOT NULL, Datum date NOT NULL, Leistung varchar(20) NOT NULL, "
              "Menge integer NOT NULL, Methode varchar(20), Diagnose varchar(200), "
              "Status boolean NOT NULL DEFAULT false, Angelegt timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    }
    std::string Name() const override { return "PostgreSQL"; }
    std::string Settings() const override
    {
        // The program connects over TCP, while the checks in Run use the server's socket.
        // Encryption is turned off because the test server offers no TLS.
        return "driver = " + kPsqlOdbc + "\nserver = 127.0.0.1\nport = " +
               PgServer::Get().port + "\ndatabase = " + m_db + "\naccount = termfeed\npassword = " + kPgPassword +
               "\nencryption = off\n";
    }
    std::string BrokenSettings() const override
    {
        // A port where nothing listens.
        std::string s = Settings();
        // The 7 is the length of the text before the number, so only the number itself is swapped
        // for 1.
        s.replace(s.find("port = ") + 7, PgServer::Get().port.size(), "1");
        return s;
    }
    std::string Query(const std::string& sql) const override { return Run("termfeed", m_db, sql); }
    const std::string& Database() const { return m_db; }

private:
    void Admin(const std::string& db, const std::string& sql) const { Run("postgres", db, sql); }
    static std::string Run(const std::string& user, const std::string& db, const std::string& sql)
    {
        const auto& server = PgServer::Get();
        // -X leaves out a personal psqlrc, and -q, -At and -F give bare rows with a bar between
        // the columns. ON_ERROR_STOP makes a failing statement end psql with an error status, on
        // which the exception below depends.
        auto r = RunCommand({"psql", "-h", server.socketDir, "-p", server.port, "-U", user, "-d", db, "-X", "-q",
                             "-At", "-F", "|", "-v", "ON_ERROR_STOP=1", "-c", sql});
        if (r.status != 0)
            throw std::runtime_error("psql failed: " + r.output);
        return r.output;
    }
    std::string m_db;
};

// Each instance has its file in a temporary folder of its own, so it needs neither a server nor a
// unique name.
class SqliteStore : public Store {
public:
    SqliteStore()
    {
        if (kSqliteOdbc.empty())
            throw std::runtime_error("the SQLite ODBC driver libsqlite3odbc.so is not under /usr/lib/*/odbc "
                                     "(package libsqliteodbc; scripts/setup installs it)");
        m_file = m_dir / "praxis.db";
        Query("CREATE TABLE Termin (Therapeut INTEGER NOT NULL, SvNr TEXT NOT NULL, VTraeger TEXT NOT NULL, "
              "Datum TEXT NOT NULL, Leistung TEXT NOT NULL, Menge INTEGER NOT NULL, Methode TEXT, Diagnose TEXT, "
              "Status INTEGER NOT NULL DEFAULT 0, Angelegt TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    }
    std::string Name() const override { return "SQLite"; }
    std::string Settings() const override
    {
        return "driver = " + kSqliteOdbc + "\ndatabase = " + m_file.string() + "\n";
    }
    std::string BrokenSettings() const override
    {
        // SQLite creates a missing file when it opens one, but not a missing folder, so this path
        // cannot be opened.
        return "driver = " + kSqliteOdbc + "\ndatabase = " + (m_dir / "missing" / "praxis.db").string() + "\n";
    }
    std::string Query(const std::string& sql) const override
    {
        // The separator gives rows the same form as those from psql, so both databases share the
        // expected strings. -bail stops at the first failing statement.
        auto r = RunCommand({"sqlite3", "-batch", "-bail", "-noheader", "-separator", "|", m_file.string(), sql});
        if (r.status != 0)
            throw std::runtime_error("sqlite3 failed: " + r.output);
        return r.output;
    }

private:
    tn::test::TempDir m_dir;
    std::filesystem::path m_file;
};

// Quotes a CSV field and doubles the quotes inside it, so that a"b comes out as "a""b".
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// A line of Termin.csv: mode and payload, then the nine columns, quoted.
std::string Line(const std::string& modeAndPayload, const std::vector<std::string>& rest)
{
    // The first field carries two things: 1Xtnp12 is mode 1 together with the companion file
    // Transak.tnp12.
    std::string line = Quoted(modeAndPayload);
    for (const auto& field : rest)
        line += "," + Quoted(field);
    return line + "\r\n";
}

struct RunResult {
    int status = -1;
    std::vector<Event> events;
    std::string feedback;
    // Tells an empty Feedback.csv from an absent one, since feedback is an empty string in both
    // cases.
    bool feedbackWritten = false;
    std::string output;

    std::vector<std::string> Of(const std::string& kind) const
    {
        // Keeps the order of the transcript, so tests can compare sequences of messages.
        std::vector<std::string> texts;
        for (const auto& e : events)
            if (e.kind == kind)
                texts.push_back(e.text);
        return texts;
    }
};

// The program's folder: settings, Termin.csv, companion file, Feedback.csv.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& settings)
    {
        // The mode is 0600 because the program refuses settings that others can read. An empty
        // string leaves the file out.
        if (!settings.empty())
            WriteFile(m_dir / "termfeed.conf", settings, 0600);
        // The companion file has no content; it only has to exist for the program to open it at
        // the end.
        WriteFile(m_dir / "Transak.tnp12", "");
    }
    const std::filesystem::path& Path() const { return m_dir.path(); }
    void Termin(const std::string& bytes) const { WriteFile(m_dir / "Termin.csv", bytes); }

    // Starts a new process in this folder. The script plays the user: it presses the button and
    // supplies the answers to questions. The folder and its files stay between calls, so a test
    // can change one file and run again.
    RunResult Run(const std::vector<std::string>& script = {"press Datenuebertragen"}) const
    {
        std::string text;
        for (const auto& line : script)
            text += line + "\n";
        WriteFile(m_dir / "script.txt", text);
        auto transcript = m_dir / "transcript.txt";
        // The headless back end takes folder, script and transcript from the environment.
        // XDG_CONFIG_HOME names a folder that is not there, so settings of the person running the
        // tests cannot be picked up.
        auto r = RunCommand({TERMFEED_EXE},
                            {"RAPIDAPP_BACKEND=headless", "RAPIDAPP_FOLDER=" + m_dir.path().string(),
                             "RAPIDAPP_SCRIPT=" + (m_dir / "script.txt").string(),
                             "RAPIDAPP_TRANSCRIPT=" + transcript.string(),
                             "XDG_CONFIG_HOME=" + (m_dir / "no-config").string(),
                             std::string("LSAN_OPTIONS=suppressions=") + TERMFEED_LSAN_SUPP + ":print_suppressions=0"});
        RunResult result;
        result.status = r.status;
        result.output = r.output;
        std::istringstream in(ReadFile(transcript));
        std::string line;
        while (std::getline(in, line)) {
            auto tab = line.find('\t');
            // A transcript line is the kind, a tab and the text; without a tab the whole line is
            // the kind and the text is empty.
            result.events.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
        }
        result.feedbackWritten = std::filesystem::exists(m_dir / "Feedback.csv");
        result.feedback = ReadFile(m_dir / "Feedback.csv");
        // Checked in each run, whatever the test is about: neither the transcript nor the
        // program's output may hold the password.
        EXPECT_EQ(ReadFile(transcript).find(kPgPassword), std::string::npos) << "the password was shown";
        EXPECT_EQ(r.output.find(kPgPassword), std::string::npos) << "the password was logged";
        return result;
    }

private:
    tn::test::TempDir m_dir;
};

// The backslash and the r are two characters here: the transcript escapes line ends, so that each
// event stays on one line.
const std::string kSent = "Übertragungsmodul:\\rDie Termine wurden an den Server der QXRV übertragen.";
// Closes a run whose lines reached the feedback without being written to the database, as in modes
// 3 and 4. The message in kNone closes a run in which no line came through.
const std::string kNotSent =
    "Übertragungsmodul:\\rDie Termine wurden abgerechnet aber nicht an den Server der QXRV übertragen.";
const std::string kNone = "Übertragungsmodul:\\rEs wurden keine Termine an den Server der QXRV übertragen.";

// Each of these tests runs once for each database; the parameter is the database's name.
class TermfeedRun : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // The constructors throw when a driver or the server is lacking. Caught here, the reason
        // becomes the test's failure message, and since FAIL returns at once, the test body does
        // not run without a store.
        try {
            if (GetParam() == "PostgreSQL")
                m_store = std::make_unique<PgStore>();
            else
                m_store = std::make_unique<SqliteStore>();
        } catch (const std::exception& e) {
            FAIL() << GetParam() << " test database could not be made: " << e.what();
        }
        m_folder = std::make_unique<ProgramFolder>(m_store->Settings());
    }
    Store& Db() { return *m_store; }
    ProgramFolder& Folder() { return *m_folder; }

    std::unique_ptr<Store> m_store;
    std::unique_ptr<ProgramFolder> m_folder;
};

TEST_P(TermfeedRun, Mode1InsertsNewAppointmentsWithValuesVerbatim)
{
    // Names with a comma and umlauts; values that would change the SQL if
    // they were pasted into it.
    Folder().Termin(Line("1Xtnp12", {"7", "1234", "WGKK", "2026-01-05", "L1", "2", "M", "Diagnose, \"a\"", "Müller, Hans"}) +
                    Line("1Xtnp12", {"7", "1' OR '1'='1", "ÖGK", "2026-01-05", "L1", "1", "M",
                                     "x'); DROP TABLE Termin; --", "Jörg Größer"}));
    auto run = Folder().Run();
    ASSERT_EQ(run.status, 0) << run.output;

    // The query sorts by SvNr, which puts the value with the apostrophes first. The feedback below
    // keeps the order of the file instead.
    EXPECT_EQ(Db().Rows(), "7|1' OR '1'='1|ÖGK|2026-01-05|L1|1|M|x'); DROP TABLE Termin; --|0\n"
                           "7|1234|WGKK|2026-01-05|L1|2|M|Diagnose, \"a\"|0\n");
    // A feedback line starts with 1 and the mode, hence 11, and ends with an empty field in place
    // of the client's name. Only a field with a comma or a quote in it is quoted.
    EXPECT_EQ(run.feedback, "11,7,1234,WGKK,2026-01-05,L1,2,M,\"Diagnose, \"\"a\"\"\",\n"
                            "11,7,1' OR '1'='1,ÖGK,2026-01-05,L1,1,M,x'); DROP TABLE Termin; --,\n");
    EXPECT_EQ(run.Of("msgbox"), std::vector<std::string>{kSent});
    EXPECT_EQ(run.Of("question").size(), 0u);
    EXPECT_EQ(run.Of("launch"), std::vector<std::string>{(Folder().Path() / "Transak.tnp12").string()});
    // Each line of Termin.csv counts 5, so two lines make 10.
    EXPECT_EQ(run.Of("progress"), (std::vector<std::string>{"5/10", "10/10"}));
    EXPECT_EQ(run.events.back().kind, "quit");
}

TEST_P(TermfeedRun, StoredAppointmentAskedJaAddsToTheOpenRowOnly)
{
    // The two rows agree in all but amount, diagnosis and status; 0 is open and 1 is done.
    Db().Exec("INSERT INTO Termin (Therapeut, SvNr, VTraeger, Datum, Leistung, Menge, Methode, Diagnose, Status) "
              "VALUES (7, 'A1', 'WGKK', '2026-01-05', 'L1', 1, 'M', 'open', '0'), "
              "(7, 'A1', 'WGKK', '2026-01-05', 'L1', 5, 'M', 'done', '1')");
    Folder().Termin(Line("2Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "2", "M", "D", "Bäck, Anna"}));
    auto run = Folder().Run({"press Datenuebertragen", "answer JA"});
    ASSERT_EQ(run.status, 0) << run.output;

    // The number in the question is the open row's Menge, not a count of rows: 1 gives this
    // singular wording, and 3 gives the plural in the next test.
    EXPECT_EQ(run.Of("question"),
              std::vector<std::string>{"Klient Bäck, Anna hat am selben Tag (2026-01-05) schon einen Eintrag "
                                       "gespeichert!\\tSoll dieser noch zusätzlich eingereicht werden? "});
    // The open row goes from 1 to 1 + 2 = 3 and keeps its own diagnosis; the new line's D is not
    // stored. The done row keeps its 5.
    EXPECT_EQ(Db().Rows(), "7|A1|WGKK|2026-01-05|L1|3|M|open|0\n7|A1|WGKK|2026-01-05|L1|5|M|done|1\n");
    EXPECT_EQ(run.feedback, "12,7,A1,WGKK,2026-01-05,L1,2,M,D,\n");
    EXPECT_EQ(run.Of("msgbox"), std::vector<std::string>{kSent});
}

TEST_P(TermfeedRun, StoredAppointmentAnsweredNeinIsLeftOut)
{
    Db().Exec("INSERT INTO Termin (Therapeut, SvNr, VTraeger, Datum, Leistung, Menge, Status) "
              "VALUES (7, 'A1', 'WGKK', '2026-01-05', 'L1', 3, '0')");
    Folder().Termin(Line("1Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "2", "M", "D", "Anna"}) +
                    Line("3Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "2", "M", "D", "Anna"}));
    auto run = Folder().Run({"press Datenuebertragen", "answer Nein"});
    ASSERT_EQ(run.status, 0) << run.output;

    // The mode-3 line after the refused one is not asked and enters the grid.
    ASSERT_EQ(run.Of("question").size(), 1u);
    // Cut at the first escaped tab, so only the first sentence is compared.
    EXPECT_EQ(run.Of("question")[0].substr(0, run.Of("question")[0].find("\\t")),
              "Klient Anna hat am selben Tag (2026-01-05) schon 3 Einträge gespeichert!");
    // The refusal is told first. The closing message is not kNone, because the mode-3 line came
    // through.
    EXPECT_EQ(run.Of("msgbox"), (std::vector<std::string>{"Zusätzlicher Termin wurde nicht eingereicht.", kNotSent}));
    // Methode and Diagnose were not given in the insert, so they are null and print as empty
    // columns.
    EXPECT_EQ(Db().Rows(), "7|A1|WGKK|2026-01-05|L1|3|||0\n");
    EXPECT_EQ(run.feedback, "13,7,A1,WGKK,2026-01-05,L1,2,M,D,\n");
}

TEST_P(TermfeedRun, Modes3And4NeverWrite)
{
    Db().Exec("INSERT INTO Termin (Therapeut, SvNr, VTraeger, Datum, Leistung, Menge, Status) "
              "VALUES (7, 'A1', 'WGKK', '2026-01-05', 'L1', 1, '0')");
    // The first line matches the stored row and would raise the question in modes 1 and 2; in mode
    // 3 it must pass without one.
    Folder().Termin(Line("3Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "2", "M", "D", "Anna"}) +
                    Line("4Xtnp12", {"7", "B2", "WGKK", "2026-01-06", "L1", "1", "M", "D", "Bert"}));
    auto run = Folder().Run();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Of("question").empty());
    EXPECT_EQ(Db().Rows(), "7|A1|WGKK|2026-01-05|L1|1|||0\n");
    EXPECT_EQ(run.feedback, "13,7,A1,WGKK,2026-01-05,L1,2,M,D,\n14,7,B2,WGKK,2026-01-06,L1,1,M,D,\n");
    EXPECT_EQ(run.Of("msgbox"), std::vector<std::string>{kNotSent});
}

TEST_P(TermfeedRun, UpdateThatDoesNotChangeExactlyOneRowIsNotWritten)
{
    struct Case {
        const char* what;
        std::string setup;
        std::string rowsAfter;
    };
    std::string insert = "INSERT INTO Termin (Therapeut, SvNr, VTraeger, Datum, Leistung, Menge, Status) "
                         "VALUES (7, 'A1', 'WGKK', '2026-01-05', 'L1', 1, '0')";
    // Makes the update succeed without changing a row. In PostgreSQL a row trigger that returns
    // NULL skips the row, and in SQLite RAISE(IGNORE) does the same.
    std::string skipUpdates =
        GetParam() == "PostgreSQL"
            ? "CREATE FUNCTION keep() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql; "
              "CREATE TRIGGER keep BEFORE UPDATE ON Termin FOR EACH ROW EXECUTE FUNCTION keep()"
            : "CREATE TRIGGER keep BEFORE UPDATE ON Termin BEGIN SELECT RAISE(IGNORE); END";
    Case cases[] = {
        {"the update touches no row", insert + "; " + skipUpdates, "7|A1|WGKK|2026-01-05|L1|1|||0\n"},
        {"two rows match the look-up", insert + "; " + insert,
         "7|A1|WGKK|2026-01-05|L1|1|||0\n7|A1|WGKK|2026-01-05|L1|1|||0\n"},
    };
    for (const auto& c : cases) {
        // Replaces the store and the folder made for the test, because the first case leaves its
        // trigger and row behind.
        SetUp();
        Db().Exec(c.setup);
        Folder().Termin(Line("1Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "2", "M", "D", "Anna"}));
        auto run = Folder().Run({"press Datenuebertragen", "answer JA"});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.Of("question").size(), 1u) << c.what;
        // With two matching rows both keep the amount 1: the program may add to exactly one row or
        // to none.
        EXPECT_EQ(Db().Rows(), c.rowsAfter) << c.what;
        // Although the answer was JA, the line does not count as sent, so the feedback has the
        // form for no data and the closing message is kNone.
        EXPECT_EQ(run.feedback, "0, \n") << c.what;
        EXPECT_EQ(run.Of("msgbox"), std::vector<std::string>{kNone}) << c.what;
    }
}

TEST_P(TermfeedRun, BadLinesAreSkippedReportedAndNeverSent)
{
    Folder().Termin(Line("1Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "1", "M", "D", "Anna"}) + "\r\n" +
                    Line("1Xtnp12", {"7", "A2", "WGKK", "2026-01-05", "L1", "1", "M", "D"}) +
                    "\"1Xtnp12\",\"7\",\"A3\",\"WGKK\",\"2026-01-05\",\"L1\",\"1\",\"M\",\"D\",\"Anna\n" );
    auto run = Folder().Run();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Db().Rows(), "7|A1|WGKK|2026-01-05|L1|1|M|D|0\n");
    EXPECT_EQ(run.feedback, "11,7,A1,WGKK,2026-01-05,L1,1,M,D,\n");
    EXPECT_EQ(run.Of("msgbox"),
              (std::vector<std::string>{"Termin.csv, line 2: skipped and not sent, the line is blank.",
                                        "Termin.csv, line 3: skipped and not sent, it has 9 fields instead of 10.",
                                        "Termin.csv, line 4: skipped and not sent, a quoted field is not closed properly.",
                                        kSent}));
    // Skipped lines count towards the progress too: four lines of 5 make 20.
    EXPECT_EQ(run.Of("progress").back(), "20/20");
}

TEST_P(TermfeedRun, Mode5QueriesByStatusFilterSortedByFirstColumn)
{
    // Names no columns, so the values follow the table's order and include Angelegt, the time on
    // which the query filters.
    Db().Exec("INSERT INTO Termin VALUES "
              "(7, 'B', 'WGKK', '2026-01-05', 'L1', 1, 'M', 'D, x', '1', '2026-03-01 10:00:00'), "
              "(7, 'A', 'WGKK', '2026-01-06', 'L2', 2, 'M', 'E', '0', '2026-03-02 10:00:00'), "
              "(7, 'C', 'WGKK', '2026-01-07', 'L3', 3, 'M', 'F', '1', '2026-02-01 00:00:00'), "
              "(8, 'D', 'WGKK', '2026-01-07', 'L3', 3, 'M', 'G', '1', '2026-03-01 12:00:00')");
    // Row C lies exactly on the lower bound and D belongs to Therapeut 8, so neither turns up in a
    // result.
    const std::string rowB = "7,B,WGKK,2026-01-05,L1,1,M,\"D, x\",1,2026-03-01 10:00:00\n";
    const std::string rowA = "7,A,WGKK,2026-01-06,L2,2,M,E,0,2026-03-02 10:00:00\n";
    // Filter 1 takes both statuses, 2 the done rows and 3 the open ones. Filter 4 matches nothing
    // and gives the form for no data. B and A share the first column, and B, stored first, is
    // expected first.
    struct Case { const char* filter; std::string feedback; } cases[] = {
        {"1", rowB + rowA}, {"2", rowB}, {"3", rowA}, {"4", "0, \n"},
    };
    for (const auto& c : cases) {
        // The row at the lower bound is left out: both bounds are exclusive.
        Folder().Termin(Line("5Xtnp12", {"7", c.filter, "2026-02-01 00:00:00", "2026-03-03"}));
        auto run = Folder().Run();
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.feedback, c.feedback) << "filter " << c.filter;
        EXPECT_TRUE(run.Of("msgbox").empty()) << "filter " << c.filter;
        EXPECT_EQ(run.Of("launch").size(), 1u);
    }
}

TEST_P(TermfeedRun, ConnectionFailureIsToldAndTheRunEnds)
{
    // The mode has to be given: with the default of 0644 the program would refuse the file and not
    // get as far as connecting.
    WriteFile(Folder().Path() / "termfeed.conf", Db().BrokenSettings(), 0600);
    Folder().Termin(Line("1Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "1", "M", "D", "Anna"}));
    auto run = Folder().Run();
    // A failed connection is no failed run: the program tells the user and still ends with 0.
    ASSERT_EQ(run.status, 0) << run.output;
    auto messages = run.Of("msgbox");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "The connection failed. Überprüfen Sie Ihre Internetverbindung");
    EXPECT_EQ(messages[1].rfind("Database Error: ", 0), 0u) << messages[1];
    // The message must be longer than its prefix, number and blank line, which means that it
    // carries the driver's own text.
    EXPECT_GT(messages[1].size(), std::string("Database Error: 0\\n\\n").size()) << messages[1];
    EXPECT_EQ(messages[2], kNone);
    EXPECT_EQ(run.feedback, "0, \n");
    EXPECT_EQ(run.Of("launch").size(), 1u);

    // In mode 5 the same failure gives a shorter first message and no closing one, so two messages
    // remain.
    Folder().Termin(Line("5Xtnp12", {"7", "1", "2026-01-01", "2026-12-31"}));
    run = Folder().Run();
    messages = run.Of("msgbox");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "The connection failed.");
    EXPECT_EQ(run.feedback, "0, \n");
}

TEST_P(TermfeedRun, StatementsThatFailAreToldNotCrashed)
{
    // The connection still works after this, but any statement on the table fails.
    Db().Exec("DROP TABLE Termin");
    Folder().Termin(Line("1Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "1", "M", "D", "Anna, Bäck"}));
    auto run = Folder().Run();
    ASSERT_EQ(run.status, 0) << run.output;
    // In mode 1 the message names the client whose line was lost, and the closing message says
    // that nothing was sent.
    EXPECT_EQ(run.Of("msgbox"),
              (std::vector<std::string>{"Cur = NIL, Anna, Bäck konnte nicht eingereicht werden, Dantanbank Error bei "
                                        "SQL Str Abfrage'", kNone}));
    EXPECT_EQ(run.feedback, "0, \n");

    Folder().Termin(Line("5Xtnp12", {"7", "1", "2026-01-01", "2026-12-31"}));
    run = Folder().Run();
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.Of("msgbox").size(), 1u);
    EXPECT_EQ(run.Of("msgbox")[0].rfind("Database Error: ", 0), 0u) << run.Of("msgbox")[0];
    // ODBC drivers begin their error text with a name in square brackets, so a bracket behind the
    // blank line shows that the driver's text was passed on.
    EXPECT_NE(run.Of("msgbox")[0].find("\\n\\n["), std::string::npos) << run.Of("msgbox")[0];
    EXPECT_EQ(run.feedback, "0, \n");
    EXPECT_EQ(run.Of("launch").size(), 1u);
}

TEST_P(TermfeedRun, MacRomanTerminCsvWhenConfigured)
{
    // Without this extra setting, bytes that are not UTF-8 make the whole file unreadable, as
    // EmptyOrUndecodableTerminCsv checks.
    WriteFile(Folder().Path() / "termfeed.conf", Db().Settings() + "csv_fallback_encoding = mac-roman\n", 0600);
    // "Größe" and "Jörg" in Mac Roman.
    Folder().Termin("\"1Xtnp12\",\"7\",\"A1\",\"WGKK\",\"2026-01-05\",\"L1\",\"1\",\"M\",\"Gr\x9A\xA7" "e\",\"J\x9Arg\"\r");
    auto run = Folder().Run();
    ASSERT_EQ(run.status, 0) << run.output;
    // The database and the feedback get the decoded text, whatever the encoding of the input.
    EXPECT_EQ(Db().Rows(), "7|A1|WGKK|2026-01-05|L1|1|M|Größe|0\n");
    EXPECT_EQ(run.feedback, "11,7,A1,WGKK,2026-01-05,L1,1,M,Größe,\n");
}

// The parameter also becomes the end of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, TermfeedRun, ::testing::Values("PostgreSQL", "SQLite"),
                         [](const auto& info) { return info.param; });

// Values reach PostgreSQL only as parameters: the server's statement log
// shows placeholders where the values go, and the values only as parameters.
TEST(TermfeedSql, ValuesAreBoundParametersOnTheServer)
{
    PgStore db;
    ProgramFolder folder(db.Settings());
    // Short enough for SvNr, unique in the shared server log.
    const std::string marker = "q" + std::to_string(getpid() % 100000) + "'OR'1'='1";
    folder.Termin(Line("1Xtnp12", {"7", marker, "WGKK", "2026-01-05", "L1", "1", "M", "D", "Anna"}));
    auto run = folder.Run();
    ASSERT_EQ(run.status, 0) << run.output;
    // Read before this test sends statements of its own.
    std::string log = ReadFile(std::filesystem::path(PgServer::Get().folder) / "server.log");
    // The marker as an SQL literal, with its apostrophes doubled. The check below needs it in that
    // form, and the log is searched for it as well, since a value pasted with proper quoting would
    // look like this.
    std::string literal;
    for (char c : marker)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    EXPECT_EQ(db.Query("SELECT count(*) FROM Termin WHERE SvNr = '" + literal + "'"), "1\n");

    std::istringstream lines(log);
    std::string line;
    int statements = 0, parameters = 0;
    while (std::getline(lines, line)) {
        // The log is shared with other tests; lines without the marker in either form are not
        // about this one.
        if (line.find(marker) == std::string::npos && line.find(literal) == std::string::npos)
            continue;
        // The word may be written with a small or a capital letter in the log, so both are
        // accepted.
        if (line.find("DETAIL:  parameters:") != std::string::npos || line.find("DETAIL:  Parameters:") != std::string::npos)
            ++parameters;
        else
            ++statements;
        // PostgreSQL logs SQL that arrives as plain text under this word, and prepared statements
        // under another.
        EXPECT_EQ(line.find("statement:"), std::string::npos) << line;
    }
    EXPECT_EQ(statements, 0) << log;
    EXPECT_GE(parameters, 2) << "the look-up and the insert each bind the value";
}

TEST(TermfeedSql, CertificateIsVerifiedUnlessTurnedOff)
{
    PgStore db;
    ProgramFolder folder(db.Settings());
    // The test server offers no TLS: with encryption left at its default the
    // driver must refuse to connect.
    std::string settings = db.Settings();
    // Taking the line out brings back the default, which asks for a verified connection.
    settings.erase(settings.find("encryption = off\n"));
    WriteFile(folder.Path() / "termfeed.conf", settings, 0600);
    folder.Termin(Line("5Xtnp12", {"7", "1", "2026-01-01", "2026-12-31"}));
    auto run = folder.Run();
    auto messages = run.Of("msgbox");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "The connection failed.");
    // Looks for the word so that the refusal is known to come from the encryption and not, say,
    // from a wrong port.
    EXPECT_NE(messages[1].find("SSL"), std::string::npos) << messages[1];
}

// Runs that end before any database step.
class TermfeedFiles : public ::testing::Test {
protected:
    // The driver named here does not exist; a run that got as far as connecting would show it in
    // its messages.
    ProgramFolder folder{"driver = none\n"};
};

TEST_F(TermfeedFiles, MissingTerminCsvWritesEmptyFeedbackAndOpensNothing)
{
    // No Termin.csv has been written at this point, while the companion file is there. It must
    // stay unopened all the same.
    auto run = folder.Run();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Of("msgbox"), std::vector<std::string>{"Übertragungsmodul:\\rDatei 'Termin.csv' nicht gefunden. "
                                                         "Es können keine Daten übertragen werden."});
    EXPECT_EQ(run.feedback, "0, \n");
    EXPECT_TRUE(run.Of("launch").empty());
}

TEST_F(TermfeedFiles, CompanionFileChecks)
{
    struct Case {
        // The digit is the mode, and the companion's ending comes from what follows: 6sh asks for
        // Transak.sh and 1Xtnp99 for Transak.tnp99.
        std::string field0;
        std::string companion;      // created beside the program when not empty
        std::vector<std::string> messages;
        bool launched;
    } cases[] = {
        {"1Xtnp99", "", {"Übertragungsmodul:\\rDatei Transak.tnp99 nicht gefunden(2). Es können keine Daten übertragen werden."}, false},
        {"1x/../a", "", {"Übertragungsmodul:\\rDatei Transak./../a nicht gefunden. Es können keine Daten übertragen werden."}, false},
        {"6Xtnp12", "Transak.tnp12", {"Übertragungmodul:\\rKeine Daten für die Übertragung! (Strg<>1)"}, true},
        {"6sh", "Transak.sh", {"Übertragungmodul:\\rKeine Daten für die Übertragung! (Strg<>1)",
                               "Transak.sh was not opened: only database files (.tnp12) are opened."}, false},
        {"6", "Transak.", {"Übertragungmodul:\\rKeine Daten für die Übertragung! (Strg<>1)",
                           "Transak. was not opened: only database files (.tnp12) are opened."}, false},
    };
    for (const auto& c : cases) {
        ProgramFolder f("driver = none\n");
        // The constructor has already made this file; it goes, so that only the companion named by
        // the case exists.
        std::filesystem::remove(f.Path() / "Transak.tnp12");
        if (!c.companion.empty())
            WriteFile(f.Path() / c.companion, "");
        f.Termin(Line(c.field0, {"7"}));
        auto run = f.Run();
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.Of("msgbox"), c.messages) << c.field0;
        // The file Transak.sh exists in its case and is still not opened: the ending decides, not
        // whether the file is there.
        EXPECT_EQ(run.Of("launch").size(), c.launched ? 1u : 0u) << c.field0;
        EXPECT_EQ(run.feedback, "0, \n") << c.field0;
    }
}

TEST_F(TermfeedFiles, FailedLaunchIsToldAndTheProgramStillQuits)
{
    folder.Termin(Line("6Xtnp12", {"7"}));
    // The second script line makes the headless back end report 3 for the launch, and the message
    // repeats that number.
    auto run = folder.Run({"press Datenuebertragen", "launch-result 3"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Of("msgbox"), (std::vector<std::string>{"Übertragungmodul:\\rKeine Daten für die Übertragung! (Strg<>1)",
                                                          "Transak.tnp12: 3"}));
    EXPECT_EQ(run.events.back().kind, "quit");
}

TEST_F(TermfeedFiles, EmptyOrUndecodableTerminCsv)
{
    folder.Termin("");
    auto run = folder.Run();
    EXPECT_EQ(run.Of("msgbox"), std::vector<std::string>{"Übertragungmodul:\\rKeine Daten für die Übertragung! (Len<1)"});
    // The byte is not valid UTF-8 in this place, and no fallback encoding is set, so the file
    // cannot be decoded.
    folder.Termin("\"1Xtnp12\",\"M\x9Fller\"\n");
    run = folder.Run();
    ASSERT_EQ(run.Of("msgbox").size(), 2u);
    EXPECT_NE(run.Of("msgbox")[0].find("not UTF-8"), std::string::npos);
    EXPECT_EQ(run.Of("msgbox")[1], "Übertragungmodul:\\rKeine Daten für die Übertragung! (Error tis=nil)");
    EXPECT_EQ(run.feedback, "0, \n");
}

TEST_F(TermfeedFiles, SettingsReadableByOthersAreRefused)
{
    // Mode 0644 lets others read the file. As the password is the one that ProgramFolder::Run
    // looks for, the run also shows that the refusal does not repeat it.
    WriteFile(folder.Path() / "termfeed.conf", std::string("driver = x\npassword = ") + kPgPassword + "\n", 0644);
    folder.Termin(Line("1Xtnp12", {"7", "A1", "WGKK", "2026-01-05", "L1", "1", "M", "D", "Anna"}));
    auto run = folder.Run();
    auto messages = run.Of("msgbox");
    ASSERT_EQ(messages.size(), 3u);
    // The reason stands second, between the general message about the connection and the closing
    // one.
    EXPECT_NE(messages[1].find("readable only by you"), std::string::npos) << messages[1];
}

}
