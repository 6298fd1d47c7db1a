/*
 * Checks how a file's solution is stored, read back, refused when damaged and mended. Apart from
 * the test that encodes menus in memory, each test works on its own copy of the primary file in a
 * temporary directory, so no test sees the changes of another. Records are read or overwritten as
 * raw bytes through DBFile and HBFile, and the effect is then observed by opening the same path
 * through an AdminSession. The two kinds of access take turns: a file user is closed, or a direct
 * file reference goes out of scope, before the other kind opens the path. Tests that check what
 * was written call SaveSolution before they close the file user.
 */
#include "AdminSession.h"
#include "TempDir.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/TNCatalogOrder.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNSolutionStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

using namespace Vireo;

namespace {

// Runs the repair on the file at the path and returns how many things it reported as mended. The
// checks are EXPECT and not ASSERT because a fatal assertion needs a function that returns void.
// The file reference ends with the call, so the caller can open the path again straight away.
size_t Repair(const std::filesystem::path& path)
{
    RefCountedObjPtr<DBFile> file;
    EXPECT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
    // Neither 0 nor 1, so a caller that expects one of these exact counts also fails when the open
    // or the repair never set it.
    size_t mended = 99;
    // A failed EXPECT does not leave the function, so the pointer has to be tested before it is
    // dereferenced.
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
    // The baseline: with 0 for the untouched copy, the count after the damage below can come from
    // that damage alone.
    EXPECT_EQ(Repair(path), 0u) << "a sound solution is left as it is";

    std::vector<unistring> layoutNames;
    size_t scripts = 0;
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        // Collects the expected names in catalog order. Key 2 is skipped because its record is the
        // one made unreadable below.
        for (uint32_t key : fu.GetLayoutCatalog().GetOrder().MemberKeys())
            if (key != 2)
                layoutNames.push_back(fu.GetLayoutCatalog().GetLayout(key)->GetName());
        scripts = fu.GetScriptCatalog().Count();
        // Without at least one script the later comparison of counts would hold even if the repair
        // had lost them all.
        ASSERT_GT(scripts, 0u);
        session.CloseFileUser(user);
    }
    {
        // Damages three separate records directly, below the level of the catalogs: the definition
        // of layout 2, the scripts' order and the custom menus.
        RefCountedObjPtr<DBFile> file;
        ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        HBFile& f = file->GetHBFile();
        // Two bytes that begin an XML tag but never end it, so the record exists and yet cannot be
        // parsed.
        ASSERT_FALSE(f.Put(KLayoutDefs + KItems + HBAbstractKey::Serial(2), { '<', 'x' }));
        ASSERT_FALSE(f.Put(KScriptDefs + KDescription, { 1, 2, 3 }));
        ASSERT_FALSE(f.Put(KMenuDefs + KDescription, { 9 }));
    }
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        EXPECT_EQ(session.OpenFileUser(user, { path }).Code(), 805) << "the damage stops an open";
    }

    // One for each overwritten record at the least. It is a lower bound, so the repair may count
    // more than one mend for a record.
    EXPECT_GE(Repair(path), 3u);
    // The second run shows that the repair has stored its result: had it only skipped the bad
    // records while reading, it would find them again here.
    EXPECT_EQ(Repair(path), 0u) << "what was written back reads as it is";

    tn::test::AdminSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { path }));
    auto& fu = dynamic_cast<TNFileUser&>(*user);
    std::vector<unistring> names;
    for (uint32_t key : fu.GetLayoutCatalog().GetOrder().MemberKeys())
        names.push_back(fu.GetLayoutCatalog().GetLayout(key)->GetName());
    EXPECT_EQ(names, layoutNames) << "the other layouts in their order";
    // Only the number is compared. The stored order was lost, so the scripts may now stand in
    // another sequence than before.
    EXPECT_EQ(fu.GetScriptCatalog().Count(), scripts) << "every script, now in key order";
    EXPECT_TRUE(fu.GetMenuCatalog().Menus().empty());
    // Layout 2 is gone, but other parts of the solution may still refer to key 2. If a new layout
    // were given that key, such a reference would silently lead to it.
    EXPECT_GT(fu.GetLayoutCatalog().GetNextKey(), 2u) << "the lost layout's key is not given again";
    session.CloseFileUser(user);
}

// A layout stored before the version mark holds the old object flag bits:
// it opens with the current ones and is stored again in the current form.
TEST(TNSolutionStoreTest, ALayoutStoredWithTheOldFlagBitsReadsRight)
{
    tn::test::TempDir dir;
    const std::filesystem::path path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    // The record of the layout with key 1, which is edited as text below and read again after the
    // save.
    const HBAbstractKey form = KLayoutDefs + KItems + HBAbstractKey::Serial(1);
    // The start of the object's tag up to the opening quote of its flags. The tests append a
    // decimal number and, where the whole value must match, the closing quote.
    const std::string lastName = "<object key=\"4\" kind=\"1\" flags=\"";
    const std::string nowAnchored = std::to_string(LayoutObject::kAnchorLeft | LayoutObject::kAnchorTop | LayoutObject::kAnchorRight);
    // Opens the file anew at each call, so it returns the bytes the file holds now and not an
    // earlier copy. The reference is released on return, which leaves the path free for the next
    // session.
    auto stored = [&] {
        RefCountedObjPtr<DBFile> file;
        EXPECT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(file->GetHBFile().Get(form, bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    std::string xml = stored();
    const std::string mark = "<layout version=\"2\" ";
    // Both texts must be present before the replacements below, because replace throws when it is
    // given the npos of a failed search.
    ASSERT_NE(xml.find(mark), std::string::npos) << xml;
    ASSERT_NE(xml.find(lastName + nowAnchored + "\""), std::string::npos) << "the primary file holds the current bits";
    // The mark ends with a space and so does its replacement, so the next attribute still follows
    // the tag name after one space.
    xml.replace(xml.find(mark), mark.size(), "<layout ");
    // Anchored left, top and right, and locked, in the old bits.
    xml.replace(xml.find(lastName + nowAnchored), lastName.size() + nowAnchored.size(), lastName + std::to_string(0x7 | 0x200));
    {
        RefCountedObjPtr<DBFile> file;
        ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        ASSERT_FALSE(file->GetHBFile().Put(form, std::vector<uint8_t>(xml.begin(), xml.end())));
    }
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        const LayoutObject* object = fu.GetLayoutCatalog().GetLayout(1)->GetObjectStore().FindObjectByName(u"lastName");
        ASSERT_NE(object, nullptr);
        // The whole value is compared, so an old bit carried over beside the translated ones would
        // fail as well.
        EXPECT_EQ(object->GetFlags(),
            uint32_t(LayoutObject::kAnchorLeft | LayoutObject::kAnchorTop | LayoutObject::kAnchorRight | LayoutObject::kLocked));
        // The object is not changed in between; the save alone has to write the layout in the
        // current form.
        ASSERT_FALSE(fu.SaveSolution());
        session.CloseFileUser(user);
    }
    xml = stored();
    EXPECT_NE(xml.find(mark), std::string::npos);
    // Mark and flags have to change together: 519 stored under the version mark would be taken for
    // current bits at the next open.
    EXPECT_NE(xml.find(lastName + std::to_string(std::stoul(nowAnchored) | LayoutObject::kLocked) + "\""), std::string::npos) << xml;
}

// A file keeps its window triggers with the solution (a trigger set again
// replaces the one of its event); a damaged record stops the open until a
// repair leaves it out.
TEST(TNSolutionStoreTest, WindowTriggersAreStoredWithTheSolution)
{
    tn::test::TempDir dir;
    const std::filesystem::path path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    // Between them the two triggers fill a script number, a parameter text, a file reference and
    // mode flags, so the comparisons after reopening cover each of these.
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
        // The copy already has one trigger, and it is for the same event as the first one set
        // below. That is what makes the replacing visible.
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
        // One stored trigger, replaced by the first call, plus one added by the second makes 2.
        // Had the first call appended, there would be 3.
        ASSERT_EQ(fu.GetWindowTriggers().GetTriggers().size(), 2u);
        EXPECT_EQ(fu.GetWindowTriggers().GetTriggers()[0], open);
        EXPECT_EQ(fu.GetWindowTriggers().GetTriggers()[1], close);
        session.CloseFileUser(user);
    }
    {
        RefCountedObjPtr<DBFile> file;
        ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        // Overwrites the record that holds the window triggers with five bytes that do not form a
        // readable one.
        ASSERT_FALSE(file->GetHBFile().Put(KLocalToFile + KScriptDefs, { 1, 9, 0, 0, 0 }));
    }
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        EXPECT_EQ(session.OpenFileUser(user, { path }).Code(), 805);
    }
    // Exactly one, as a single record was damaged and the rest of the solution was stored by a
    // normal save.
    EXPECT_EQ(Repair(path), 1u);
    tn::test::AdminSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { path }));
    // The repair drops the record as a whole, so neither of the two triggers set earlier survives.
    EXPECT_TRUE(dynamic_cast<TNFileUser&>(*user).GetWindowTriggers().IsEmpty());
    session.CloseFileUser(user);
}

// Menu titles and conditions are formulas evaluated on a record: a title
// that fails is the plain title, a condition that fails hides. A title
// field's text is a text constant or a formula.
TEST(TNSolutionStoreTest, MenuFormulasAreEvaluatedOnTheRecord)
{
    tn::test::TempDir dir;
    const std::filesystem::path path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    tn::test::AdminSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { path }));
    // The formulas below see the file, the table occurrence Patients and the record ID 7, which is
    // why Get ( RecordID ) gives 7.
    const MenuRecordContext record { user.get(), user->GetSchema().FindTableAlias(u"Patients"), 7 };

    struct TitleCase {
        const char16_t* calc;
        const char16_t* shown;
    };
    for (const TitleCase& c : { TitleCase { u"", u"Plain" }, TitleCase { u"\"Desk \" & Get ( RecordID )", u"Desk 7" },
             TitleCase { u"\"Two\" & \u00B6 & \"lines\"", u"Two lines" }, TitleCase { u"Nonsense (", u"Plain" } }) {
        TNCustomMenu menu;
        menu.title = u"Plain";
        menu.titleCalc = c.calc;
        EXPECT_EQ(menu.GetTitle(record), unistring(c.shown)) << unistring(c.calc).ToUTF8();
        CustomMenuItem item;
        // Needed for the formula to count at all; the item after this loop lacks the flag and
        // keeps its plain title.
        item.flags |= CustomMenuItem::kOwnTitle;
        item.title = u"Plain";
        item.nameCalc = c.calc;
        EXPECT_EQ(item.GetName(record), unistring(c.shown)) << unistring(c.calc).ToUTF8();
    }
    CustomMenuItem borrowed;
    borrowed.title = u"Plain";
    borrowed.nameCalc = u"\"Own\"";
    EXPECT_EQ(borrowed.GetName(record), unistring(u"Plain")) << "a formula counts only for an own title";

    struct InstallCase {
        const char16_t* calc;
        bool shown;
    };
    for (const InstallCase& c : { InstallCase { u"", true }, InstallCase { u"1 = 0", false },
             InstallCase { u"Get ( AccountName ) = \"Admin\"", true },
             InstallCase { u"Get ( AccountName ) \u2260 \"Front Desk\"", true }, InstallCase { u"bad (", false } }) {
        TNCustomMenu menu;
        menu.installCalc = c.calc;
        EXPECT_EQ(menu.GetInstallResult(record), c.shown) << unistring(c.calc).ToUTF8();
        // The default context has no file to evaluate on, so even a condition that held on the
        // record above is false here.
        EXPECT_EQ(menu.GetInstallResult({}), c.calc[0] == 0) << "without a file only an empty condition holds";
    }
    // Platform tests: this client is the first desktop platform.
    const std::pair<bool, bool> platforms[] = { { true, false }, { false, true }, { true, true }, { false, false } };
    for (auto [here, other] : platforms) {
        CustomMenuItem item;
        item.flags = (here ? CustomMenuItem::kMac : 0u) | (other ? CustomMenuItem::kWindows : 0u);
        item.SetInstallCalculation_Platforms();
        // The built formula is checked on its own first: a formula that fails also hides the item,
        // so a false result below would not prove that the platform was tested.
        EXPECT_EQ(CheckMenuFormula(item.installCalc, *user, 0).Code(), 0) << item.installCalc.ToUTF8();
        // The result follows the first flag alone. With only the second flag set, or with neither,
        // the item is hidden.
        EXPECT_EQ(item.GetInstallResult(record), here) << item.installCalc.ToUTF8();
    }

    struct TextCase {
        const char16_t* text;
        const char16_t* title;
        bool formula;
    };
    // A quoted constant loses its quotes, and text such as Desk & Co, which is no valid formula
    // here, is taken literally. A real formula goes to calc and leaves the title at its earlier
    // value, Old.
    for (const TextCase& c : { TextCase { u"\"Desk\"", u"Desk", false }, TextCase { u"Desk & Co", u"Desk & Co", false },
             TextCase { u"\"Hi \" & Get ( AccountName )", u"Old", true } }) {
        // Both start out filled, so that a constant has to clear the earlier formula and a formula
        // has to keep the earlier title.
        unistring title = u"Old", calc = u"stale";
        ReadMenuTitleText(c.text, user.get(), title, calc);
        EXPECT_EQ(title, unistring(c.title)) << unistring(c.text).ToUTF8();
        EXPECT_EQ(!calc.empty(), c.formula) << unistring(c.text).ToUTF8();
        // The way back to the text field: a formula is returned as it is, a constant in quotes.
        // Desk & Co thus comes back quoted and would be read as a constant again.
        EXPECT_EQ(MenuTitleText(title, calc), c.formula ? calc : DBCalcFormula::QuoteText(c.title));
    }
    EXPECT_EQ(CheckMenuFormula(u"Patients::LastName = \"Meyer\"", *user, 0).Code(), 0);
    EXPECT_NE(CheckMenuFormula(u"LastName = \"Meyer\"", *user, 0).Code(), 0) << "no table context: fields name theirs";
    session.CloseFileUser(user);
}

// Stored menus keep their formulas; a record of the earlier format (no
// formulas) still reads.
TEST(TNSolutionStoreTest, MenuFormulasAreStoredAndOlderMenuRecordsRead)
{
    // No file is needed here: the catalogs are encoded to bytes and decoded into a second pair.
    TNCustomMenuCatalog menus;
    TNCustomMenuSetCatalog sets;
    TNCustomMenu menu;
    menu.name = menu.title = u"Desk";
    menu.titleCalc = u"\"Desk \" & Get ( AccountName )";
    menu.installCalc = u"Get ( AccountName ) \u2260 \"Guest\"";
    CustomMenuItem item;
    item.flags |= CustomMenuItem::kOwnTitle;
    item.title = u"Item";
    item.nameCalc = u"\"Item \" & 2";
    item.installCalc = u"1";
    // An item's own step comes back with its settings.
    CustomMenuItem stepping = item;
    stepping.flags |= CustomMenuItem::kOwnAction;
    stepping.step = TNScriptStep(76, false);
    stepping.step.optionBits = TNScriptStep::kWithoutDialog;
    // Fills one setting of each sort the step can hold here: field, calculation, text and number.
    // The -1 shows that the sign of a number survives the encoding.
    stepping.step.SetFieldSpec(TNScriptStep::kField, { u"Patients", u"Notes", 2 })
        .SetCalculation(TNScriptStep::kValue, { u"\"Seen \" & Get ( CurrentDate )", u"Visits", 1 })
        .SetTextData(TNScriptStep::kPathList, u"file:Old.tnp12")
        .SetNumericData(TNScriptStep::kLink, -1);
    menu.items = { item, stepping };
    ASSERT_FALSE(menus.AddMenu(menu));
    TNCustomMenuCatalog menusAgain;
    TNCustomMenuSetCatalog setsAgain;
    const std::vector<uint8_t> encoded = TNSolutionStore::EncodeMenus(menus, sets);
    ASSERT_TRUE(TNSolutionStore::DecodeMenus(encoded, menusAgain, setsAgain));
    EXPECT_EQ(menusAgain, menus);
    ASSERT_EQ(menusAgain.Menus().begin()->second.items.size(), 2u);
    EXPECT_TRUE(menusAgain.Menus().begin()->second.items[1].step == stepping.step);
    // Decoding must report failure when the bytes end too early, and must not return a step that
    // is only half filled.
    const std::vector<uint8_t> cut(encoded.begin(), encoded.end() - 12);
    EXPECT_FALSE(TNSolutionStore::DecodeMenus(cut, menusAgain, setsAgain)) << "a record cut inside a step";

    // The records of the second and third forms read as before: no step.
    for (const uint32_t format : { 0x4D4E5533u, 0x4D4E5534u }) {
        SCOPED_TRACE(format);
        // The two earlier forms differ in this test only by the formulas, which the later one
        // places after a menu's comment and at the end of an item.
        const bool formulas = format == 0x4D4E5534u;
        std::vector<uint8_t> old;
        // Writes the least significant byte first, so 7 becomes the bytes 7, 0, 0, 0.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                old.push_back(uint8_t(v >> (8 * i)));
        };
        // A text is its length in bytes followed by the bytes, with no terminator: Old is 3, 0, 0,
        // 0 and then three letters.
        auto text = [&](const std::string& t) {
            u32(uint32_t(t.size()));
            old.insert(old.end(), t.begin(), t.end());
        };
        // The record is written by hand because EncodeMenus writes the current form. Values are
        // found by position alone, so the order of these calls is the format and must not be
        // changed.
        u32(format);
        u32(1);
        u32(1), text("Old"), text("Old"), text("a comment");
        if (formulas)
            text("\"Old\""), text("1");
        u32(0), u32(TNCustomMenu::kMac | TNCustomMenu::kAllModes);
        u32(1);
        // The 7 is the script key that is checked after decoding.
        u32(CustomMenuItem::kMac | CustomMenuItem::kOwnTitle | CustomMenuItem::kOwnAction), text("Item"), u32(0), u32(7),
            u32(0);
        old.push_back(0), old.push_back(0), old.push_back(0);
        if (formulas)
            text("\"Item\""), text("");
        u32(0);
        u32(KStandardMenuSet);
        TNCustomMenuCatalog oldMenus;
        ASSERT_TRUE(TNSolutionStore::DecodeMenus(old, oldMenus, setsAgain));
        const TNCustomMenu* read = oldMenus.GetMenu(1);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->comment, unistring(u"a comment"));
        EXPECT_EQ(read->titleCalc, formulas ? unistring(u"\"Old\"") : unistring());
        ASSERT_EQ(read->items.size(), 1u);
        EXPECT_EQ(read->items[0].title, unistring(u"Item"));
        EXPECT_EQ(read->items[0].scriptKey, 7u);
        // The item carries the flag for an own action, but these forms store no step, so the step
        // must keep its initial id of 0.
        EXPECT_EQ(read->items[0].step.id, 0);
        EXPECT_TRUE(read->items[0].installCalc.empty());
    }
}

// A folder's closed state shares the flags byte of its order entry with
// the left-out-of-menu bit: the bits written before (0 and 1) read as
// they did, a closed folder adds 4, members never read closed (any bit
// hides them, as before), and what is read is written back.
TEST(TNSolutionStoreTest, AFolderKeepsItsClosedStateInItsOrderEntry)
{
    tn::test::TempDir dir;
    const std::filesystem::path path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    const HBAbstractKey orderKey = KLayoutDefs + KDescription;
    // The offsets of the flags bytes of the stored order's entries.
    const auto flagOffsets = [](const std::vector<uint8_t>& b) {
        const auto u32 = [&b](size_t at) {
            return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
        };
        std::vector<size_t> out;
        // The count of entries is at byte 4 and the first entry at byte 8. An entry is 5 bytes, a
        // text length of 4 bytes, the text and the flags byte. With a text of one byte, the first
        // entry has its flags at 8 + 5 + 4 + 1 = 18 and the next entry starts at 19.
        size_t at = 8;
        // An entry with an empty text takes 10 bytes, so at + 9 is the last byte of the shortest
        // possible entry.
        for (uint32_t n = u32(4); n > 0 && at + 9 < b.size(); --n) {
            at += 1 + 4;
            at += 4 + u32(at);
            out.push_back(at++);
        }
        return out;
    };
    uint32_t member = 0;
    {
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        TNCatalogOrder& order = fu.GetLayoutCatalog().GetOrder();
        std::vector<TNCatalogOrder::Entry> entries = order.Entries();
        ASSERT_FALSE(entries.empty());
        member = entries[0].key;
        // The first insertion puts the folder before the first member, the second puts its end
        // right behind that member. The order then starts with folder, member, end of folder,
        // which is what the indexes 0 and 1 below rely on.
        entries.insert(entries.begin(), { TNCatalogOrder::kFolder, 0, u"F", false, false });
        entries.insert(entries.begin() + 2, { TNCatalogOrder::kEndFolder, 0, {}, false, false });
        order.SetEntries(entries);
        ASSERT_FALSE(fu.SaveSolution());
        session.CloseFileUser(user);
    }
    const struct {
        uint8_t folderByte, memberByte;
        bool folderHidden, collapsed, memberHidden;
    } cases[] = {
        { 0, 0, false, false, false },
        { 1, 1, true, false, true },
        { 4, 0, false, true, false },
        { 5, 0, true, true, false },
        { 0, 4, false, false, true },
    };
    // The cases share one file, but each overwrites both flags bytes before it opens the file, so
    // nothing carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.folderByte) + "/" + std::to_string(c.memberByte));
        std::vector<uint8_t> bytes;
        {
            RefCountedObjPtr<DBFile> file;
            ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
            ASSERT_FALSE(file->GetHBFile().Get(orderKey, bytes));
            const std::vector<size_t> flags = flagOffsets(bytes);
            // Folder, member and end of folder are the least that must be there, or the walk did
            // not match the stored form.
            ASSERT_GE(flags.size(), 3u);
            bytes[flags[0]] = c.folderByte;
            bytes[flags[1]] = c.memberByte;
            ASSERT_FALSE(file->GetHBFile().Put(orderKey, bytes));
        }
        tn::test::AdminSession session;
        DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { path }));
        auto& fu = dynamic_cast<TNFileUser&>(*user);
        const std::vector<TNCatalogOrder::Entry>& entries = fu.GetLayoutCatalog().GetOrder().Entries();
        ASSERT_EQ(entries[0].kind, TNCatalogOrder::kFolder);
        EXPECT_EQ(entries[0].hidden, c.folderHidden);
        EXPECT_EQ(entries[0].collapsed, c.collapsed);
        EXPECT_EQ(entries[1].key, member);
        EXPECT_EQ(entries[1].hidden, c.memberHidden);
        EXPECT_FALSE(entries[1].collapsed);
        // Saved without any change, so the bytes read next show how the values just read are
        // encoded again.
        ASSERT_FALSE(fu.SaveSolution());
        session.CloseFileUser(user);
        RefCountedObjPtr<DBFile> file;
        ASSERT_FALSE(DBFile::Open(path, HBFile::kReadWrite, file));
        ASSERT_FALSE(file->GetHBFile().Get(orderKey, bytes));
        const std::vector<size_t> flags = flagOffsets(bytes);
        // The bytes are rebuilt from the meaning: a folder byte of 5 is hidden and closed and
        // comes back as 1 | 4 = 5, while a member byte of 4 was read as hidden and comes back as
        // 1.
        EXPECT_EQ(bytes[flags[0]], uint8_t((c.folderHidden ? 1 : 0) | (c.collapsed ? 4 : 0)));
        EXPECT_EQ(bytes[flags[1]], uint8_t(c.memberHidden ? 1 : 0));
    }
}
