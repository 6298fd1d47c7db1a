/*
 * Exports small record sets through TNExportManager in its text, web, workbook, XML, dBASE and
 * database formats, and checks what was written by reading it with outside programs, by importing
 * it again or by comparing raw bytes. The fixture builds a database in a temporary folder, fills
 * it by importing a text file, and leaves a sorted and thinned set plus a manager whose options
 * the tests then change. A test calls PerformExport with the set, a path and a type, then reads
 * the result with Slurp for exact bytes or Run for a program's output. Failing exports are also
 * checked for what they leave on disk. A small web server on its own thread serves the tests of
 * fetched style sheets.
 */
#include "TempDir.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNExportManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRecordsXML.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

using namespace Vireo;

namespace {

// Visits(Id number, Patient text, Note text) with four records; the set to
// export is sorted by Id, highest first, without the record of Id 3.
class ExportTest : public ::testing::Test {
protected:
    // The steps depend on each other: the schema must exist before the import can fill it, and the
    // proxy and set need the open file. A fatal failure here keeps the test body from running, so
    // tests may use the members without checking them.
    void SetUp() override
    {
        // Calls that return an Error are checked with ASSERT_FALSE, since an Error that is set
        // converts to true. The account and password given here are the ones the exported database
        // file must later ask for.
        ASSERT_FALSE(session.CreateFileUser(user, dir / "Praxis.tnp12", DBAuthenticationInfo(u"Admin", u"secret")));
        DBSchema& schema = user->GetSchema();
        ASSERT_FALSE(schema.CreateTable(u"Visits", table, &alias));
        DBFieldDefinition num, text;
        num.dataType = DBDataType::kNumber;
        ASSERT_FALSE(schema.CreateField(table, u"Id", num, id));
        ASSERT_FALSE(schema.CreateField(table, u"Patient", text, patient));
        ASSERT_FALSE(schema.CreateField(table, u"Note", text, note));
        DBFieldDefinition date;
        date.dataType = DBDataType::kDate;
        ASSERT_FALSE(schema.CreateField(table, u"Seen", date, seen));
        // The text covers a comma and doubled quotes inside quoted values, a letter outside ASCII,
        // markup characters, an empty value and a vertical tab as line break within a value. There
        // is no fourth column, so Seen stays empty until a test sets it. The unnamed stream is
        // destroyed at the end of the statement, which flushes the file before the import reads
        // it.
        std::ofstream(dir / "in.csv") << "1,\"Berg, Anna\",\"said \"\"hi\"\"\"\n2,Zo\xC3\xA9,<b>&</b>\n3,Omitted,\n"
                                         "4,Lind,\"two\vlines\"\n";
        TNImportManager import(*user);
        import.GetImportOptions().table = alias;
        ASSERT_FALSE(import.PerformImport(dir / "in.csv", TNTranslationData::FTCommaSep));
        proxy = std::make_unique<DBTableProxy>(*user, alias);
        ASSERT_FALSE(DBRowSet::All(*proxy, rows));
        DBSortSpec order;
        order.AddEntry({ id, DBSortSpec::kDescending });
        ASSERT_FALSE(rows->Sort(order));
        // Positions count from 0. Sorted downwards the Ids are 4, 3, 2, 1, so position 1 is Id 3;
        // omitting it leaves 4, 2, 1, the order that the expected texts below rely on. The record
        // stays in the table and only leaves the set.
        DBRowKey third;
        ASSERT_TRUE(rows->GetRowAt(1, third));
        ASSERT_FALSE(rows->Omit(third.Value()));
        manager.GetExportOptions().SetFields({ id, patient, note });
    }

    // Opened as binary so that line ends and character set bytes are compared as they were
    // written.
    std::string Slurp(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // What a program prints, run on the test's folder.
    std::string Run(const std::string& command)
    {
        // Only standard output is collected; a command that wants its error output here must add
        // 2>&1. The exit status is checked as well, so a caller that ignores the returned text
        // still tests that the program succeeded.
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        if (!p)
            return "popen failed";
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        // pclose waits for the program and gives its status, so it comes after the output was read
        // to its end. EXPECT is used because the ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_EQ(pclose(p), 0) << command;
        return out;
    }

    // Members are destroyed in reverse order: the manager, set and proxy go before the file user
    // and session they work on, and the folder goes last, after the database in it is no longer
    // held. Keep this order when adding members.
    tn::test::TempDir dir;
    TNSession session;
    DBFileUserPtr user;
    uint64_t table = 0, alias = 0, id = 0, patient = 0, note = 0, seen = 0;
    std::unique_ptr<DBTableProxy> proxy;
    DBRowSetPtr rows;
    TNExportManager manager;
};

// One text format and the way to read it back. The reader is a Python expression over the path f
// that yields a list of rows; it stands inside a shell argument in double quotes, so it may use
// only single quotes.
struct TextCase {
    const char* file;
    QuadChar type;
    const char* reader; // Python reading the file into rows
};

TEST_F(ExportTest, TextExportsReadBackAsTheSetsRecordsInOrder)
{
    // The tab reader splits at CR LF and drops the last piece, which is empty because the final
    // record also ends with a line end. The merge reader skips the first row, which holds the
    // field names. Opening with newline='' stops Python from changing the line ends.
    const TextCase cases[] = {
        { "out.csv", TNTranslationData::FTCommaSep, "list(csv.reader(open(f, newline='', encoding='utf-8')))" },
        { "out.tab", TNTranslationData::FTTabSep,
            "[l.split('\\t') for l in open(f, newline='', encoding='utf-8').read().split('\\r\\n')[:-1]]" },
        { "out.mer", TNTranslationData::FTMerge, "list(csv.reader(open(f, newline='', encoding='utf-8')))[1:]" },
    };
    // This is how Python prints a list, so the vertical tab inside Lind's note appears as the four
    // characters \x0b.
    const std::string expected = "[['4', 'Lind', 'two\\x0blines'], ['2', 'Zoé', '<b>&</b>'], "
                                 "['1', 'Berg, Anna', 'said \"hi\"']]\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(manager.PerformExport(*rows, dir / c.file, c.type), Error()) << manager.GetErrorDetail().ToUTF8();
        EXPECT_EQ(manager.GetExportedCount(), 3);
        std::string script = std::string("import csv, sys; f = sys.argv[1]; print(") + c.reader + ")";
        EXPECT_EQ(Run("/usr/bin/python3 -c \"" + script + "\" '" + (dir / c.file).string() + "'"), expected);
    }
    // The names row is 23 bytes long: 4, 9 and 6 for the quoted names, 2 commas and the CR LF.
    EXPECT_EQ(Slurp(dir / "out.mer").substr(0, 23), "\"Id\",\"Patient\",\"Note\"\r\n");
}

TEST_F(ExportTest, ExportedTextImportsBackToTheSameValues)
{
    ASSERT_FALSE(manager.PerformExport(*rows, dir / "round.csv", TNTranslationData::FTCommaSep));
    TNImportManager again(*user);
    again.GetImportOptions().table = alias;
    ASSERT_FALSE(again.PerformImport(dir / "round.csv", TNTranslationData::FTCommaSep));
    EXPECT_EQ(again.GetAddedCount(), 3);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(*proxy, all));
    // The table still holds its 4 records, the omitted one included, and the import adds 3, which
    // makes 7.
    ASSERT_EQ(all->GetRowCount(), 7);
    // The new set is unsorted and so in order of creation: positions 0 to 3 hold Ids 1 to 4, and
    // position 4 holds the first record imported again. That is Id 4, because the exported set
    // starts with it.
    DBRowKey first, copy;
    ASSERT_TRUE(all->GetRowAt(3, first)); // Id 4, the first exported
    ASSERT_TRUE(all->GetRowAt(4, copy));
    for (uint64_t f : { id, patient, note }) {
        DBData a, b;
        ASSERT_FALSE(proxy->GetField(first.Value(), f, 1, a));
        ASSERT_FALSE(proxy->GetField(copy.Value(), f, 1, b));
        EXPECT_EQ(a.GetAsText().ToUTF8(), b.GetAsText().ToUTF8());
    }
}

// A field of a related occurrence whose name a formula must quote goes
// out with its related record's value.
TEST_F(ExportTest, ARelatedFieldOfAnOccurrenceNamedWithABlankGoesOut)
{
    DBSchema& schema = user->GetSchema();
    uint64_t same = 0, rel = 0;
    // The second occurrence is of the same table and is related by equal Patient. No two records
    // share a patient, so each is related just to itself and its own Note must come out, which
    // makes the expected values easy to tell.
    ASSERT_FALSE(schema.CreateTableAlias(u"Same Patient", table, same));
    ASSERT_FALSE(schema.CreateRelationship({ alias, same, { { patient, DBRelationPredicate::kEqual, patient } } }, rel));
    // Each entry is a field with its occurrence and repetition, followed by a summary-by field,
    // left empty here. Setting the entries directly replaces what SetFields put there and allows a
    // field of another occurrence.
    manager.GetExportOptions().entries = { { { alias, id, 1 }, {} }, { { same, note, 1 }, {} } };
    ASSERT_EQ(manager.PerformExport(*rows, dir / "related.csv", TNTranslationData::FTCommaSep), Error())
        << manager.GetErrorDetail().ToUTF8();
    EXPECT_EQ(Run("/usr/bin/python3 -c \"import csv, sys; print(list(csv.reader(open(sys.argv[1], newline='', "
                  "encoding='utf-8'))))\" '" + (dir / "related.csv").string() + "'"),
        "[['4', 'two\\x0blines'], ['2', '<b>&</b>'], ['1', 'said \"hi\"']]\n");
}

TEST_F(ExportTest, HtmlExportIsATableThatAnHtmlParserReads)
{
    ASSERT_FALSE(manager.PerformExport(*rows, dir / "out.html", TNTranslationData::FTHTML));
    // The star takes heading and data cells alike, so the field names come first in the output.
    // The break inside Lind's note shows as two lines.
    std::string cells = Run("xmllint --html --xpath '//tr/*/text()' '" + (dir / "out.html").string() + "'");
    EXPECT_EQ(cells, "Id\nPatient\nNote\n4\nLind\ntwo\nlines\n2\nZoé\n&lt;b&gt;&amp;&lt;/b&gt;\n1\nBerg, Anna\nsaid \"hi\"\n");
    // xmllint escapes markup itself when it prints text, so its output alone does not prove how
    // the file is written; the raw bytes are searched as well.
    std::string raw = Slurp(dir / "out.html");
    EXPECT_NE(raw.find("&lt;b&gt;&amp;&lt;/b&gt;"), std::string::npos);
}

TEST_F(ExportTest, AFailedOrCancelledExportLeavesNoPartialFileAndKeepsTheOldOne)
{
    std::ofstream(dir / "keep.csv") << "old contents";
    // A progress function that returns false asks the export to stop, which PerformExport reports
    // as kCancelled rather than as some other error.
    manager.SetProgress([](int64_t, int64_t) { return false; });
    DBRowSetPtr many;
    ASSERT_FALSE(DBRowSet::All(*proxy, many));
    TNImportManager more(*user);
    more.GetImportOptions().table = alias;
    std::string big;
    for (int i = 0; i < 1200; ++i)
        big += std::to_string(100 + i) + ",x\n";
    std::ofstream(dir / "big.csv") << big;
    ASSERT_FALSE(more.PerformImport(dir / "big.csv", TNTranslationData::FTCommaSep));
    EXPECT_EQ(manager.PerformExport(*many, dir / "keep.csv", TNTranslationData::FTCommaSep), TNExportManager::kCancelled);
    EXPECT_EQ(Slurp(dir / "keep.csv"), "old contents");

    // Without the progress function the failures that follow must come from their own causes:
    // first a folder that does not exist, then a field id that the table does not have.
    manager.SetProgress(nullptr);
    EXPECT_TRUE(manager.PerformExport(*rows, dir / "absent" / "out.csv", TNTranslationData::FTCommaSep));
    // The detail has to name the target, so that a message to the user can say which file could
    // not be written.
    EXPECT_NE(manager.GetErrorDetail().ToUTF8().find("out.csv"), std::string::npos);
    manager.GetExportOptions().characterSet = TNTextCharset::kWindows;
    manager.GetExportOptions().SetFields({ id, 9999 });
    EXPECT_TRUE(manager.PerformExport(*rows, dir / "keep.csv", TNTranslationData::FTCommaSep));
    EXPECT_EQ(Slurp(dir / "keep.csv"), "old contents");
    // An export's temporary file has a name that begins with a dot and would lie beside the
    // target. This looks through the folder after the cancelled and the failed exports together.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file is left: " << e.path();
}

TEST_F(ExportTest, AWorkbookHoldsTypedCellsOnANamedSheetWithItsProperties)
{
    DBRowKey first;
    ASSERT_TRUE(rows->GetRowAt(0, first));
    DBData day;
    // The date is read as month, day, year: the workbook must give back 1 March 2024.
    ASSERT_FALSE(day.SetAsText(u"3/1/2024", DBDataType::kDate));
    ASSERT_FALSE(proxy->SetField(first.Value(), seen, 1, day));
    TNExportOptions& o = manager.GetExportOptions();
    o.SetFields({ id, patient, seen });
    o.fieldNamesRow = true;
    o.sheetName = u"Visits";
    o.title = u"Visits of March";
    o.author = u"Praxis";
    ASSERT_EQ(manager.PerformExport(*rows, dir / "out.xlsx", TNTranslationData::FTExcel2007), Error())
        << manager.GetErrorDetail().ToUTF8();
    // Python allows no for statement after a semicolon, so the rows are printed from a list
    // comprehension. Printing the type beside the value tells a number cell from a text cell that
    // looks the same.
    std::string script = "import openpyxl, sys; wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active; "
                         "print(wb.sheetnames, wb.properties.title, wb.properties.creator); "
                         "[print([(type(c.value).__name__, c.value) for c in r]) for r in ws.iter_rows()]";
    // Numbers come back as int and the date as datetime, while an empty date gives a cell without
    // a value, not an empty text.
    EXPECT_EQ(Run("/usr/bin/python3 -c \"" + script + "\" '" + (dir / "out.xlsx").string() + "'"),
        "['Visits'] Visits of March Praxis\n"
        "[('str', 'Id'), ('str', 'Patient'), ('str', 'Seen')]\n"
        "[('int', 4), ('str', 'Lind'), ('datetime', datetime.datetime(2024, 3, 1, 0, 0))]\n"
        "[('int', 2), ('str', 'Zoé'), ('NoneType', None)]\n"
        "[('int', 1), ('str', 'Berg, Anna'), ('NoneType', None)]\n");

    // Square brackets are not allowed in a sheet name. The export must refuse it and leave the
    // workbook from the export above under the same path.
    o.sheetName = u"bad[name]";
    EXPECT_EQ(manager.PerformExport(*rows, dir / "out.xlsx", TNTranslationData::FTExcel2007),
        TNExportManager::kBadSheetName);
    EXPECT_NE(Run("/usr/bin/python3 -c \"" + script + "\" '" + (dir / "out.xlsx").string() + "'").find("Visits"),
        std::string::npos) << "the earlier workbook is kept";
}

// The workbook writer's limits cut rows and columns (736, the file kept);
// a range writes part of the set; shown repetitions share one text cell.
TEST_F(ExportTest, AWorkbookKeepsToItsLimitsRangeAndRepetitions)
{
    DBSchema& schema = user->GetSchema();
    DBFieldDefinition repeated;
    repeated.repetitions = 3;
    uint64_t codes = 0;
    ASSERT_FALSE(schema.CreateField(table, u"Codes", repeated, codes));
    // The field was created after the set and its proxy were made, so what the proxy holds is
    // dropped before the new field is written and exported through it.
    rows->GetProxy().Invalidate();
    DBRowKey first;
    ASSERT_TRUE(rows->GetRowAt(0, first));
    // Repetitions count from 1, unlike the positions in a set. The first record gets c1, c2 and
    // c3, the others none.
    for (int16_t r = 1; r <= 3; ++r)
        ASSERT_FALSE(proxy->SetField(first.Value(), codes, r, DBData::Text(unistring::FromUTF8("c" + std::to_string(r)))));
    const std::string script = "import openpyxl, sys; ws = openpyxl.load_workbook(sys.argv[1]).active; "
                               "[print([c.value for c in r]) for r in ws.iter_rows()]";
    // One export with its limits and range, the error it must return and the rows the workbook
    // must then hold. A count of -1 takes the records up to the end of the set.
    struct Case {
        const char* what;
        bool names;
        int64_t maxRows;
        size_t maxColumns;
        int64_t first, count;
        int16_t error;
        const char* rows;
    };
    // The row limit includes the names row: with names and a limit of 3, one row goes to the names
    // and two are left for the three records, so Id 1 is cut and the error is 736. Without names
    // the same limit holds all three. The range counts from 0, so first 1 with count 1 is the
    // record of Id 2.
    const Case cases[] = {
        { "all fit", true, 4, 16, 0, -1, 0, "['Id', 'Patient']\n[4, 'Lind']\n[2, 'Zoé']\n[1, 'Berg, Anna']\n" },
        { "the names row takes the last place", true, 3, 16, 0, -1, 736, "['Id', 'Patient']\n[4, 'Lind']\n[2, 'Zoé']\n" },
        { "without names every row fits", false, 3, 16, 0, -1, 0, "[4, 'Lind']\n[2, 'Zoé']\n[1, 'Berg, Anna']\n" },
        { "more records than rows", false, 2, 16, 0, -1, 736, "[4, 'Lind']\n[2, 'Zoé']\n" },
        { "more fields than columns", false, 10, 1, 0, -1, 736, "[4]\n[2]\n[1]\n" },
        { "the current record only", true, 10, 16, 1, 1, 0, "['Id', 'Patient']\n[2, 'Zoé']\n" },
    };
    TNExportOptions& o = manager.GetExportOptions();
    o.SetFields({ id, patient });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o.fieldNamesRow = c.names;
        o.maxRows = c.maxRows;
        o.maxColumns = c.maxColumns;
        o.firstRecord = c.first;
        o.recordCount = c.count;
        const std::filesystem::path out = dir / "limits.xlsx";
        // Each case starts without a file, so the rows read afterwards cannot come from the case
        // before.
        std::filesystem::remove(out);
        EXPECT_EQ(manager.PerformExport(*rows, out, TNTranslationData::FTExcel2007), Error(c.error))
            << manager.GetErrorDetail().ToUTF8();
        EXPECT_EQ(Run("/usr/bin/python3 -c \"" + script + "\" '" + out.string() + "'"), c.rows);
    }

    // Resets the options, so that the limits, range and names row of the last case do not cut the
    // next export.
    o = {};
    o.SetFields({ patient, codes });
    // The numbers run parallel to the fields: one repetition of Patient and three of Codes.
    o.repetitions = { 1, 3 };
    ASSERT_EQ(manager.PerformExport(*rows, dir / "reps.xlsx", TNTranslationData::FTExcel2007), Error())
        << manager.GetErrorDetail().ToUTF8();
    // The workbook keeps the separator in its escaped form, as the format has it.
    EXPECT_EQ(Run("/usr/bin/python3 -c \"" + script + "\" '" + (dir / "reps.xlsx").string() + "'"),
        "['Lind', 'c1_x001D_c2_x001D_c3']\n['Zoé', '_x001D__x001D_']\n['Berg, Anna', '_x001D__x001D_']\n");
}

TEST_F(ExportTest, XmlFollowsTheRecordsGrammarAndAStyleSheetGivesWhatXsltprocGives)
{
    ASSERT_EQ(manager.PerformExport(*rows, dir / "out.xml", TNTranslationData::FTXML), Error())
        << manager.GetErrorDetail().ToUTF8();
    std::string schema = (tn::test::ResourceDir() / "xml" / "records.rng").string();
    // The text is not needed: Run expects exit status 0, and xmllint ends with another status when
    // the document breaks the grammar.
    Run("xmllint --noout --relaxng '" + schema + "' '" + (dir / "out.xml").string() + "' 2>&1");
    // local-name() matches the records without regard to the namespace the document puts them in.
    EXPECT_EQ(Run("xmllint --xpath \"count(//*[local-name()='record'])\" '" + (dir / "out.xml").string() + "'"), "3\n");
    std::ofstream(dir / "list.xsl") << R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:r="urn:tablinum-nova:records">
  <xsl:output method="text"/>
  <xsl:template match="/r:records">
    <xsl:value-of select="@table"/><xsl:text>:</xsl:text>
    <xsl:for-each select="r:record"><xsl:text> </xsl:text><xsl:value-of select="r:value[2]"/></xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
)";
    // Set only after out.xml was written, because with a style sheet the same export type writes
    // the transformed result. xsltproc needs the plain XML as its input.
    manager.GetExportOptions().styleSheet = dir / "list.xsl";
    ASSERT_EQ(manager.PerformExport(*rows, dir / "styled.txt", TNTranslationData::FTXML), Error())
        << manager.GetErrorDetail().ToUTF8();
    std::string expected = Run("xsltproc --nonet '" + (dir / "list.xsl").string() + "' '" + (dir / "out.xml").string() + "'");
    EXPECT_EQ(Slurp(dir / "styled.txt"), expected);
    // The literal keeps the comparison from passing on two equal but wrong or empty results. The
    // second value of a record is Patient, since value positions in XPath count from 1 and follow
    // the order of the fields.
    EXPECT_EQ(expected, "Visits: Lind Zoé Berg, Anna");
}

TEST_F(ExportTest, StyleSheetsThatReachOutsideAreRefusedAndWriteNothing)
{
    // The file that two of the sheets below try to read. It has to exist, so that a refusal is not
    // merely the failure to find it.
    std::ofstream(dir / "secret.txt") << "secret";
    const std::string head = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" )"
                             R"(xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">)";
    // A name to report and the whole text of a sheet. Each one must give kBadStyleSheet, whether
    // it reads outside, writes outside, declares entities, imports another sheet or is not XML at
    // all.
    struct Sheet {
        const char* name;
        std::string text;
    } sheets[] = {
        { "document() of a file", head + "<xsl:template match=\"/\"><xsl:value-of select=\"document('"
                + (dir / "secret.txt").string() + "')\"/></xsl:template></xsl:stylesheet>" },
        { "an outside entity", "<!DOCTYPE x [<!ENTITY e SYSTEM \"" + (dir / "secret.txt").string() + "\">]>" + head
                + "<xsl:template match=\"/\">&e;</xsl:template></xsl:stylesheet>" },
        { "entity expansion", "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" + head
                + "<xsl:template match=\"/\">&b;</xsl:template></xsl:stylesheet>" },
        { "an import", head + "<xsl:import href=\"other.xsl\"/></xsl:stylesheet>" },
        { "writing a file", head + "<xsl:template match=\"/\"><exsl:document href=\"" + (dir / "made.txt").string()
                + "\">x</exsl:document></xsl:template></xsl:stylesheet>" },
        { "no style sheet", "not xml" },
    };
    for (const auto& s : sheets) {
        // Each case writes over bad.xsl; the unnamed stream closes it before the export opens it.
        std::ofstream(dir / "bad.xsl") << s.text;
        manager.GetExportOptions().styleSheet = dir / "bad.xsl";
        EXPECT_EQ(manager.PerformExport(*rows, dir / "out.txt", TNTranslationData::FTXML), TNExportManager::kBadStyleSheet)
            << s.name;
        EXPECT_NE(manager.GetErrorDetail().ToUTF8().find("style sheet"), std::string::npos) << s.name;
        // Neither the export's target nor the file that a sheet tries to write itself may exist
        // afterwards.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt")) << s.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "made.txt")) << s.name;
    }
}

// A web server on loopback answering each path with its canned reply; a
// path it does not know gets no answer at all.
class LoopbackWeb {
public:
    // The port is left at 0, so the system picks a free one and getsockname tells which; runs side
    // by side do not collide. The thread starts last, when the socket it accepts on is ready.
    explicit LoopbackWeb(std::map<std::string, std::string> replies) : m_replies(std::move(replies))
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(m_fd, 8) != 0
            || getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            ADD_FAILURE() << "no socket on loopback";
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Shutting down the listening socket makes the waiting accept fail, which ends Serve and lets
    // the join return. The silent connections are closed only after that, because the thread adds
    // to the list until it ends.
    ~LoopbackWeb()
    {
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
        for (int c : m_silent)
            close(c);
    }
    std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Builds a full reply with the length taken from the body. Extra headers are put in as they
    // are, so each must end with its own CR LF or it would run into the next one.
    static std::string Reply(const std::string& status, const std::string& body, const std::string& headers = "")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers
            + "Connection: close\r\n\r\n" + body;
    }

private:
    // Serves one connection after another until accept fails. It reads up to the blank line that
    // ends the request headers, since a request may arrive in pieces.
    void Serve()
    {
        for (int c; (c = accept(m_fd, nullptr, nullptr)) >= 0;) {
            std::string request;
            char buf[1024];
            ssize_t n;
            while (request.find("\r\n\r\n") == std::string::npos && (n = read(c, buf, sizeof buf)) > 0)
                request.append(buf, size_t(n));
            // The path lies between the first two blanks: in "GET /list.xsl HTTP/1.1" it starts at
            // 4 and is 9 characters long. If the client sent nothing, the failed search plus 1
            // gives 0, the path is empty and the connection counts as unknown.
            const size_t from = request.find(' ') + 1;
            auto reply = m_replies.find(request.substr(from, request.find(' ', from) - from));
            if (reply == m_replies.end()) {
                // The connection stays open without an answer. Closing it would give the client an
                // immediate end instead of the time-out that is to be tested.
                m_silent.push_back(c);
                continue;
            }
            for (size_t sent = 0; sent < reply->second.size();) {
                // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a
                // client that hung up early, as one may on a reply that is too large, into an
                // error instead of a signal that would end the test program.
                n = send(c, reply->second.data() + sent, reply->second.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            close(c);
        }
    }

    std::map<std::string, std::string> m_replies;
    std::vector<int> m_silent;
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

// A style sheet named by a web address is fetched over http or https only,
// redirects included, within its size limit and time-out; what is fetched
// styles the export as xsltproc styles it with the same sheet.
TEST_F(ExportTest, AStyleSheetFromTheWebIsFetchedWithinItsLimits)
{
    const std::string sheet = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:r="urn:tablinum-nova:records">
  <xsl:output method="text"/>
  <xsl:template match="/r:records"><xsl:for-each select="r:record"><xsl:value-of select="r:value[1]"/>;</xsl:for-each></xsl:template>
</xsl:stylesheet>
)";
    LoopbackWeb web({
        { "/list.xsl", LoopbackWeb::Reply("200 OK", sheet) },
        { "/moved.xsl", LoopbackWeb::Reply("302 Found", "", "Location: /list.xsl\r\n") },
        { "/to-a-file.xsl", LoopbackWeb::Reply("302 Found", "", "Location: file:///etc/passwd\r\n") },
        { "/large.xsl", LoopbackWeb::Reply("200 OK", std::string(2000, ' ')) },
        { "/gone.xsl", LoopbackWeb::Reply("404 Not Found", "gone") },
    });
    // The size limit of 1000 bytes is above the length of the sheet and below the 2000 of
    // /large.xsl; the second value is the time-out that /silent.xsl runs into.
    const TNFetchLimits limits { 1000, 1 };
    // The scheme may be in capitals. A scheme other than http or https gives kRefused when the
    // address itself has it, but kFailed when a redirect leads to it.
    const struct {
        std::string url;
        TNFetchResult result;
    } cases[] = {
        { web.URL("/list.xsl"), TNFetchResult::kDone },
        { web.URL("/moved.xsl"), TNFetchResult::kDone },
        { "HTTP" + web.URL("/list.xsl").substr(4), TNFetchResult::kDone },
        { web.URL("/to-a-file.xsl"), TNFetchResult::kFailed },
        { web.URL("/large.xsl"), TNFetchResult::kTooLarge },
        { web.URL("/gone.xsl"), TNFetchResult::kFailed },
        { web.URL("/silent.xsl"), TNFetchResult::kTimedOut },
        { "file://" + (dir / "in.csv").string(), TNFetchResult::kRefused },
        { "ftp://127.0.0.1/list.xsl", TNFetchResult::kRefused },
    };
    for (const auto& c : cases) {
        // The text starts out filled to show that a fetch that does not succeed empties it, so
        // that no caller goes on with an older sheet.
        std::string text = "left over";
        EXPECT_EQ(TNFetchStyleSheet(c.url, text, limits), c.result) << c.url;
        EXPECT_EQ(text, c.result == TNFetchResult::kDone ? sheet : "") << c.url;
    }

    // The plain XML is exported before the sheet is set in the options, as it is the input for
    // xsltproc further down.
    ASSERT_EQ(manager.PerformExport(*rows, dir / "plain.xml", TNTranslationData::FTXML), Error());
    std::ofstream(dir / "list.xsl") << sheet;
    // Here the sheet reaches the export as text, not as the path of a file, and the fetch uses its
    // default limits.
    ASSERT_EQ(TNFetchStyleSheet(web.URL("/list.xsl"), manager.GetExportOptions().styleSheetText), TNFetchResult::kDone);
    ASSERT_EQ(manager.PerformExport(*rows, dir / "styled.txt", TNTranslationData::FTXML), Error())
        << manager.GetErrorDetail().ToUTF8();
    EXPECT_EQ(Slurp(dir / "styled.txt"),
        Run("xsltproc --nonet '" + (dir / "list.xsl").string() + "' '" + (dir / "plain.xml").string() + "'"));
    EXPECT_EQ(Slurp(dir / "styled.txt"), "4;2;1;");
}

TEST_F(ExportTest, ADBaseTableReadsBackWithItsTypes)
{
    DBRowKey first;
    ASSERT_TRUE(rows->GetRowAt(0, first));
    DBData day;
    ASSERT_FALSE(day.SetAsText(u"3/1/2024", DBDataType::kDate));
    ASSERT_FALSE(proxy->SetField(first.Value(), seen, 1, day));
    DBData half;
    // A number with decimals, so that the column must keep them. As 2.25 is still above 2, the
    // set's order stays right.
    ASSERT_FALSE(half.SetAsText(u"2.25", DBDataType::kNumber));
    ASSERT_FALSE(proxy->SetField(first.Value(), id, 1, half));
    // Patient is exported twice: dBASE column names come out in capitals, and the second one must
    // get a name of its own, PATIENT2.
    manager.GetExportOptions().SetFields({ id, patient, seen, patient });
    ASSERT_EQ(manager.PerformExport(*rows, dir / "out.dbf", TNTranslationData::FTDBase), Error())
        << manager.GetErrorDetail().ToUTF8();
    std::string script = "import dbfread, sys; t = dbfread.DBF(sys.argv[1]); print(t.field_names, t.encoding); "
                         "[print(list(r.values())) for r in t]";
    EXPECT_EQ(Run("/usr/bin/python3 -c \"" + script + "\" '" + (dir / "out.dbf").string() + "'"),
        "['ID', 'PATIENT', 'SEEN', 'PATIENT2'] cp437\n"
        "[2.25, 'Lind', datetime.date(2024, 3, 1), 'Lind']\n"
        "[2, 'Zoé', None, 'Zoé']\n"
        "[1, 'Berg, Anna', None, 'Berg, Anna']\n");
    // The importer must accept what the exporter wrote, without a set of options beyond the table.
    TNImportManager back(*user);
    back.GetImportOptions().table = alias;
    ASSERT_EQ(back.PerformImport(dir / "out.dbf", TNTranslationData::FTDBase), Error()) << back.GetErrorDetail().ToUTF8();
    EXPECT_EQ(back.GetAddedCount(), 3);
}

TEST_F(ExportTest, TheChosenCharacterSetIsWritten)
{
    // A character set and the bytes that the quoted name Zoé has in it: two bytes for the last
    // letter in UTF-8, one in the Windows set, and two bytes for each character in UTF-16.
    struct SetCase {
        int16_t set;
        std::string patient;
    } sets[] = {
        { TNTextCharset::kUTF8, "\"Zo\xC3\xA9\"" },
        { TNTextCharset::kWindows, "\"Zo\xE9\"" },
        { TNTextCharset::kUTF16LE, std::string("\"\0Z\0o\0\xE9\0\"\0", 10) },
    };
    for (const auto& s : sets) {
        manager.GetExportOptions().characterSet = s.set;
        ASSERT_FALSE(manager.PerformExport(*rows, dir / "set.csv", TNTranslationData::FTCommaSep));
        EXPECT_NE(Slurp(dir / "set.csv").find(s.patient), std::string::npos) << s.set;
    }
}

}

namespace {

// A summary goes out in the first record of each group of its summary-by
// field's value (the set sorted by it), a summary without one in the first
// record only; the other records leave it empty. With the layout's formats
// asked for, values go out as its field objects show them.
TEST_F(ExportTest, SummariesGoOutOncePerGroupOfTheirSummaryByField)
{
    DBSchema& schema = user->GetSchema();
    uint64_t fees = 0, feesAlias = 0, name = 0, fee = 0, total = 0;
    ASSERT_FALSE(schema.CreateTable(u"Fees", fees, &feesAlias));
    DBFieldDefinition text, num, sum;
    num.dataType = DBDataType::kNumber;
    ASSERT_FALSE(schema.CreateField(fees, u"Name", text, name));
    ASSERT_FALSE(schema.CreateField(fees, u"Fee", num, fee));
    sum.kind = DBFieldDefinition::kSummary;
    sum.dataType = DBDataType::kNumber;
    sum.summaryOp = DBFieldDefinition::kTotal;
    sum.summaryField = fee;
    ASSERT_FALSE(schema.CreateField(fees, u"Total", sum, total));
    // The names are mixed on purpose, so that the groups come from the sort and not from the order
    // of the import. Total is a summary and gets no column.
    std::ofstream(dir / "fees.csv") << "Anna,10\nBen,5\nAnna,20\nBen,7\nCleo,1\n";
    TNImportManager import(*user);
    import.GetImportOptions().table = feesAlias;
    ASSERT_FALSE(import.PerformImport(dir / "fees.csv", TNTranslationData::FTCommaSep));
    DBTableProxy feeProxy(*user, feesAlias);
    DBRowSetPtr feeRows;
    ASSERT_FALSE(DBRowSet::All(feeProxy, feeRows));
    DBSortSpec byName;
    byName.AddEntry({ name });
    ASSERT_FALSE(feeRows->Sort(byName));

    TNExportOptions& o = manager.GetExportOptions();
    const DBFieldSpec nameSpec { feesAlias, name, 1 }, totalSpec { feesAlias, total, 1 };
    // The same summary goes out twice, once by Name and once without a summary-by field, so both
    // rules can be seen side by side in one file.
    o.entries = { { nameSpec, {} }, { totalSpec, nameSpec }, { totalSpec, {} }, { { feesAlias, fee, 1 }, {} } };
    ASSERT_FALSE(manager.PerformExport(*feeRows, dir / "fees.tab", TNTranslationData::FTTabSep));
    // Anna's total is 10 + 20 = 30, Ben's 5 + 7 = 12 and Cleo's 1. The total of the whole set, 43,
    // stands in the first record only. An empty summary keeps its tabs, so the fee remains in the
    // fourth column.
    EXPECT_EQ(Slurp(dir / "fees.tab"), "Anna\t30\t43\t10\r\nAnna\t\t\t20\r\nBen\t12\t\t5\r\nBen\t\t\t7\r\nCleo\t1\t\t1\r\n");

    // A workbook takes the same cells.
    ASSERT_FALSE(manager.PerformExport(*feeRows, dir / "fees.xlsx", TNTranslationData::FTExcel2007));
    // Column B is the total by Name; where the text file has an empty value the workbook has a
    // cell without one.
    EXPECT_EQ(Run("/usr/bin/python3 -c \"import openpyxl; ws = openpyxl.load_workbook('" + (dir / "fees.xlsx").string()
                  + "').active; print([c.value for c in ws['B']])\""),
        "[30, None, 12, None, 1]\n");

    // With the layout's formats, values go out as its field objects show them.
    auto layout = MakeRefCounted<TNLayout>();
    layout->SetTableAlias(u"Fees");
    auto shown = std::make_unique<FieldLayoutObject>();
    // The layout has an object for Fee and none for Name, so the fees change their look and the
    // names go out as they are.
    shown->SetFieldName(u"Fees::Fee");
    shown->GetBaseExtendedAttrs().number.flags = TNumericStyle::kDecimal | TNumericStyle::kFixedDecimals;
    layout->GetObjectStore().AddObject(std::move(shown), 0);
    o.entries = { { nameSpec, {} }, { { feesAlias, fee, 1 }, {} } };
    manager.SetFormatLayout(layout.get());
    o.layoutFormat = true;
    ASSERT_FALSE(manager.PerformExport(*feeRows, dir / "shown.tab", TNTranslationData::FTTabSep));
    EXPECT_EQ(Slurp(dir / "shown.tab"), "Anna\t10.00\r\nAnna\t20.00\r\nBen\t5.00\r\nBen\t7.00\r\nCleo\t1.00\r\n");
    // The layout is still set, so this shows that the option alone decides whether its formats are
    // used.
    o.layoutFormat = false;
    ASSERT_FALSE(manager.PerformExport(*feeRows, dir / "shown.tab", TNTranslationData::FTTabSep));
    EXPECT_EQ(Slurp(dir / "shown.tab"), "Anna\t10\r\nAnna\t20\r\nBen\t5\r\nBen\t7\r\nCleo\t1\r\n");
    o.entries = { { nameSpec, {} }, { totalSpec, nameSpec }, { totalSpec, {} }, { { feesAlias, fee, 1 }, {} } };

    // A summary-by field that went stops the export before anything is written.
    o.entries[1].summaryBy.field = 9999;
    EXPECT_TRUE(manager.PerformExport(*feeRows, dir / "gone.tab", TNTranslationData::FTTabSep));
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.tab"));
}

TEST_F(ExportTest, ANewDatabaseFileHoldsTheSetsRecordsAndOpensWithTheExportersPassword)
{
    manager.GetExportOptions().SetFields({ id, patient, note, seen });
    unistring madeFor;
    // The function is called with the new file and the id of the occurrence in it. Looking the
    // name up in that file's own catalog shows that the schema is in place by then. An error
    // returned here fails the whole export.
    manager.SetNewFileSetUp([&](TNFileUser& file, uint64_t alias) {
        file.GetSchema().GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(alias), madeFor);
        return Error();
    });
    const std::filesystem::path copy = dir / "Copy.tnp12";
    ASSERT_EQ(manager.PerformExport(*rows, copy, TNTranslationData::FTTNNova), Error()) << manager.GetErrorDetail().ToUTF8();
    EXPECT_EQ(manager.GetExportedCount(), 3);
    EXPECT_EQ(madeFor.ToUTF8(), "Visits");
    // The database file is an SQLite file, so its structure can be checked without this program's
    // own code.
    EXPECT_EQ(Run("sqlite3 '" + copy.string() + "' 'PRAGMA integrity_check'"), "ok\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();

    // Another session opens it with the exporter's password only.
    DBSession other;
    DBFileUserPtr opened;
    // The wrong password is tried first: the open must fail and leave the pointer empty before the
    // right one is used.
    EXPECT_TRUE(other.OpenFileUser(opened, { copy }, nullptr, DBAuthenticationInfo(u"Admin", u"wrong")));
    EXPECT_FALSE(opened);
    ASSERT_FALSE(other.OpenFileUser(opened, { copy }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
    DBSchema& schema = opened->GetSchema();
    // Tables and fields are looked up by name in the new file, as ids taken from the source's
    // schema need not hold there.
    const uint64_t table = schema.FindTable(u"Visits");
    ASSERT_NE(table, 0u);
    const char* names[] = { "Id", "Patient", "Note", "Seen" };
    const DBDataType types[] = { DBDataType::kNumber, DBDataType::kText, DBDataType::kText, DBDataType::kDate };
    std::vector<uint64_t> fields;
    for (size_t i = 0; i < 4; ++i) {
        fields.push_back(schema.FindField(table, unistring::FromUTF8(names[i])));
        DBFieldDefinition def;
        ASSERT_FALSE(schema.GetFieldDefinition(table, fields.back(), def)) << names[i];
        EXPECT_EQ(def.dataType, types[i]) << names[i];
    }
    DBTableProxy copied(*opened, schema.FindTableAlias(u"Visits"));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(copied, all));
    ASSERT_EQ(all->GetRowCount(), 3);
    std::string read;
    for (int64_t i = 0; i < 3; ++i) {
        DBRowKey row;
        ASSERT_TRUE(all->GetRowAt(i, row));
        for (size_t f = 0; f < 3; ++f) {
            DBData v;
            ASSERT_FALSE(copied.GetField(row.Value(), fields[f], 1, v));
            read += v.GetAsText().ToUTF8() + (f < 2 ? "|" : "\n");
        }
    }
    // The line break that text files write as a vertical tab is a return within the field's text.
    // The records stand in the order of the exported set, and the omitted one is not among them.
    EXPECT_EQ(read, "4|Lind|two\rlines\n2|Zoé|<b>&</b>\n1|Berg, Anna|said \"hi\"\n");
    // Closed before the copy is used as a target again, so that the failure expected below cannot
    // come from its being open here.
    ASSERT_FALSE(other.CloseFileUser(opened));

    // A failed first layout, or the file being exported from as the target:
    // nothing is made and what was there stays.
    auto inode = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t copyNode = inode(copy), sourceNode = inode(dir / "Praxis.tnp12");
    // This function stays set for two exports: one to a new path, which must not appear, and one
    // over the existing copy, which must stay.
    manager.SetNewFileSetUp([](TNFileUser&, uint64_t) { return Error(DBErr::kDiskIO); });
    EXPECT_TRUE(manager.PerformExport(*rows, dir / "Failed.tnp12", TNTranslationData::FTTNNova));
    EXPECT_FALSE(std::filesystem::exists(dir / "Failed.tnp12"));
    EXPECT_TRUE(manager.PerformExport(*rows, copy, TNTranslationData::FTTNNova));
    EXPECT_EQ(inode(copy), copyNode);
    // With the failing function taken away, the next refusal can only be due to the target, the
    // database that the records come from.
    manager.SetNewFileSetUp({});
    EXPECT_TRUE(manager.PerformExport(*rows, dir / "Praxis.tnp12", TNTranslationData::FTTNNova));
    EXPECT_EQ(inode(dir / "Praxis.tnp12"), sourceNode);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

}
