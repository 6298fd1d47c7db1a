#include "AdminSession.h"
#include "TempDir.h"
#include "Stratum/DBFile.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNSolutionStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace Vireo;

namespace {

size_t Repair(const std::filesystem::path& path)
{
    RefCountedObjPtr<DBFile> file;
    EXPECT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
    size_t mended = 99;
    if (file) {
        EXPECT_FALSE(TNSolutionStore::Repair(*file, mended));
    }
    return mended;
}

}

// A recovered file whose stored solution lost a layout, the scripts' order
// and the custom menus opens again with everything else it held.
TEST(TNSolutionStoreTest, RepairLeavesOutWhatCannotBeReadAndKeepsTheRest)
{
    tn::test::TempDir dir;
    const std::filesystem::path path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    EXPECT_EQ(Repair(path), 0u) << "a sound solution is left as it is";

    std::vector<unistring> layoutNames;
    size_t scripts = 0;
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        for (uint32_t key : fu.GetLayoutCatalog().GetOrder().MemberKeys())
            if (key != 2)
                layoutNames.push_back(fu.GetLayoutCatalog().GetLayout(key)->GetName());
        scripts = fu.GetScriptCatalog().Count();
        ASSERT_GT(scripts, 0u);
        session.CloseFileUser(user);
    }
    {
        RefCountedObjPtr<DBFile> file;
        ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        HBFile& f = file->GetHBFile();
        ASSERT_FALSE(f.Put(KLayoutDefs + KItems + HBAbstractKey::Serial(2), { '<', 'x' }));
        ASSERT_FALSE(f.Put(KScriptDefs + KDescription, { 1, 2, 3 }));
        ASSERT_FALSE(f.Put(KMenuDefs + KDescription, { 9 }));
    }
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        EXPECT_EQ(session.OpenFileUser(user, { path }).Code(), 805) << "the damage stops an open";
    }

    EXPECT_GE(Repair(path), 3u);
    EXPECT_EQ(Repair(path), 0u) << "what was written back reads as it is";

    tn::test::AdminSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { path }));
    auto& fu = dynamic_cast<TNFileUser&>(*user);
    std::vector<unistring> names;
    for (uint32_t key : fu.GetLayoutCatalog().GetOrder().MemberKeys())
        names.push_back(fu.GetLayoutCatalog().GetLayout(key)->GetName());
    EXPECT_EQ(names, layoutNames) << "the other layouts in their order";
    EXPECT_EQ(fu.GetScriptCatalog().Count(), scripts) << "every script, now in key order";
    EXPECT_TRUE(fu.GetMenuCatalog().Menus().empty());
    EXPECT_GT(fu.GetLayoutCatalog().GetNextKey(), 2u) << "the lost layout's key is not given again";
    session.CloseFileUser(user);
}

// A file keeps its window triggers with the solution (a trigger set again
// replaces the one of its event); a damaged record stops the open until a
// repair leaves it out.
TEST(TNSolutionStoreTest, WindowTriggersAreStoredWithTheSolution)
{
    tn::test::TempDir dir;
    const std::filesystem::path path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    ScriptTrigger open { ScriptTrigger::kOnFileOpen };
    open.SetScriptNumber(2);
    open.SetParamText(u"Get ( AccountName )");
    ScriptTrigger close { ScriptTrigger::kOnWindowClose };
    close.SetScriptNumber(1);
    close.SetFileReferenceKey(HBAbstractKey::Serial(3));
    close.SetModeFlags(ScriptTrigger::kFindMode);
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        ASSERT_EQ(fu.GetWindowTriggers().GetTriggers().size(), 1u) << "the solution's own";
        EXPECT_EQ(fu.GetWindowTriggers().GetTriggers()[0].GetID(), ScriptTrigger::kOnFileOpen);
        fu.GetWindowTriggers().SetScriptTrigger(open);
        fu.GetWindowTriggers().SetScriptTrigger(close);
        ASSERT_FALSE(fu.SaveSolution());
        session.CloseFileUser(user);
    }
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        ASSERT_EQ(fu.GetWindowTriggers().GetTriggers().size(), 2u);
        EXPECT_EQ(fu.GetWindowTriggers().GetTriggers()[0], open);
        EXPECT_EQ(fu.GetWindowTriggers().GetTriggers()[1], close);
        session.CloseFileUser(user);
    }
    {
        RefCountedObjPtr<DBFile> file;
        ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        ASSERT_FALSE(file->GetHBFile().Put(KLocalToFile + KScriptDefs, { 1, 9, 0, 0, 0 }));
    }
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        EXPECT_EQ(session.OpenFileUser(user, { path }).Code(), 805);
    }
    EXPECT_EQ(Repair(path), 1u);
    tn::test::AdminSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { path }));
    EXPECT_TRUE(dynamic_cast<TNFileUser&>(*user).GetWindowTriggers().IsEmpty());
    session.CloseFileUser(user);
}
