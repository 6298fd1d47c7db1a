#include "StratumFixture.h"

#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBFileConverter.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBPlugIn.h"
#include "Stratum/DBVarMap.h"
#include "Stratum/HBEngine.h"
#include "Stratum/HBFile.h"

#include <fstream>

using namespace Vireo;

TEST_P(StratumFileTest, CatalogMemberEditsAreKeptOnlyOnCommit)
{
    DBCatalog layouts(file(), KLayoutDefs);
    DBCatalogMember m(layouts);
    ASSERT_FALSE(m.Create(u"Form"));
    ASSERT_FALSE(m.SetData(KItems, { 1, 2, 3 }));
    ASSERT_FALSE(m.Commit());

    DBCatalogMember a(layouts, m.GetKey()), b(layouts, m.GetKey());
    ASSERT_FALSE(a.Open());
    EXPECT_EQ(b.Open().Code(), DBErr::kInUse);
    ASSERT_FALSE(a.SetName(u"List"));
    ASSERT_FALSE(a.SetData(KItems, { 9 }));
    a.Abort();
    EXPECT_EQ(m.GetName(), u"Form");
    std::vector<uint8_t> data;
    ASSERT_FALSE(m.GetData(KItems, data));
    EXPECT_EQ(data, (std::vector<uint8_t> { 1, 2, 3 }));

    ASSERT_FALSE(b.Open());
    ASSERT_FALSE(b.SetName(u"List"));
    ASSERT_FALSE(b.Commit());
    EXPECT_EQ(m.GetName(), u"List");

    HBAbstractKey copy;
    ASSERT_FALSE(m.Duplicate(copy));
    DBCatalogMember c(layouts, copy);
    EXPECT_EQ(c.GetName(), u"List Copy");
    ASSERT_FALSE(c.GetData(KItems, data));
    EXPECT_EQ(data.size(), 3u);
    ASSERT_FALSE(c.Delete());
    EXPECT_FALSE(c.Exists());
    EXPECT_EQ(layouts.GetMemberCount(), 1);
}

TEST_P(StratumFileTest, FontCatalogNumbersNames)
{
    DBFontMapper fonts(file());
    int32_t id = fonts.GetFontID(u"DejaVu Sans");
    EXPECT_GT(id, 0);
    EXPECT_EQ(fonts.GetFontID(u"dejavu sans"), id);
    EXPECT_EQ(fonts.GetFontName(id), u"DejaVu Sans");
}

TEST(StratumServices, ConverterBringsOldFilesToTheCurrentFormat)
{
    tn::test::TempDir dir;
    {
        DBSession s;
        DBFileUserPtr u;
        ASSERT_FALSE(s.CreateFileUser(u, dir / "old.tnp12", DBAuthenticationInfo(u"Admin", u"pw")));
        ASSERT_FALSE(u->GetHBFile().SetVersion(1207));
    }
    DBFileConverter conv(dir / "old.tnp12", dir / "new.tnp12");
    ASSERT_FALSE(conv.Convert());
    int16_t version = 0;
    ASSERT_FALSE(HBFile::ReadVersion(dir / "old.tnp12", version));
    EXPECT_EQ(version, 1207);
    ASSERT_FALSE(HBFile::ReadVersion(dir / "new.tnp12", version));
    EXPECT_EQ(version, HBFile::kCurrentVersion);
    EXPECT_EQ(DBFileConverter(dir / "new.tnp12", dir / "again.tnp12").Convert().Code(), 806);
    std::ofstream(dir / "junk.tnp12") << std::string(200, 'j');
    EXPECT_EQ(DBFileConverter(dir / "junk.tnp12", dir / "x.tnp12").Convert().Code(), 806);
    EXPECT_EQ(DBFileConverter(dir / "old.tnp12", dir / "new.tnp12").Convert().Code(), 807);
}

namespace {

std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An engine file that says it was written by the given version.
void MakeFileOfVersion(const std::filesystem::path& path, int16_t version)
{
    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.CreateFileUser(u, path, DBAuthenticationInfo(u"Admin", u"pw")));
    ASSERT_FALSE(u->GetHBFile().SetVersion(version));
    ASSERT_FALSE(s.CloseFileUser(u));
}

// Cancels when the conversion reaches the given percent.
class CancellingInterface : public DBFileConverter::AppInterface {
public:
    CancellingInterface(std::filesystem::path log, int cancelAt) : AppInterface(std::move(log), true), m_cancelAt(cancelAt) {}
    bool Progress(int32_t, int percent) override { return percent < m_cancelAt; }

private:
    int m_cancelAt;
};

}

// Files of versions 7 to 1207 convert to the current version with its
// description; others are refused before anything is written. The source's
// bytes never change, and the log tells the version found and the outcome.
TEST(StratumServices, ConverterRunsTheVersionStepsAndLeavesTheSourceAlone)
{
    tn::test::TempDir dir;
    struct Case { int16_t version; int16_t code; const char* found; };
    const Case cases[] = {
        { 6, 806, "6.0" }, { 7, 0, "7.0" }, { 1200, 0, "1200.0" }, { 1203, 0, "1203.0" },
        { 1204, 0, "1204.0" }, { 1207, 0, "1207.0" }, { 1208, 806, "1208.0" },
    };
    for (const Case& c : cases) {
        const std::string stem = "v" + std::to_string(c.version);
        const auto source = dir / (stem + ".tnp12"), dest = dir / (stem + " new.tnp12"), log = dir / (stem + ".log");
        MakeFileOfVersion(source, c.version);
        const std::string before = Bytes(source);
        DBFileConverter::AppInterface app(log, true);
        DBFileConverter converter(source, dest, &app);
        EXPECT_EQ(converter.Convert().Code(), c.code) << c.version;
        app.GetLogger().Flush();
        EXPECT_EQ(Bytes(source), before) << c.version;
        const std::string text = Bytes(log);
        EXPECT_NE(text.find(std::string("version ") + c.found + " (stored version " + std::to_string(c.version) + ")"),
            std::string::npos) << text;
        if (c.code) {
            EXPECT_FALSE(std::filesystem::exists(dest)) << c.version;
            EXPECT_NE(text.find("The file was not converted."), std::string::npos) << text;
            continue;
        }
        EXPECT_NE(text.find("The file was converted."), std::string::npos) << text;
        HBFile converted(dest);
        int16_t version = 0;
        ASSERT_FALSE(converted.Open(HBFile::kReadOnly, &version));
        EXPECT_EQ(version, HBFile::kCurrentVersion);
        std::vector<uint8_t> description;
        ASSERT_FALSE(converted.Get(KStatus + KDescription, description));
        EXPECT_EQ(std::string(description.begin(), description.end()), "15.0");
    }
}

// The copy takes what the write-ahead journal of a file still open holds;
// a cancelled or failed conversion leaves no half-converted file behind.
TEST(StratumServices, ConverterCopiesTheJournalAndCleansUpAfterItself)
{
    tn::test::TempDir dir;
    const auto source = dir / "open.tnp12";
    MakeFileOfVersion(source, 1200);
    HBFile writer(source);
    ASSERT_FALSE(writer.Open(HBFile::kReadWrite));
    const HBAbstractKey key = KTemp + KOne;
    ASSERT_FALSE(writer.Put(key, { 'k', 'e', 'p', 't' }));
    ASSERT_TRUE(std::filesystem::exists(dir / "open.tnp12-wal"));
    {
        DBFileConverter::AppInterface app(dir / "a.log", true);
        ASSERT_FALSE(DBFileConverter(source, dir / "copy.tnp12", &app).Convert());
        HBFile copy(dir / "copy.tnp12");
        ASSERT_FALSE(copy.Open(HBFile::kReadOnly));
        std::vector<uint8_t> value;
        ASSERT_FALSE(copy.Get(key, value));
        EXPECT_EQ(std::string(value.begin(), value.end()), "kept");
    }
    writer.Close();
    for (int cancelAt : { 0, 5, 50 }) {
        CancellingInterface app(dir / "c.log", cancelAt);
        const auto dest = dir / ("cancelled " + std::to_string(cancelAt) + ".tnp12");
        EXPECT_EQ(DBFileConverter(source, dest, &app).Convert().Code(), DBErr::kCancelled) << cancelAt;
        EXPECT_FALSE(std::filesystem::exists(dest)) << cancelAt;
        EXPECT_FALSE(std::filesystem::exists(dest.string() + "-wal")) << cancelAt;
    }
}

TEST(StratumServices, PlugInsAndEngineTemporaryFolder)
{
    tn::test::TempDir dir;
    std::ofstream(dir / "Charts.plugin") << "x";
    EXPECT_FALSE(DBPlugIn::AddPlugIn(dir / "missing.plugin", true));
    auto p = DBPlugIn::AddPlugIn(dir / "Charts.plugin", true);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetName(), u"Charts");
    EXPECT_EQ(DBPlugIn::sPlugIns.size(), 1u);
    DBPlugIn::ShutdownAll();
    EXPECT_TRUE(DBPlugIn::sPlugIns.empty());

    auto tmp = HBEngine::sEngine.GetTemporaryFolder();
    EXPECT_TRUE(std::filesystem::is_directory(tmp));
    HBEngine::sEngine.FinishTemporaryFile();
    EXPECT_FALSE(std::filesystem::exists(tmp));
}

TEST(DBVarMapTest, ValuesAsTextOrTypedAndMovedIntoAScript)
{
    DBVarMap url;
    url.SetVariableValue(u"$count", u"12", true);
    url.SetVariableValue(u"$day", u"3/14/1990", false);
    url.SetVariableValue(u"$word", u"twelve", false);
    DBData d;
    ASSERT_TRUE(url.GetVariableValue(u"$count", d));
    EXPECT_EQ(d.GetKind(), DBData::Kind::kText);
    EXPECT_EQ(d.GetText(), u"12");
    ASSERT_TRUE(url.GetVariableValue(u"$day", d));
    EXPECT_EQ(d.GetKind(), DBData::Kind::kDate);
    ASSERT_TRUE(url.GetVariableValue(u"$word", d));
    EXPECT_EQ(d.GetText(), u"twelve");
    EXPECT_FALSE(url.GetVariableValue(u"$none", d));

    DBVarMap script;
    script.SetVariableValue(u"$count", DBData::Number(1));
    script.SetVariableValue(u"$kept", DBData::Number(2));
    script.MoveVariablesFrom(url);
    EXPECT_TRUE(url.IsEmpty());
    EXPECT_EQ(script.GetCount(), 4u);
    ASSERT_TRUE(script.GetVariableValue(u"$count", d));
    EXPECT_EQ(d.GetText(), u"12") << "the moved value replaces the script's";
    ASSERT_TRUE(script.GetVariableValue(u"$kept", d));
    EXPECT_EQ(d.GetNumber(), 2);
    script.MoveVariablesFrom(script);
    EXPECT_EQ(script.GetCount(), 4u);
}
