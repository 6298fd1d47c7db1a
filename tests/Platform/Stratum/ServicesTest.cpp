/*
 * Exercises catalog members, the font catalog, plug-ins, the engine's temporary folder and
 * variable maps. The fixture-based tests work in a new file on each back end; the others need no
 * file. The plug-in list and the engine object are static, so the test that uses them also empties
 * the list and finishes the folder. Calls that return a DBError are wrapped in ASSERT_FALSE,
 * because an error converts to true.
 */
#include "StratumFixture.h"

#include "Stratum/DBCatalogMember.h"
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

    // Both refer to the member m made, so they act as two editors competing for it.
    DBCatalogMember a(layouts, m.GetKey()), b(layouts, m.GetKey());
    ASSERT_FALSE(a.Open());
    EXPECT_EQ(b.Open().Code(), DBErr::kInUse);
    ASSERT_FALSE(a.SetName(u"List"));
    ASSERT_FALSE(a.SetData(KItems, { 9 }));
    // Abort drops the new name and the new data together and gives up the hold, which is why b can
    // open the member below.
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
    // The copy was deleted again, which leaves the member created first.
    EXPECT_EQ(layouts.GetMemberCount(), 1);
}

TEST_P(StratumFileTest, FontCatalogNumbersNames)
{
    DBFontMapper fonts(file());
    int32_t id = fonts.GetFontID(u"DejaVu Sans");
    EXPECT_GT(id, 0);
    // Lookup ignores case, while the name read back keeps its first spelling.
    EXPECT_EQ(fonts.GetFontID(u"dejavu sans"), id);
    EXPECT_EQ(fonts.GetFontName(id), u"DejaVu Sans");
}

TEST(StratumServices, PlugInsAndEngineTemporaryFolder)
{
    tn::test::TempDir dir;
    // One character is enough content here: the file has to exist, and its name without the
    // extension becomes the plug-in's name.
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
    // With true the value stays text even though it looks like a number; with false it is typed if
    // it can be, so the day becomes a date and "twelve" stays text.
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
    // Three moved plus two present, with $count in both, makes 4.
    EXPECT_EQ(script.GetCount(), 4u);
    ASSERT_TRUE(script.GetVariableValue(u"$count", d));
    EXPECT_EQ(d.GetText(), u"12") << "the moved value replaces the script's";
    ASSERT_TRUE(script.GetVariableValue(u"$kept", d));
    EXPECT_EQ(d.GetNumber(), 2);
    // Moving a map into itself must change nothing, although a move otherwise empties its source.
    script.MoveVariablesFrom(script);
    EXPECT_EQ(script.GetCount(), 4u);
}
