/*
 * Tests the script pickers and the catalogue tree under them, from the custom order of the scripts
 * up to the dialogs. The fixture gives the file three scripts and a nested order; a test then
 * builds trees on that catalogue, or runs a dialog whose modal run is answered by an action queued
 * in NSModalAnswers. An answer has to be queued before the call that opens its window, and the
 * action clicks and types before the run ends. Keys, rows and the stored order are compared
 * afterwards. Row numbers hold until the tree is rebuilt.
 */
#include "ScriptRuntimeFixture.h"

#include <array>

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "DialogControls.h"
#include "ODBCTestSource.h"
#include "SqliteCli.h"
#include "app/TNAppFileUser.h"
#include "calc/CalcDialogControllerMac.h"
#include "calc/CalcTextView.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/LMU_ButtonActionCommand.h"
#include "layoutmode/LMU_InsertNewObjectCommand.h"
#include "schema/CManageDataSourcesDlog.h"
#include "schema/EditDataSource_ODBC_subview.h"
#include "schema/EditDataSource_TN_subview.h"
#include "schema/ScriptCatalogTree.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "schema/NodeAdp.h"
#include "schema/TNTreeAdp.h"
#include "schema/TNEditDataSourceDialogMac.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/NativeScriptStepParameter.h"
#include "cocoa/ModalDialogUIWrapperMac.h"
#include "cocoa/TNOutlineView.h"
#include "dialogs/CTNAlert.h"
#include "scripts/CEditGroupDlog.h"
#include "scripts/ScriptPickerManager.h"
#include "scripts/ScriptPickerModel.h"
#include "scripts/ScriptPickerMultipleModel.h"
#include "scripts/TNScriptPickerMultipleControllerMac.h"
#include "scripts/ScriptView.h"
#include "scripts/TNScriptPickerExtendedControllerMac.h"
#include "Stratum/DBRequestCursor.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNScriptCatalog.h"
#include "framework/XRegistry.h"
#include "StoredCatalogOrder.h"
#include "Stratum/DBAuthFileCatalog.h"
#include "Stratum/HBAbstractKey.h"
#include "schema/LayoutCatalogTree.h"
#include "Trellis/TNLayoutCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Vireo::TNCatalogOrder;
using Vireo::TNScriptStep;
using Picker = TNScriptPickerExtendedControllerMac;
constexpr NSInteger kList = TNCatalogTreeController::kOutlineTag;

// Both trailing flags start as false, so a member made here is included in the menu. A test that
// needs it left out sets the flag on the entry afterwards.
TNCatalogOrder::Entry E(TNCatalogOrder::EntryKind kind, uint32_t key = 0, const char16_t* name = u"")
{
    return { kind, key, Vireo::unistring(name), false, false };
}

// Two spaces a level and brackets round a folder, so Beta inside Inner inside Reports reads "
// Beta". A separator is written as "-" because its node's name is a long run of dashes.
std::string Row(const CatalogTree::Node& node)
{
    return std::string(size_t(node.depth) * 2, ' ') + (node.type == CatalogTree::kFolder ? "[" : "")
        + (node.type == CatalogTree::kSeparator ? "-" : node.name.ToUTF8())
        + (node.type == CatalogTree::kFolder ? "]" : "");
}

// In the tree the fixture's order gives Reports 0, Alpha 1, Inner 2, Beta 3, the separator 4 and
// Gamma 5. The end entries take no row, so an index into the order's entries and a row of the tree
// differ after the first end. Many tests below use these row numbers as they are.
class ScriptPickerTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        Vireo::TNScriptCatalog& scripts = m_fu->GetScriptCatalog();
        for (const char* name : { "Alpha", "Beta", "Gamma" }) {
            auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
            script->SetName(Vireo::unistring::FromASCII(name));
            ASSERT_FALSE(scripts.AddScript(script));
            // The keys stand in the order Alpha, Beta, Gamma, read once each script is in the
            // catalogue. The tests name a script by its index here.
            m_keys.push_back(script->GetKey());
        }
        // Reports holds Alpha and the folder Inner with Beta; then a
        // separator and Gamma.
        scripts.GetOrder().SetEntries({ E(TNCatalogOrder::kFolder, 0, u"Reports"), E(TNCatalogOrder::kMember, m_keys[0]),
            E(TNCatalogOrder::kFolder, 0, u"Inner"), E(TNCatalogOrder::kMember, m_keys[1]),
            E(TNCatalogOrder::kEndFolder), E(TNCatalogOrder::kEndFolder), E(TNCatalogOrder::kSeparator),
            E(TNCatalogOrder::kMember, m_keys[2]) });
    }
    // The cast is by reference, so a file user of another type throws here and does not pass on a
    // null.
    TNAppFileUser& File() { return dynamic_cast<TNAppFileUser&>(*m_fu); }
    static Picker& Controller(NSWindow& w) { return *NSDynamicCast<Picker>(w.windowController()); }
    static NSTextField& Parameter(NSWindow& w)
    {
        return *NSDynamicCast<NSTextField>(tn::test::DialogControl(w, Picker::kCalcFieldTag));
    }
    // Selecting the whole text first makes the insertion replace it; an empty text therefore
    // clears the field.
    static void Type(NSTextField& field, const char* text)
    {
        field.selectText();
        field.insertText(Vireo::unistring::FromUTF8(text).str());
    }
    // The title of the button Return presses.
    static std::string DefaultButton(NSWindow& w)
    {
        // Tag 1 is OK and tag 2 Cancel. Return belongs to the one that has it as key equivalent,
        // and "(none)" stands for neither.
        for (NSInteger tag : { 1, 2 })
            if (auto* b = NSDynamicCast<NSButton>(tn::test::DialogControl(w, tag)); b && b->keyEquivalent() == "\r")
                return b->title();
        return "(none)";
    }
    // Runs the extended picker; the action works the window, the run ends
    // with the response.
    // Answers for windows the action opens follow.
    bool Pick(Vireo::TNScript::Key& key, Vireo::unistring& parameter, NSInteger response,
        std::function<void(NSWindow&)> action, std::vector<NSModalAnswer> nested = {})
    {
        // The picker's own answer goes first and the nested ones after it, in the order their
        // windows open, because each modal run takes the next answer in the queue.
        NSModalAnswers::push({ response, 0, [action](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w);
                              } });
        for (NSModalAnswer& answer : nested)
            NSModalAnswers::push(std::move(answer));
        uint64_t dataSource = 0;
        // The last argument is false, so the picker runs without its manage buttons.
        const bool confirmed = ScriptPickerManager::PickScriptExtended(File(), key, dataSource, parameter, false);
        EXPECT_EQ(dataSource, 0u);
        // An answer left in the queue would mean that a window the test expected did not open, and
        // it would be taken by the next dialog.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        return confirmed;
    }
    std::vector<Vireo::TNScript::Key> m_keys;
};

// The tree reads the custom order: folders hold what follows them up to
// their end, an end without a folder and a member the catalogue does not
// hold are left out, and only members are selected.
TEST_F(ScriptPickerTest, TheTreeShowsTheFoldersOfTheCustomOrder)
{
    Vireo::TNScriptCatalog& scripts = m_fu->GetScriptCatalog();
    std::vector<TNCatalogOrder::Entry> entries = scripts.GetOrder().Entries();
    // Put before the first folder, this end closes nothing and must not shift the rows after it.
    // The member 9999 below has no script and must give no row.
    entries.insert(entries.begin(), E(TNCatalogOrder::kEndFolder));
    entries.push_back(E(TNCatalogOrder::kMember, 9999));
    // A folder left open at the end holds the rest.
    entries.push_back(E(TNCatalogOrder::kFolder, 0, u"Open"));
    entries.push_back(E(TNCatalogOrder::kSeparator));
    scripts.GetOrder().SetEntries(entries);

    ScriptCatalogTree tree(&scripts);
    tree.RebuildTree();
    std::vector<std::string> rows;
    for (const CatalogTree::Node& node : tree.GetNodes())
        rows.push_back(Row(node));
    EXPECT_EQ(rows, (std::vector<std::string> { "[Reports]", "  Alpha", "  [Inner]", "    Beta", "-", "Gamma",
                        "[Open]", "  -" }));
    // Beta's parents are given as rows from the outermost inwards: 0 is Reports and 2 is Inner.
    EXPECT_EQ(tree.GetNodes()[3].parents, (std::vector<size_t> { 0, 2 }));
    EXPECT_EQ(tree.GetRow(m_keys[1]), 3);
    // A key without a row gives -1, which callers have to check before they use the result as an
    // index.
    EXPECT_EQ(tree.GetRow(9999), -1);
    // The rows are Reports, Alpha, the separator and Gamma; the folder and the separator fall out,
    // which leaves two keys.
    tree.SetSelectedRows({ 0, 1, 4, 5 });
    EXPECT_EQ(tree.GetSelectedKeys(), (std::vector<uint32_t> { m_keys[0], m_keys[2] }));
    // The unknown key is dropped and the key given twice is selected once.
    tree.SetSelectedKeys({ 9999, m_keys[1], m_keys[1] });
    EXPECT_EQ(tree.GetSelectedKeys(), (std::vector<uint32_t> { m_keys[1] }));
}

// Parents, children and the folder list as the custom order gives them.
TEST_F(ScriptPickerTest, TheOrderGivesEachNodeItsParentAndChildren)
{
    Vireo::TNScriptCatalog& scripts = m_fu->GetScriptCatalog();
    auto delta = Vireo::MakeRefCounted<Vireo::TNScript>();
    delta->SetName(u"Delta");
    ASSERT_FALSE(scripts.AddScript(delta));
    // Delta is added so that a case can have something after a folder's end. The orders below
    // replace the fixture's order, and a script a case does not mention is simply not in its
    // lists.
    const uint32_t a = m_keys[0], b = m_keys[1], c = m_keys[2], d = delta->GetKey();
    using O = TNCatalogOrder;
    const struct {
        const char* what;
        std::vector<O::Entry> order;
        std::vector<std::string> root;
        // Each folder of the folder list with its children.
        std::vector<std::string> groups;
    } cases[] = {
        { "folder with its end", { E(O::kMember, a), E(O::kFolder, 0, u"F"), E(O::kMember, b), E(O::kMember, c),
                                     E(O::kEndFolder), E(O::kMember, d) },
            { "Alpha", "[F]", "Delta" }, { "F: Beta Gamma" } },
        { "folder without its end", { E(O::kFolder, 0, u"F"), E(O::kMember, b), E(O::kMember, c) }, { "[F]" },
            { "F: Beta Gamma" } },
        { "stray end at top level", { E(O::kEndFolder), E(O::kMember, a) }, { "Alpha" }, {} },
        { "separator and a folder named -", { E(O::kSeparator), E(O::kFolder, 0, u"-"), E(O::kMember, a),
                                                E(O::kEndFolder) },
            { "-", "[-]" }, { "-: Alpha" } },
        { "nested folders", { E(O::kFolder, 0, u"A"), E(O::kFolder, 0, u"B"), E(O::kMember, d), E(O::kEndFolder),
                                E(O::kEndFolder), E(O::kFolder, 0, u"C"), E(O::kEndFolder) },
            { "[A]", "[C]" }, { "A: [B]", "B: Delta", "C:" } },
    };
    // The brackets are what tells a folder named "-", shown as "[-]", from a separator, shown as
    // "-".
    const auto label = [](const CatalogTree& tree, size_t row) {
        const CatalogTree::Node& node = tree.GetNodes()[row];
        if (node.type == CatalogTree::kSeparator)
            return std::string("-");
        return node.type == CatalogTree::kFolder ? "[" + node.name.ToUTF8() + "]" : node.name.ToUTF8();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scripts.GetOrder().SetEntries(c.order);
        ScriptCatalogTree tree(&scripts);
        tree.RebuildTree();
        EXPECT_EQ(tree.GetRootName(), Vireo::unistring(u"Root"));
        std::vector<std::string> root, groups;
        // -1 stands for the root, and the children are the direct ones: with A holding B, the root
        // lists A and C while B appears under A alone. Each child is also asked for its parent, so
        // both directions have to agree.
        for (size_t row : tree.GetChildren(-1)) {
            root.push_back(label(tree, row));
            EXPECT_EQ(tree.GetNodes()[row].parent, -1);
        }
        // Folders come in tree order with the nested ones among them, here A, B, C. A folder
        // without children still gives its line, as "C:" shows.
        for (size_t folder : tree.GetGroups()) {
            std::string line = tree.GetNodes()[folder].name.ToUTF8() + ":";
            for (size_t child : tree.GetChildren(int(folder))) {
                line += " " + label(tree, child);
                EXPECT_EQ(tree.GetNodes()[child].parent, int(folder));
            }
            groups.push_back(line);
        }
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(groups, c.groups);
    }
    // The separator reads as twelve em dashes; the folder named "-" stays a folder.
    ScriptCatalogTree tree(&scripts);
    // The cases are used again by index: 3 holds the separator and the folder named "-", 4 the
    // nested folders. A case added before them would move these numbers.
    scripts.GetOrder().SetEntries(cases[3].order);
    tree.RebuildTree();
    EXPECT_EQ(tree.GetNodes()[0].name, CatalogTree::SeparatorText());
    EXPECT_EQ(tree.GetNodes()[0].type, CatalogTree::kSeparator);
    EXPECT_EQ(tree.GetNodes()[1].type, CatalogTree::kFolder);
    scripts.GetOrder().SetEntries(cases[4].order);
    tree.RebuildTree();
    // A path starts with a slash and names the folders from the outside in. GetRow is signed and
    // gives -1 for a missing key, so the cast relies on Delta being in this order.
    EXPECT_EQ(tree.GetPath(size_t(tree.GetRow(d))), Vireo::unistring(u"/A/B/Delta"));
}

// Over Reports [Alpha, Inner [Beta]], -, Gamma: a selection cleaned of
// what given folders hold, the member keys it stands for, and the root
// a filter lists.
TEST_F(ScriptPickerTest, ASelectionIsCleanedAndGivesItsMembersKeys)
{
    ScriptCatalogTree tree(&m_fu->GetScriptCatalog());
    tree.RebuildTree();
    const size_t reports = 0, alpha = 1, inner = 2, beta = 3, separator = 4, gamma = 5;
    // The names for the rows fit the fixture's order alone; this stops the test if that order has
    // changed.
    ASSERT_EQ(tree.GetRow(m_keys[1]), int(beta));
    const uint32_t kA = m_keys[0], kB = m_keys[1], kG = m_keys[2];
    // Without subfolders a folder takes out what it holds only if it was given before it: inner,
    // beta becomes inner, while beta, inner stays as it is. With subfolders the order does not
    // matter. Row 99 is outside the tree and drops out of both.
    const struct {
        std::vector<size_t> rows;
        std::vector<size_t> clean, cleanWithSubfolders;
        std::vector<uint32_t> keys;
    } cases[] = {
        { { beta, inner }, { beta, inner }, { inner }, { kB } },
        { { inner, beta }, { inner }, { inner }, { kB } },
        { { inner, reports }, { inner, reports }, { reports }, { kA, kB } },
        { { reports, inner }, { reports }, { reports }, { kA, kB } },
        { { gamma, alpha }, { gamma, alpha }, { gamma, alpha }, { kA, kG } },
        { { separator, reports, gamma }, { separator, reports, gamma }, { separator, reports, gamma }, { kA, kB, kG } },
        { { separator, 99 }, { separator }, { separator }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rows));
        EXPECT_EQ(tree.CleanSelection(c.rows, false), c.clean);
        EXPECT_EQ(tree.CleanSelection(c.rows, true), c.cleanWithSubfolders);
        // The keys follow the tree and not the selection: gamma, alpha gives Alpha's key first. A
        // folder stands for the scripts inside it, each listed once even when it was selected too,
        // and a separator gives none.
        EXPECT_EQ(tree.GetKeys(c.rows), c.keys);
    }
    EXPECT_EQ(tree.GetGroups(), (std::vector<size_t> { reports, inner }));
    EXPECT_EQ(tree.GetChildren(-1), (std::vector<size_t> { reports, separator, gamma }));

    // While filtered the root is the filter's: the matches, or the folders
    // that hold them.
    tree.SetSearchFilter(u"ETA");
    EXPECT_EQ(tree.GetRootName(), Vireo::unistring(u"FilteredRoot"));
    // The text matches "Beta" whatever its case. Alone the match is a child of the root; once
    // parents are included, the top folder that leads to it takes its place.
    EXPECT_EQ(tree.GetRootChildren(), (std::vector<size_t> { beta }));
    tree.SetShouldIncludeParent(true);
    EXPECT_EQ(tree.GetRootChildren(), (std::vector<size_t> { reports }));
    tree.SetSearchFilter(u"");
    tree.SetGroupFilter(int(inner));
    // A folder filter makes the folder itself the root's single child, not what the folder holds.
    EXPECT_EQ(tree.GetRootChildren(), (std::vector<size_t> { inner }));
    tree.SetGroupFilter(-1);
    EXPECT_EQ(tree.GetRootName(), Vireo::unistring(u"Root"));

    // A member left out of the menu says so.
    std::vector<TNCatalogOrder::Entry> entries = m_fu->GetScriptCatalog().GetOrder().Entries();
    // The last entry is Gamma, which is row 5 of the tree. The change is made on a copy of the
    // entries, so it counts only after SetEntries and a rebuild.
    entries.back().hidden = true;
    m_fu->GetScriptCatalog().GetOrder().SetEntries(entries);
    tree.RebuildTree();
    EXPECT_FALSE(tree.IsIncludedInMenu(gamma));
    EXPECT_TRUE(tree.IsIncludedInMenu(alpha));
    // A row outside the tree is not in the menu either; it gives false and does not fail.
    EXPECT_FALSE(tree.IsIncludedInMenu(99));
}

// The outline's items: one object a node until the tree is read again,
// then let go (answering as items without node) and the root announced;
// once the observation ended a rebuild reaches no item.
TEST_F(ScriptPickerTest, TheTreeAdapterKeepsOneItemANodeUntilARebuild)
{
    Vireo::TNScriptCatalog& scripts = m_fu->GetScriptCatalog();
    std::vector<TNCatalogOrder::Entry> entries = scripts.GetOrder().Entries();
    // A folder without children is added so that it can be told from a leaf: it has 0 children
    // where a leaf gives -1.
    entries.push_back(E(TNCatalogOrder::kFolder, 0, u"Empty"));
    entries.push_back(E(TNCatalogOrder::kEndFolder));
    scripts.GetOrder().SetEntries(entries);
    ScriptCatalogTree tree(&scripts);
    tree.RebuildTree();
    auto adapter = NSMake<TNTreeAdp>(&tree);
    int announced = 0;
    // The tree was built before the adapter existed, so the count starts at 0 and the rebuild
    // further down is the first to be announced.
    adapter->setRootDidChange([&announced]() { ++announced; });

    NSRef<NodeAdp> root = adapter->root();
    ASSERT_TRUE(root->isGroup());
    EXPECT_FALSE(root->parent());
    EXPECT_EQ(root->numberOfChildren(), 4) << "Reports, -, Gamma, Empty";
    NSRef<NodeAdp> reports = root->childAtIndex(0);
    EXPECT_EQ(reports.get(), adapter->root()->childAtIndex(0).get()) << "the same item each time";
    NSRef<NodeAdp> inner = reports->childAtIndex(1);
    NSRef<NodeAdp> beta = inner->childAtIndex(0);
    // The root has children 0 to 3; one past the end gives an empty reference.
    EXPECT_FALSE(root->childAtIndex(4));
    // Some items here are kept as plain pointers to what childAtIndex returned. They stay good
    // through the loop because the adapter holds its items until the tree is rebuilt.
    const struct {
        NodeAdp* item;
        std::string title, path;
        bool group, separator;
        int children;
    } cases[] = {
        { reports.get(), "Reports", "/Reports", true, false, 2 },
        { beta.get(), "Beta", "/Reports/Inner/Beta", false, false, -1 },
        { root->childAtIndex(1).get(), CatalogTree::SeparatorText().ToUTF8(), "/" + CatalogTree::SeparatorText().ToUTF8(),
            false, true, -1 },
        { root->childAtIndex(3).get(), "Empty", "/Empty", true, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.item->title(), c.title);
        EXPECT_EQ(c.item->path(), c.path);
        EXPECT_EQ(c.item->isGroup(), c.group);
        EXPECT_EQ(c.item->isSeparator(), c.separator);
        EXPECT_EQ(c.item->numberOfChildren(), c.children);
    }
    // Going up gives the very objects that going down gave, so an outline can compare its items by
    // address.
    EXPECT_EQ(beta->parent().get(), inner.get());
    EXPECT_EQ(reports->parent().get(), adapter->root().get());
    EXPECT_EQ(adapter->groupNames(), (std::vector<std::string> { "Reports", "Inner", "Empty" }));
    EXPECT_EQ(adapter->groupNodes()[1].get(), inner.get());

    // The folder pop-up's places: -1 and the count lift the filter.
    EXPECT_EQ(adapter->groupFilterIndex(), -1);
    for (const auto& [index, shown] : std::vector<std::pair<int, int>> { { 1, 1 }, { 3, -1 }, { 0, 0 }, { -1, -1 } }) {
        SCOPED_TRACE(index);
        adapter->setGroupFilterIndex(index);
        EXPECT_EQ(adapter->groupFilterIndex(), shown);
    }
    adapter->setSelectedNodes({ beta, inner });
    EXPECT_EQ(tree.GetSelectedKeys(), (std::vector<uint32_t> { m_keys[1] })) << "members only";
    // Inner was among the nodes set, but a folder is no member and is gone when the selection is
    // read back.
    ASSERT_EQ(adapter->selectedNodes().size(), 1u);
    EXPECT_EQ(adapter->selectedNodes()[0].get(), beta.get());

    // The references taken above keep the old items alive after the adapter has let them go, so
    // they can still be asked: they answer as empty leaves without a parent.
    tree.RebuildTree();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(adapter->cachedCount(), 0u);
    for (NodeAdp* old : { reports.get(), beta.get() }) {
        EXPECT_EQ(old->title(), "");
        EXPECT_FALSE(old->isGroup());
        EXPECT_EQ(old->numberOfChildren(), -1);
        EXPECT_FALSE(old->parent());
    }
    // The old item is still held here, so the new one cannot have its address by chance and the
    // comparison means something.
    EXPECT_NE(adapter->root()->childAtIndex(0).get(), reports.get());
    EXPECT_EQ(adapter->root()->childAtIndex(0)->title(), "Reports");

    // Without its observer the adapter hears nothing of the next rebuild: the count stays at 1 and
    // its root answers as an item without a node.
    adapter->destroyNotificationObserver();
    tree.RebuildTree();
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(adapter->root()->hasNode());
    EXPECT_EQ(adapter->root()->numberOfChildren(), -1);
}

// The picker opens on the caller's script (or on nothing, Cancel then the
// default button); OK takes a script only, a folder or separator keeps the
// window open; Cancel leaves the caller's key.
TEST_F(ScriptPickerTest, ThePickerTakesOnlyAScript)
{
    struct Case {
        const char* what;
        int start; // index into m_keys, -1 for none
        const char* click;
        NSInteger button;
        int chosen;
        const char* selectedAtStart;
        const char* defaultAtStart;
        const char* defaultAfterClick;
    };
    // Traced for the separator: the picker opens on Alpha with OK as default, the click turns the
    // default to Cancel, OK then does nothing, and the caller still has Alpha. With nothing chosen
    // yet, a click on Beta moves the default from Cancel to OK.
    const Case cases[] = {
        { "nothing chosen yet", -1, "Beta", 1, 1, "(none)", "Cancel", "OK" },
        { "a folder is not a script", -1, "Inner", 1, -1, "(none)", "Cancel", "Cancel" },
        { "a separator is not a script", 0, "-", 1, 0, "Alpha", "OK", "Cancel" },
        { "the script the caller had", 2, nullptr, 1, 2, "Gamma", "OK", "OK" },
        { "cancel", 2, "Alpha", 2, 2, "Gamma", "OK", "OK" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vireo::TNScript::Key start = c.start >= 0 ? m_keys[size_t(c.start)] : 0;
        const Vireo::TNScript::Key expected = c.chosen >= 0 ? m_keys[size_t(c.chosen)] : 0;
        Vireo::TNScript::Key key = start;
        Vireo::unistring parameter;
        std::string selected, atStart, afterClick;
        std::vector<std::string> rows;
        // The queued response is 1 where the key should change and 2 in the other cases. An OK
        // that is refused leaves the window open, so it is this response that ends the run.
        const bool confirmed = Pick(key, parameter, expected != start ? 1 : 2, [&](NSWindow& w) {
            rows = tn::test::DialogListRows(w, kList);
            const NSInteger row = Controller(w).currentRow();
            selected = row >= 0 ? rows[size_t(row)] : "(none)";
            atStart = DefaultButton(w);
            if (c.click) {
                // The list shows a separator as its run of dashes, so the "-" of the case is
                // exchanged for the text that row 4 really has.
                const std::string name = std::string(c.click) == "-" ? rows[4] : c.click;
                tn::test::DialogPickRow(w, kList, name);
            }
            afterClick = DefaultButton(w);
            CocoaPerformClick(tn::test::DialogControl(w, c.button));
        });
        // Row 4 is the separator, whose text is not the matter here, so it is compared with
        // itself. The test of the size keeps the index in range, and a shorter list fails by its
        // length.
        EXPECT_EQ(rows, (std::vector<std::string> { "Reports", "Alpha", "Inner", "Beta", rows.size() > 4 ? rows[4] : "",
                            "Gamma" }));
        EXPECT_EQ(selected, c.selectedAtStart);
        EXPECT_EQ(atStart, c.defaultAtStart);
        EXPECT_EQ(afterClick, c.defaultAfterClick);
        // Choosing the script the caller already had counts as no choice here: the key is the same
        // and the result is false.
        EXPECT_EQ(confirmed, expected != start);
        EXPECT_EQ(key, expected);
    }
}

// The parameter is checked after typing when a click would move the
// selection and on OK: a formula that does not read keeps the window open
// with the focus and its faulty part in the field; a good one is taken in
// the engine's form. An empty parameter is no parameter.
TEST_F(ScriptPickerTest, TheParameterIsCheckedBeforeTheChoiceIsTaken)
{
    struct Case {
        const char* what;
        const char* typed;
        bool clickRowFirst;
        const char* stored; // null: refused
    };
    // Two cases type first and then click the list, which checks the field because the selection
    // is about to move; the other two pick Gamma first and have the field checked by OK.
    const Case cases[] = {
        { "a formula that does not read, on OK", "Nope + 1", false, nullptr },
        { "a formula that does not read, clicking the list", "1 + Nada", true, nullptr },
        { "a good formula", "\"Run \" & 2", false, "\"Run \" & 2" },
        { "no parameter", "", true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::TNScript::Key key = m_keys[0];
        Vireo::unistring parameter = u"\"old\"";
        bool focused = false, stayed = false;
        NSRange faulty {};
        std::string selectedAfter;
        std::vector<NSModalAnswer> alert;
        // A refused formula puts up an alert, which needs an answer of its own. The good ones must
        // not ask, and the empty queue after the run shows that they did not.
        if (!c.stored)
            alert.push_back({ NSAlertFirstButtonReturn, 0, nullptr });
        const bool confirmed = Pick(key, parameter, c.stored ? 1 : 2,
            [&](NSWindow& w) {
                NSTextField& field = Parameter(w);
                EXPECT_EQ(field.stringValue(), "\"old\"");
                if (!c.clickRowFirst)
                    tn::test::DialogPickRow(w, kList, "Gamma");
                // Typing replaces the old parameter and so marks the field as changed before the
                // click or OK that has to check it.
                Type(field, c.typed);
                if (c.clickRowFirst)
                    tn::test::DialogPickRow(w, kList, "Gamma");
                else
                    CocoaPerformClick(tn::test::DialogControl(w, 1));
                // Selection, focus and the marked range are read while the window is still open;
                // once the run has ended there is nothing left to ask.
                const std::vector<std::string> rows = tn::test::DialogListRows(w, kList);
                const NSInteger row = Controller(w).currentRow();
                selectedAfter = row >= 0 ? rows[size_t(row)] : "(none)";
                focused = w.firstResponder() == &field;
                faulty = field.selectedRange();
                // The key is the caller's own variable, so this sees whether the refused choice
                // had already been written before the window closed.
                stayed = key == m_keys[0];
                // In this order the click on the list has moved the selection, and OK is still to
                // be pressed.
                if (c.clickRowFirst && c.stored)
                    CocoaPerformClick(tn::test::DialogControl(w, 1));
            },
            std::move(alert));
        EXPECT_EQ(confirmed, c.stored != nullptr);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        if (c.stored) {
            EXPECT_EQ(key, m_keys[2]);
            EXPECT_EQ(parameter.ToUTF8(), c.stored);
            EXPECT_EQ(selectedAfter, "Gamma");
            continue;
        }
        EXPECT_TRUE(stayed);
        EXPECT_EQ(key, m_keys[0]);
        EXPECT_TRUE(focused);
        // A range of some length shows that the faulty part is marked and not just a caret set;
        // where exactly it lies is left open.
        EXPECT_GT(faulty.length, 0u);
        // A click in the list does not move the selection past a bad formula.
        EXPECT_EQ(selectedAfter, c.clickRowFirst ? "Alpha" : "Gamma");
        // The text was checked, so the caller holds it even after Cancel.
        EXPECT_EQ(parameter.ToUTF8(), c.typed);
    }
}

// Specify… edits the parameter in the calculation dialog without checking
// the field first; OK there puts the formula into the field. The data
// source pop-up offers the current file, which is chosen.
TEST_F(ScriptPickerTest, SpecifyEditsTheParameterInTheCalculationDialog)
{
    // The first round takes the formula with OK, the second leaves the dialog with Cancel.
    for (const NSInteger button : { 1, 2 }) {
        SCOPED_TRACE(button);
        Vireo::TNScript::Key key = m_keys[1];
        Vireo::unistring parameter;
        std::string opened, shown;
        std::vector<std::string> sources;
        NSInteger sourceShown = -1;
        bool current = false;
        // This answer is for the calculation dialog, which opens second; Pick queues it behind the
        // picker's own.
        NSModalAnswer calc { button, 0, [&](NSWindow* w) {
                                auto* dialog = w ? NSDynamicCast<CalcDialogControllerMac>(w->windowController()) : nullptr;
                                ASSERT_NE(dialog, nullptr);
                                opened = dialog->calcFormulaEdit()->string();
                                dialog->calcFormulaEdit()->setString("Get ( AccountName )");
                                CocoaPerformClick(w->contentView()->viewWithTag(button));
                            } };
        const bool confirmed = Pick(key, parameter, 1,
            [&](NSWindow& w) {
                auto* popup = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(w, Picker::kDataSourceTag));
                for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                    sources.push_back(popup->itemAtIndex(i)->title);
                sourceShown = popup->indexOfSelectedItem();
                current = Controller(w).isCurrentFileSelected();
                // An unfinished formula, which OK in the picker would refuse. The calculation
                // dialog still has to open with it as it stands.
                Type(Parameter(w), "1 +");
                CocoaPerformClick(tn::test::DialogControl(w, Picker::kEditButtonTag));
                shown = Parameter(w).stringValue();
                // After Cancel the field still holds "1 +". It is emptied, or the OK below would
                // be refused and the picker would not confirm.
                if (button == 2)
                    Type(Parameter(w), "");
                CocoaPerformClick(tn::test::DialogControl(w, 1));
            },
            { calc });
        // The item with the empty title is the pop-up's separator between the files and the
        // command.
        EXPECT_EQ(sources, (std::vector<std::string> { "Current File (\"Praxis\")", "", "Manage Data Sources…" }));
        EXPECT_EQ(sourceShown, 0);
        EXPECT_TRUE(current);
        EXPECT_EQ(opened, "1 +");
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(key, m_keys[1]);
        EXPECT_EQ(shown, button == 1 ? "Get ( AccountName )" : "1 +");
        EXPECT_EQ(parameter.ToUTF8(), button == 1 ? "Get ( AccountName )" : "");
    }
}

// The file pop-up's last item manages the file's data sources: what the
// dialog adds is in the file after OK (read back by sqlite3 once the file
// is closed) and listed in the pop-up, ODBC sources disabled; Cancel leaves
// the file as it was.
TEST_F(ScriptPickerTest, ManageDataSourcesFromTheFilePopUpAddsReferences)
{
    tn::test::ODBCTestSource odbc("ReferralsODBC");
    // Without the driver the ODBC half could not run, so the test stops here with the name of the
    // package it needs.
    ASSERT_TRUE(odbc.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
    // Cancel comes first, while the file has no references yet. After the round with OK the two
    // sources would be in the file and could not show that Cancel adds nothing.
    for (const NSInteger manage : { 2, 1 }) {
        SCOPED_TRACE(manage == 1 ? "OK" : "Cancel");
        using D = CManageDataSourcesDlog;
        using E = TNEditDataSourceDialogMac;
        const auto click = [](NSWindow& w, NSInteger tag) { CocoaPerformClick(tn::test::DialogControl(w, tag)); };
        // Queues an answer from inside a running window. The action is copied into the answer,
        // because it runs later, when the next window opens.
        const auto answer = [](NSModalResponse code, std::function<void(NSWindow&)> action) {
            NSModalAnswers::push({ code, 0, [action](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      action(*w);
                                  } });
        };
        std::vector<std::string> after;
        NSInteger selectedAfter = -1;
        Vireo::TNScript::Key key = m_keys[0];
        Vireo::unistring parameter;
        // The picker itself ends with Cancel in both rounds: what OK in the manager stored does
        // not wait for the picker to be confirmed.
        Pick(key, parameter, 2, [&](NSWindow& w) {
            auto* popup = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(w, Picker::kDataSourceTag));
            // The command is the last item, whatever sources stand before it.
            const NSInteger define = popup->numberOfItems() - 1;
            ASSERT_EQ(popup->itemAtIndex(define)->title, "Manage Data Sources…");
            // Queued before the click that opens the manager. Inside it the same holds at each
            // level: the answer for an edit window is queued just before New, the one for the
            // driver's list just before the button that opens it.
            answer(NSModalResponseStop, [&](NSWindow& m) {
                // A file reference typed in, then an ODBC source from the driver manager's list.
                answer(1, [&](NSWindow& e) {
                    auto& name = *NSDynamicCast<NSTextField>(tn::test::DialogControl(e, E::kNameTag));
                    name.selectText();
                    name.insertText(u"Billing");
                    auto& paths = *NSDynamicCast<NSTextView>(tn::test::DialogControl(e, EditDataSource_TN_subview::kPathListTag));
                    paths.insertText(u"file:Billing");
                    click(e, 1);
                });
                click(m, D::kNew);
                answer(1, [&](NSWindow& e) {
                    click(e, E::kTypeODBCTag);
                    answer(NSModalResponseStop, [&](NSWindow& s) {
                        tn::test::DialogPickRow(s, 100, odbc.Dsn());
                        click(s, 1);
                    });
                    click(e, EditDataSource_ODBC_subview::kSpecifyDSNTag);
                    click(e, 1);
                });
                click(m, D::kNew);
                click(m, manage);
            });
            // Selecting an item by code does not act; the click that follows sends the pop-up's
            // action, as a choice by hand would.
            popup->selectItemAtIndex(define);
            popup->performClick(popup);
            for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
                const std::string& title = popup->itemAtIndex(i)->title;
                // Empty titles are written as "-" and disabled items are marked, so one list of
                // strings checks the order, the separators and the state.
                after.push_back(title.empty() ? "-" : title + (popup->itemAtIndex(i)->enabled ? "" : " (disabled)"));
            }
            selectedAfter = popup->indexOfSelectedItem();
            click(w, 2);
        });
        const std::vector<std::string> expected = manage == 1
            ? std::vector<std::string> { "Current File (\"Praxis\")", "-", "Billing", "ReferralsODBC (disabled)", "-",
                  "Manage Data Sources…" }
            : std::vector<std::string> { "Current File (\"Praxis\")", "-", "Manage Data Sources…" };
        EXPECT_EQ(after, expected);
        // The command is not a source: the pop-up goes back to the current file at 0 and does not
        // stay on the item that was clicked.
        EXPECT_EQ(selectedAfter, 0) << "the choice before stays";
        const std::filesystem::path path = m_dir / "Praxis.tnp12";
        // The file is closed before sqlite3 reads it from outside, so what is found is what really
        // reached the disk.
        m_session.CloseFileUser(m_file);
        m_file = nullptr;
        EXPECT_EQ(tn::test::Cli(path, "SELECT name FROM member WHERE name IN ('Billing', 'ReferralsODBC') ORDER BY name;",
                      false),
            manage == 1 ? "Billing\nReferralsODBC" : "");
        // Opened again for the next round and the tear-down. m_fu pointed into the user just
        // closed, so it has to be taken from the new one.
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
    }
}

// Specify of Perform Script picks the called script and its parameter:
// OK stores both as one undoable change, Cancel leaves no trace.
TEST_F(ScriptPickerTest, PerformScriptNamesThePickedScriptAndItsParameter)
{
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(u"Caller");
    // The step starts out calling Alpha with the parameter "a", so that a change, a cleared
    // parameter and an untouched step can be told apart.
    script->GetSteps() = { TNScriptStep(Vireo::ScriptRuntimeBase::kStepPerformScript)
                               .SetTextData(TNScriptStep::kTarget, u"Alpha")
                               .SetCalculation(TNScriptStep::kValue, { u"\"a\"", {}, 1 }) };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    // Gives target and parameter as one string, such as Beta (none). A step without a calculation
    // is written as none, which differs from one with an empty formula.
    const auto stored = [](NativeScript& s) {
        const TNScriptStep& step = *s.GetStepList()->Get(0);
        const Vireo::ScriptCalculation* calc = step.GetCalculation(TNScriptStep::kValue);
        return step.GetTextData(TNScriptStep::kTarget).ToUTF8() + " (" + (calc ? calc->formula.ToUTF8() : "none") + ")";
    };
    const struct {
        NSInteger button;
        const char* typed;
        const char* after;
    } cases[] = { { 1, "Patients::LastName & 1", "Beta (Patients::LastName & 1)" }, { 1, "", "Beta (none)" },
        { 2, "2", "Alpha (\"a\")" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        // The view is made without a script because the script wants the view in its constructor;
        // SetScript then joins the two. Each case has a fresh pair and with it an empty undo list.
        ScriptView view(nullptr);
        NativeScript native(File(), script->GetKey(), &view);
        view.SetScript(&native);
        std::vector<NativeScriptStepParameter*> options = native.GetScriptStep(0)->GetVisibleParameters();
        // The first visible option is the one that opens the picker, so there has to be at least
        // one.
        ASSERT_FALSE(options.empty());
        std::string openedOn, parameterShown;
        NSModalAnswers::push({ c.button, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  const std::vector<std::string> rows = tn::test::DialogListRows(*w, kList);
                                  openedOn = rows[size_t(Controller(*w).currentRow())];
                                  parameterShown = Parameter(*w).stringValue();
                                  tn::test::DialogPickRow(*w, kList, "Beta");
                                  Type(Parameter(*w), c.typed);
                                  CocoaPerformClick(tn::test::DialogControl(*w, c.button));
                              } });
        // The result tells whether the step was changed, which is the case with OK alone.
        EXPECT_EQ(options[0]->LaunchDialog(), c.button == 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(openedOn, "Alpha");
        EXPECT_EQ(parameterShown, "\"a\"");
        EXPECT_EQ(stored(native), c.after);
        EXPECT_EQ(native.IsDirty(), c.button == 1);
        // Script and parameter change in one step: a count of 2 would mean that a single Undo
        // leaves half of the choice behind.
        EXPECT_EQ(view.GetCommandManager().UndoCount(), c.button == 1 ? 1u : 0u);
        if (c.button == 1) {
            ASSERT_NE(native.DoUndo(), nullptr);
            EXPECT_EQ(stored(native), "Alpha (\"a\")");
        }
        // Drops what the case changed, so the next one reads Alpha and "a" from the catalogue
        // again.
        native.Abort();
    }
}

// A button's Perform Script picks the script and its parameter in the same
// picker, as one undo step; No Action clears them; Cancel and a locked
// button change nothing.
TEST_F(ScriptPickerTest, AButtonPerformsThePickedScript)
{
    using B = LMU_ButtonActionCommand;
    using LO = Vireo::LayoutObject;
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    // The button commands need a selected button; before the insertion below there is none.
    EXPECT_FALSE(B::IsEnabled(*m_w, cmd::kButtonPerformScript)) << "nothing selected";
    ASSERT_FALSE(LMU_InsertNewObjectCommand::InsertNewObject(*m_w, LO::kButton));
    Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    Vireo::ButtonLayoutObject* button = nullptr;
    // The new button is found as the selected object of its kind, since the insertion does not
    // return it. The list gives const objects, so the one to work on is fetched from the store by
    // key.
    for (const LO* o : store.GetAllObjects())
        if ((o->GetFlags() & LO::kSelected) && o->GetKind() == LO::kButton)
            button = static_cast<Vireo::ButtonLayoutObject*>(store.GetObject(o->GetKey()));
    ASSERT_NE(button, nullptr);
    // The key is kept and not the pointer: each reading below looks the object up again and so
    // does not rely on it staying in place through changes, undo and redo.
    const LO::Key key = button->GetKey();
    const auto shown = [&] {
        const auto* b = static_cast<const Vireo::ButtonLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(key));
        return b->GetScriptName().ToUTF8() + " (" + b->GetScriptParameter().ToUTF8() + ")";
    };
    EXPECT_TRUE(B::IsEnabled(*m_w, cmd::kButtonPerformScript));
    EXPECT_TRUE(B::IsEnabled(*m_w, cmd::kButtonNoAction));
    EXPECT_FALSE(B::IsEnabled(*m_w, cmd::kButtonSingleStep));
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    // The cases build on one another. The first sets Gamma with "p", the cancelled and the locked
    // one have to leave exactly that, and No Action clears it to an empty name and parameter.
    const struct {
        const char* what;
        uint32_t id;
        NSInteger button;
        bool locked;
        const char* after;
    } cases[] = {
        { "picked", cmd::kButtonPerformScript, 1, false, "Gamma (\"p\")" },
        { "cancelled", cmd::kButtonPerformScript, 2, false, "Gamma (\"p\")" },
        { "locked", cmd::kButtonPerformScript, 1, true, "Gamma (\"p\")" },
        { "no action", cmd::kButtonNoAction, 0, false, " ()" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LO& object = *m_w->GetLayout()->GetObjectStore().GetObject(key);
        // Sets or clears the lock for each case, so the lock of one does not reach the next. The
        // other flags, the selection among them, are kept.
        m_w->GetLayout()->GetObjectStore().SetFlags(key, c.locked ? object.GetFlags() | LO::kLocked
                                                                   : object.GetFlags() & ~uint32_t(LO::kLocked));
        const std::string before = shown();
        const size_t steps = undo.UndoCount();
        std::string openedOn = "(not opened)";
        // A locked button brings an alert in place of the picker; No Action asks nothing, so
        // nothing is queued for it.
        if (c.locked)
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        else if (c.button)
            NSModalAnswers::push({ c.button, 0, [&](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      const NSInteger row = Controller(*w).currentRow();
                                      openedOn = row >= 0 ? tn::test::DialogListRows(*w, kList)[size_t(row)] : "(none)";
                                      tn::test::DialogPickRow(*w, kList, "Gamma");
                                      Type(Parameter(*w), "\"p\"");
                                      CocoaPerformClick(tn::test::DialogControl(*w, c.button));
                                  } });
        B::LAY_SpecfiyButtonAction(*m_w, c.id, ScriptPickerManager::PickButtonScript);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(shown(), c.after);
        // Derived from the texts and not listed in the cases: "cancelled" and "locked" find what
        // they expect already there, so they must add no undo step.
        const bool changed = c.after != before;
        EXPECT_EQ(undo.UndoCount(), steps + (changed ? 1 : 0));
        if (std::string(c.what) == "cancelled") {
            EXPECT_EQ(openedOn, "Gamma");
        }
        // The new button had no script, so the picker opened on none. One Undo takes name and
        // parameter back together, and Redo restores them for the cases that follow.
        if (changed && std::string(c.what) == "picked") {
            EXPECT_EQ(openedOn, "(none)");
            undo.Undo();
            EXPECT_EQ(shown(), before);
            undo.Redo();
            EXPECT_EQ(shown(), c.after);
        }
    }
}

}

namespace {

using SimplePicker = TNScriptPickerControllerMac;

// Adds helpers for the picker with its manage buttons, on the same three scripts and the same
// order. Manage opens the window, lets the test work it and leaves with Cancel, while Stored reads
// the catalogue by a tree of its own, so a test can compare what the window shows with what the
// file holds.
class ScriptPickerManageTest : public ScriptPickerTest {
protected:
    // Runs the picker of PickScript (which manages scripts) on no script;
    // the action works the window and ends with Cancel.
    void Manage(std::function<void(NSWindow&, SimplePicker&)> action)
    {
        NSModalAnswers::push({ 2, 0, [action](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w, *NSDynamicCast<SimplePicker>(w->windowController()));
                                  CocoaPerformClick(tn::test::DialogControl(*w, 2));
                              } });
        // The picker starts on no script. Cancel makes the result false, yet what the buttons did
        // to the catalogue in the meantime stays, and the tests read it after this call.
        Vireo::TNScript::Key key = 0;
        EXPECT_FALSE(ScriptPickerManager::PickScript(File(), key));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    }
    static NSControl& Button(NSWindow& w, NSInteger tag)
    {
        return *NSDynamicCast<NSControl>(tn::test::DialogControl(w, tag));
    }
    static void AnswerName(const std::string& name)
    {
        // Has to be called before the click that opens the name dialog. The name is copied into
        // the action, which runs after this function has returned.
        NSModalAnswers::push({ NSModalResponseStop, 0, [name](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CEditGroupDlog::kNameEdit))
                                      ->setStringValue(name);
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
    }
    // The stored order of the file's scripts, folders in brackets.
    std::vector<std::string> Stored()
    {
        std::vector<std::string> rows;
        // A fresh tree is built at each call, so an open picker's own tree, folder states and
        // search have no part in the result. Separators are written without indentation, whatever
        // folder they stand in.
        ScriptCatalogTree tree(&m_fu->GetScriptCatalog());
        tree.RebuildTree();
        for (const CatalogTree::Node& node : tree.GetNodes())
            rows.push_back(node.type == CatalogTree::kSeparator ? "-" : Row(node));
        return rows;
    }
    static std::string Selected(NSWindow& w, const SimplePicker& picker)
    {
        // currentRow counts in the whole tree and listRow turns it into a row of the list. The two
        // differ once a folder is closed or a search is on, and a negative row means that nothing
        // is selected.
        const NSInteger row = picker.listRow(picker.currentRow());
        if (row < 0)
            return "(none)";
        const std::string shown = tn::test::DialogListRows(w, kList)[size_t(row)];
        return shown == CatalogTree::SeparatorText().ToUTF8() ? "-" : shown;
    }
};

// New makes a script after the selected one (first in a selected folder)
// and selects it; Edit renames folders only; the manage buttons carry their
// tool tips and are enabled by the selection.
TEST_F(ScriptPickerManageTest, NewMakesAScriptWhereTheSelectionIs)
{
    Manage([&](NSWindow& w, SimplePicker& picker) {
        EXPECT_EQ(Button(w, SimplePicker::kNewTag).toolTip(), "Create a new script");
        EXPECT_EQ(Button(w, SimplePicker::kDeleteTag).toolTip(), "Delete the selected scripts and folders");
        EXPECT_TRUE(Button(w, SimplePicker::kNewTag).isEnabled());
        // With nothing selected New is the one of the three that can act; Edit and Delete need a
        // row.
        EXPECT_FALSE(Button(w, SimplePicker::kEditTag).isEnabled());
        EXPECT_FALSE(Button(w, SimplePicker::kDeleteTag).isEnabled());

        tn::test::DialogPickRow(w, kList, "Alpha");
        EXPECT_FALSE(Button(w, SimplePicker::kEditTag).isEnabled()) << "scripts are edited in the workspace";
        EXPECT_TRUE(Button(w, SimplePicker::kDeleteTag).isEnabled());
        // The new script goes after Alpha, so it is inside Reports and before Inner.
        CocoaPerformClick(&Button(w, SimplePicker::kNewTag));
        EXPECT_EQ(Selected(w, picker), "New Script");
        tn::test::DialogPickRow(w, kList, "Inner");
        EXPECT_TRUE(Button(w, SimplePicker::kEditTag).isEnabled());
        // With the folder Inner selected the new script becomes its first child, before Beta. "New
        // Script" is taken by now, so this one gets the number 2.
        CocoaPerformClick(&Button(w, SimplePicker::kNewTag));
        EXPECT_EQ(Selected(w, picker), "New Script 2");
        // The menu's second item makes a script with the default window's steps.
        tn::test::DialogChoose(w, SimplePicker::kNewMenuTag, 1);
        // The selection was "New Script 2", so the third script follows it and stays inside Inner.
        EXPECT_EQ(Selected(w, picker), "New Script 3");
    });
    EXPECT_EQ(Stored(), (std::vector<std::string> { "[Reports]", "  Alpha", "  New Script", "  [Inner]", "    New Script 2",
                            "    New Script 3", "    Beta", "-", "Gamma" }));
    std::vector<std::vector<int16_t>> steps;
    for (const char16_t* name : { u"New Script", u"New Script 3" }) {
        auto made = m_fu->GetScriptCatalog().FindScriptByName(name);
        ASSERT_TRUE(made);
        // Making a script must not leave it open, or it could not be edited elsewhere afterwards.
        EXPECT_FALSE(made->IsOpen());
        steps.emplace_back();
        for (const TNScriptStep& step : made->GetSteps())
            steps.back().push_back(step.id);
    }
    // The plain New gives a script without steps. The menu's item gives the same three step ids
    // that the test of default scripts below finds for a window showing all records.
    EXPECT_EQ(steps, (std::vector<std::vector<int16_t>> { {}, { 55, 6, 23 } }));
}

// A change of the file's scripts made elsewhere shows in the open picker,
// which keeps its selection.
TEST_F(ScriptPickerManageTest, AChangeMadeElsewhereShowsInTheOpenPicker)
{
    Manage([&](NSWindow& w, SimplePicker& picker) {
        tn::test::DialogPickRow(w, kList, "Gamma");
        const std::vector<std::string> before = tn::test::DialogListRows(w, kList);
        // Guards the comparison below: if Delta were already listed, a longer list would prove
        // nothing.
        ASSERT_EQ(std::count(before.begin(), before.end(), "Delta"), 0);
        auto delta = Vireo::MakeRefCounted<Vireo::TNScript>();
        delta->SetName(u"Delta");
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(delta));
        // The change is announced by hand through the broadcaster, as code outside the picker
        // would do, while the picker's window is open.
        CatalogChangeBroadcaster::GetBroadcaster().OnCatalogChange(*m_fu, Vireo::KScriptDefs, Vireo::KUnknown);
        std::vector<std::string> after = tn::test::DialogListRows(w, kList);
        ASSERT_EQ(after.size(), before.size() + 1);
        // A script just added is listed last. With it taken off, the rest has to equal the list
        // from before, which shows that no row was moved or lost.
        EXPECT_EQ(after.back(), "Delta");
        after.pop_back();
        EXPECT_EQ(after, before);
        EXPECT_EQ(Selected(w, picker), "Gamma");
    });
}

// The list's rows are the tree adapter's items: the same object for a node
// from one refill to the next, in the order and at the levels the folder
// states and a search give; a search's folders hold only what it found.
TEST_F(ScriptPickerManageTest, TheListRowsAreTheTreeAdaptersItems)
{
    Manage([&](NSWindow& w, SimplePicker& picker) {
        TNTreeAdp& adapter = *picker.treeAdapter();
        auto& list = *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, kList));
        // Gives each row's title with its level, where the level is the indentation the data
        // source asks for divided by the indentation of one level. On the way each row's item is
        // compared with the adapter's item for the same tree row.
        const auto shown = [&] {
            std::vector<std::pair<std::string, double>> rows;
            for (NSInteger r = 0; r < list.numberOfRows(); ++r) {
                NSTableCellAppearance look;
                list.dataSource()->tableViewWillDisplayCellForTableColumnRow(list, look, list.tableColumns()[0].get(),
                    r);
                NodeAdp* item = picker.itemAtRow(r);
                EXPECT_EQ(item, adapter.nodeFor(picker.treeRow(r)).get()) << r;
                rows.emplace_back(item ? item->title() : "?", look.indent / TNCatalogTreeController::kIndentPerLevel);
            }
            return rows;
        };
        using Rows = std::vector<std::pair<std::string, double>>;
        const std::string sep = CatalogTree::SeparatorText().ToUTF8();
        EXPECT_EQ(shown(),
            (Rows { { "Reports", 0 }, { "Alpha", 1 }, { "Inner", 1 }, { "Beta", 2 }, { sep, 0 }, { "Gamma", 0 } }));
        // Kept as a plain pointer for the comparisons below. Refilling the list or closing a
        // folder does not rebuild the tree, so the item lives on.
        NodeAdp* inner = picker.itemAtRow(2);
        picker.refreshUI();
        EXPECT_EQ(picker.itemAtRow(2), inner) << "the same item after a refill";

        // Row 2 of the list is Inner. The toggle wants a row of the tree, hence the conversion;
        // Beta then leaves the list and the separator moves up to row 4 less one.
        picker.toggleFolder(picker.treeRow(2));
        EXPECT_EQ(shown(), (Rows { { "Reports", 0 }, { "Alpha", 1 }, { "Inner", 1 }, { sep, 0 }, { "Gamma", 0 } }));
        EXPECT_EQ(picker.itemAtRow(2), inner);
        EXPECT_FALSE(inner->isExpanded());

        // A search with the folders that hold the matches, closed ones too.
        auto& search = *NSDynamicCast<NSTextField>(tn::test::DialogControl(w, SimplePicker::kSearchTag));
        EXPECT_EQ(search.toolTip(), "Search by name");
        // Inner is still closed, but the search shows Beta under it all the same.
        Type(search, "beta");
        EXPECT_EQ(shown(), (Rows { { "Reports", 0 }, { "Inner", 1 }, { "Beta", 2 } }));
        // The items follow the search too: the root has Reports alone, and Reports has Inner
        // without Alpha.
        EXPECT_EQ(adapter.root()->numberOfChildren(), 1);
        EXPECT_EQ(picker.itemAtRow(0)->numberOfChildren(), 1) << "Alpha is not found";
        // Only the names are the outline: the paths beside them stand plain.
        ASSERT_EQ(list.tableColumns().size(), 2u);
        for (NSInteger r = 0; r < list.numberOfRows(); ++r) {
            NSTableCellAppearance path;
            list.dataSource()->tableViewWillDisplayCellForTableColumnRow(list, path, list.tableColumns()[1].get(), r);
            EXPECT_EQ(path.indent, 0) << r;
            EXPECT_FALSE(path.bold) << r;
            EXPECT_EQ(path.image, nullptr) << r;
        }
        search.selectText();
        search.insertText(u"");
        // With the search cleared the folder states count again, so Inner is closed as before and
        // Beta is hidden.
        EXPECT_EQ(shown(), (Rows { { "Reports", 0 }, { "Alpha", 1 }, { "Inner", 1 }, { sep, 0 }, { "Gamma", 0 } }));
        EXPECT_EQ(adapter.root()->numberOfChildren(), 3);
    });
}

// Folder rows show the folder icon and script rows the script icon, left
// of their names; the adapter keeps its icons by index.
TEST_F(ScriptPickerManageTest, FoldersAndScriptsShowTheirIcons)
{
    Manage([&](NSWindow& w, SimplePicker& picker) {
        TNTreeAdp& adapter = *picker.treeAdapter();
        ASSERT_NE(adapter.groupImage(), nullptr);
        ASSERT_EQ(adapter.getLeaveImageCount(), 1);
        NSImage* script = adapter.leafImage(0);
        ASSERT_NE(script, nullptr);
        auto& list = *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, kList));
        const CGRect bounds = list.bounds();
        // The list is drawn into an image of its own size, so positions in the list can be looked
        // up as pixels.
        CGContextRef context = CGContext::CreateImage(int(bounds.size.width), int(bounds.size.height));
        list.drawRect(*context, bounds);
        // The pixel at x points into the row's name cell, at its middle.
        const auto pixel = [&](const std::string& name, double x) {
            const std::vector<std::string> rows = tn::test::DialogListRows(w, kList);
            const NSInteger row = NSInteger(std::find(rows.begin(), rows.end(), name) - rows.begin());
            const CGRect cell = list.frameOfCellAtColumnRow(0, row);
            // The list counts from the top and the image from the bottom, so y is turned round: a
            // cell at 40 of height 20 in a list 200 high has its middle at 200 - 40 - 10 = 150.
            const uint32_t argb = context->PixelAt(int(cell.origin.x + x),
                int(bounds.size.height - cell.origin.y - cell.size.height / 2));
            // Shifting binds tighter than the mask, so each line takes one byte: red, green, blue.
            return std::array<int, 3> { int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF) };
        };
        // Folders after their triangles, a folder's middle blue; a script's
        // page has a grey left edge.
        const double folder = NSTableView::kDisclosureWidth + 2 + 7;
        EXPECT_EQ(pixel("Reports", folder), (std::array<int, 3> { 124, 167, 216 }));
        // Inner lies one level deeper, so the same spot of its icon is one indentation further to
        // the right.
        EXPECT_EQ(pixel("Inner", TNCatalogTreeController::kIndentPerLevel + folder),
            (std::array<int, 3> { 124, 167, 216 }));
        EXPECT_EQ(pixel("Gamma", 2 + 3), (std::array<int, 3> { 110, 110, 110 }));
        EXPECT_EQ(pixel("Alpha", TNCatalogTreeController::kIndentPerLevel + 2 + 3),
            (std::array<int, 3> { 110, 110, 110 }));
        EXPECT_EQ(pixel("Gamma", 2 + 8), (std::array<int, 3> { 255, 255, 255 })) << "inside the page";

        // Leaf icons by index: none past the list; a new one past it goes at its end.
        NodeAdp& gamma = *picker.itemAtRow(picker.listRow(picker.catalogTree()->GetRow(m_keys[2])));
        NSRef<NSImage> other = NSImage::imageNamed("IDB_DEFINE_SCRIPTS_GROUP");
        EXPECT_EQ(adapter.leafImage(1), nullptr);
        EXPECT_EQ(adapter.leafImage(-1), nullptr);
        // There is one leaf icon, at index 0. An index without an icon is ignored and the item
        // keeps the one it had.
        gamma.setImageIndex(1);
        EXPECT_EQ(gamma.imageIndex(), 0) << "past the icons";
        // Index 5 is past the end of a list of one, so the icon is added at index 1 and leaves no
        // gap: the count becomes 2, not 6.
        adapter.setLeafImage(other, 5);
        EXPECT_EQ(adapter.getLeaveImageCount(), 2);
        EXPECT_EQ(adapter.leafImage(1), other.get());
        gamma.setImageIndex(1);
        EXPECT_EQ(gamma.image(), other.get());
        EXPECT_EQ(picker.itemAtRow(0)->image(), adapter.groupImage()) << "a folder keeps the folder icon";
        // The item holds the index and not the image, so replacing the icon at index 1 changes
        // what Gamma shows at once.
        adapter.setLeafImage(NSImage::imageNamed("IDB_DEFINE_SCRIPTS_SCRIPT"), 1);
        EXPECT_EQ(adapter.getLeaveImageCount(), 2) << "replaced in place";
        EXPECT_NE(gamma.image(), other.get());
    });
}

// A tree without folders says so in the folder pop-up, in an item that
// cannot be chosen; choosing it anyway keeps the whole list.
TEST_F(ScriptPickerManageTest, TheFolderPopUpOfATreeWithoutFoldersSaysSo)
{
    // The order has no folder entry at all, so the folder pop-up has nothing to offer but its
    // first item for the whole list.
    m_fu->GetScriptCatalog().GetOrder().SetEntries({ E(TNCatalogOrder::kMember, m_keys[0]),
        E(TNCatalogOrder::kSeparator), E(TNCatalogOrder::kMember, m_keys[1]), E(TNCatalogOrder::kMember, m_keys[2]) });
    Manage([&](NSWindow& w, SimplePicker&) {
        auto& folders = *NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(w, SimplePicker::kFolderMenuTag));
        ASSERT_EQ(folders.numberOfItems(), 2);
        EXPECT_EQ(folders.itemAtIndex(1)->title, "No Folders");
        EXPECT_FALSE(folders.itemAtIndex(1)->enabled);
        EXPECT_TRUE(folders.itemAtIndex(0)->enabled);
        EXPECT_EQ(folders.indexOfSelectedItem(), 0);
        const std::vector<std::string> all = tn::test::DialogListRows(w, kList);
        ASSERT_EQ(all.size(), 4u) << "Alpha, a separator, Beta and Gamma";
        // Chosen by code although the item is disabled: the list has to stay whole and the pop-up
        // go back to its first item.
        tn::test::DialogChoose(w, SimplePicker::kFolderMenuTag, 1);
        EXPECT_EQ(tn::test::DialogListRows(w, kList), all);
        EXPECT_EQ(folders.indexOfSelectedItem(), 0);
    });
}

// A folder named as a separator ("-") keeps its name; other names are
// taken, and the folder stays selected.
TEST_F(ScriptPickerManageTest, EditRenamesAFolder)
{
    // Kept so that each case can start from the fixture's names; a rename of the case before would
    // otherwise hide the row "Inner".
    const std::vector<TNCatalogOrder::Entry> original = m_fu->GetScriptCatalog().GetOrder().Entries();
    const struct {
        const char* typed;
        // The name "-" alone is refused, and the folder stays Inner. Names that merely contain the
        // sign, such as "--" or a space before it, are stored as typed.
        const char* stored;
    } cases[] = { { "Archive", "Archive" }, { "-", "Inner" }, { "--", "--" }, { " -", " -" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_fu->GetScriptCatalog().GetOrder().SetEntries(original);
        std::string selected;
        Manage([&](NSWindow& w, SimplePicker& picker) {
            tn::test::DialogPickRow(w, kList, "Inner");
            AnswerName(c.typed);
            CocoaPerformClick(&Button(w, SimplePicker::kEditTag));
            selected = Selected(w, picker);
        });
        // Row 2 is the folder in question, one level deep, hence the two spaces before its
        // bracket.
        EXPECT_EQ(Stored()[2], "  [" + std::string(c.stored) + "]");
        EXPECT_EQ(selected, c.stored);
    }
}

// The mouse on the list as a person works it: each press is let go a
// tenth of a second later, the second of a double click counting two.
class ListMouse {
public:
    explicit ListMouse(NSWindow& w) : m_w(w), m_list(*NSDynamicCast<TNOutlineView>(tn::test::DialogControl(w, kList))) {}
    TNOutlineView& list() { return m_list; }
    void Click(NSInteger row, NSInteger count = 1)
    {
        // The window's origin expressed in the list is subtracted from a point of the list to give
        // the point in the window. The height counts from the bottom: from the top of the list go
        // off the header, then the rows above and half of this one, so row 2 is hit 2.5 rows below
        // the header.
        const CGPoint origin = m_list.convertPointFromWindow({ 0, 0 });
        const CGPoint at { 40 - origin.x,
            m_list.frame().size.height - NSTableView::kHeaderHeight - (double(row) + 0.5) * m_list.rowHeight() - origin.y };
        // Each press is one second after the last. That a press is the second of a double click is
        // told by its count and not by the time between them.
        m_time += 1;
        // The release is posted before the press is sent, because a press that tracks the mouse
        // waits for it inside sendEvent; posted afterwards, it would come too late.
        NSApp->postEvent(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, at, 0, m_time + 0.1, m_w.windowNumber(), count), false);
        NSApp->sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, at, 0, m_time, m_w.windowNumber(), count));
        // A press that did not track leaves its mouse-up to the window.
        NSApp->discardEventsMatchingMask(NSEventMaskFromType(NSEventTypeLeftMouseUp));
    }
    // The double-click interval passes.
    void Wait()
    {
        // Fires the list's pending timer by hand, so the test does not sleep through the interval.
        // With no timer pending nothing happens, which is the case after a click that started
        // none.
        if (NSTimer* pending = m_list.slowClickDelayTimer())
            pending->fire();
    }
    void Key(const std::string& characters)
    {
        // The key goes through the application to the window, so it reaches whatever has the focus
        // there, which is the editor while a name is edited.
        NSApp->sendEvent(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, m_time, m_w.windowNumber(), characters, characters,
            false, 0));
    }

private:
    NSWindow& m_w;
    TNOutlineView& m_list;
    double m_time = 100;
};

// A slow click on a folder edits its name in place: Return keeps what was
// typed, Escape the old name; a script's name is not edited there, and a
// double click opens the folder without renaming it.
TEST_F(ScriptPickerManageTest, ASlowClickOnAFolderRenamesItInPlace)
{
    // The order is put back for each case, since the first one renames the folder that the next
    // ones look for.
    const std::vector<TNCatalogOrder::Entry> original = m_fu->GetScriptCatalog().GetOrder().Entries();
    const struct {
        const char* what;
        const char* row;
        bool doubleClick;
        const char* key;
        bool edits;
        const char* stored;
    } cases[] = {
        { "Return", "Inner", false, "\r", true, "[Archive]" },
        { "Escape", "Inner", false, "\x1b", true, "[Inner]" },
        { "a script", "Beta", false, "\r", false, "[Inner]" },
        { "a double click", "Inner", true, "\r", false, "[Inner]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_fu->GetScriptCatalog().GetOrder().SetEntries(original);
        bool edited = false;
        std::string selected;
        Manage([&](NSWindow& w, SimplePicker& picker) {
            ListMouse mouse(w);
            const std::vector<std::string> rows = tn::test::DialogListRows(w, kList);
            const NSInteger row = std::find(rows.begin(), rows.end(), c.row) - rows.begin();
            ASSERT_LT(size_t(row), rows.size());
            // The first click selects the row; it is the second click on a row already selected
            // that may start the editing.
            mouse.Click(row);
            mouse.Wait();
            ASSERT_EQ(mouse.list().currentEditor(), nullptr) << "a first click only selects";
            mouse.Click(row);
            // The second press of the double click comes before the delay has passed, so the slow
            // click started just before must not turn into an edit.
            if (c.doubleClick)
                mouse.Click(row, 2);
            mouse.Wait();
            NSTextField* editor = mouse.list().currentEditor();
            edited = editor != nullptr;
            // Without an editor there is nothing to type into. The flag is already set, so the
            // checks after the window still see that no editing took place.
            if (!editor)
                return;
            EXPECT_EQ(editor->stringValue(), c.row);
            editor->selectText();
            editor->insertText(u"Archive");
            // Return takes the typed name and Escape drops it; in both cases the editor is gone
            // afterwards and the folder is still selected.
            mouse.Key(c.key);
            EXPECT_EQ(mouse.list().currentEditor(), nullptr);
            selected = Selected(w, picker);
        });
        EXPECT_EQ(edited, c.edits);
        EXPECT_EQ(Stored()[2], "  " + std::string(c.stored));
        // The brackets are cut off to get the bare name: "[Archive]" has 9 characters, and 7 from
        // the second one on are the name.
        if (c.edits)
            EXPECT_EQ(selected, std::string(c.stored).substr(1, std::string(c.stored).size() - 2));
    }
}

// Delete asks with the count of what goes (a folder with what it holds)
// and deletes only on the go-ahead; the row at the deleted one's place is
// selected, the last row when the last one went. A script this account may
// not change is refused.
TEST_F(ScriptPickerManageTest, DeleteAsksAndDeletesWhatFoldersHold)
{
    // With this access the account may not change Gamma, so its deletion has to be refused.
    m_fu->GetScriptCatalog().GetScript(m_keys[2])->SetScriptAccess(1);
    struct Step {
        const char* pick;
        NSModalResponse answer; // the go-ahead is the second button
        const char* asked;      // null: no confirmation
        const char* selectedAfter;
    };
    // All steps run in one window and build on each other. Inner is first kept, then deleted with
    // Beta, and the separator comes to its place. Gamma is refused. Alpha goes last, and the
    // separator is again the row that moves up.
    const Step steps[] = {
        { "Inner", NSAlertFirstButtonReturn, "Permanently delete 2 items, with the scripts in the folders? This cannot be undone.",
            "Inner" },
        { "Inner", NSAlertSecondButtonReturn, "Permanently delete 2 items, with the scripts in the folders? This cannot be undone.",
            "-" },
        { "Gamma", NSAlertFirstButtonReturn, nullptr, "Gamma" },
        { "Alpha", NSAlertSecondButtonReturn, "Permanently delete 1 scripts? This cannot be undone.", "-" },
    };
    std::vector<std::vector<std::string>> stored;
    Manage([&](NSWindow& w, SimplePicker& picker) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.pick);
            tn::test::DialogPickRow(w, kList, step.pick);
            // Clears the request of the step before, so that the text checked below can only come
            // from this click.
            sAlert.ClearLastRequest();
            // Each step brings one alert: the question before a deletion, or the notice that Gamma
            // may not be deleted.
            NSModalAnswers::push({ step.answer, 0, {} });
            CocoaPerformClick(&Button(w, SimplePicker::kDeleteTag));
            ASSERT_TRUE(sAlert.GetLastRequest());
            if (step.asked)
                EXPECT_EQ(sAlert.GetLastRequest()->params[0].ToUTF8(), step.asked);
            else
                EXPECT_EQ(sAlert.GetLastRequest()->params[0].ToUTF8().find("Permanently"), std::string::npos);
            EXPECT_EQ(Selected(w, picker), step.selectedAfter);
            // Read after each step while the window is open, so the deletion is seen to act at
            // once and not when the picker closes.
            stored.push_back(Stored());
        }
    });
    // One list for each step: the refusals repeat the list before them, and after the second step
    // Inner and Beta are both gone.
    const std::vector<std::string> all { "[Reports]", "  Alpha", "  [Inner]", "    Beta", "-", "Gamma" };
    const std::vector<std::string> noInner { "[Reports]", "  Alpha", "-", "Gamma" };
    EXPECT_EQ(stored, (std::vector<std::vector<std::string>> { all, noInner, noInner, { "[Reports]", "-", "Gamma" } }));
    EXPECT_FALSE(m_fu->GetScriptCatalog().GetScript(m_keys[1])) << "Beta went with its folder";
    EXPECT_TRUE(m_fu->GetScriptCatalog().GetScript(m_keys[2]));
}

// The delete texts and counts of the model: a folder counts with what it
// holds, and is what switches the text.
TEST_F(ScriptPickerTest, DeletingCountsWhatGoesAndNamesFolders)
{
    Vireo::TNScript::Key key = 0;
    ScriptPickerModel model(File(), key, true);
    // A folder counts itself and what it holds: row 2 is Inner with Beta, so 2. Rows 0 and 3 give
    // Reports, Alpha, Inner and Beta, so 4, with Beta counted once although it was also chosen.
    // Text 597 goes with a folder in the selection, 596 with none.
    const struct {
        std::vector<size_t> rows;
        size_t count;
        int text;
    } cases[] = { { {}, 0, 596 }, { { 5 }, 1, 596 }, { { 4 }, 1, 596 }, { { 2 }, 2, 597 }, { { 0, 3 }, 4, 597 },
        { { 1, 5 }, 2, 596 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Starts at a value no case expects, so a count left unwritten shows, above all for the
        // empty selection, which has to give 0.
        size_t count = 99;
        const bool folder = model.DoPrepareDelete(c.rows, count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(model.GetDeleteErrorString(folder), c.text);
    }
    EXPECT_TRUE(model.IsFolder(0));
    EXPECT_FALSE(model.IsFolder(1));
    EXPECT_FALSE(model.IsFolder(4)) << "a separator";
    // The result is an error: false means that the script may be deleted. Once the access is
    // changed the same call gives error 9.
    EXPECT_FALSE(model.CanDeleteMember(m_keys[0]));
    m_fu->GetScriptCatalog().GetScript(m_keys[0])->SetScriptAccess(1);
    EXPECT_EQ(model.CanDeleteMember(m_keys[0]).Code(), 9);
    // Asking whether a script can be deleted must not leave it open.
    EXPECT_FALSE(m_fu->GetScriptCatalog().GetScript(m_keys[0])->IsOpen());
}

// A new default script brings the window back as it is: browse mode, its
// layout, its find (or all records) and its sort.
TEST_F(ScriptPickerTest, ADefaultScriptHoldsTheWindowsLayoutFindAndSort)
{
    // Writes a step as its id, then the settings that hold text, then the option bits if there are
    // any. A step without settings is just its number, such as "55".
    const auto describe = [](const TNScriptStep& s) {
        std::string text = std::to_string(s.id);
        for (uint16_t setting : { TNScriptStep::kTarget, TNScriptStep::kRequests, TNScriptStep::kSortOrder })
            if (!s.GetTextData(setting).empty())
                text += " " + s.GetTextData(setting).ToUTF8();
        if (s.optionBits)
            text += " bits " + std::to_string(s.optionBits);
        return text;
    };
    Vireo::DBTableProxy& proxy = Proxy();
    const uint64_t lastName = m_fu->GetSchema().FindField(proxy.GetTable(), u"LastName");
    const uint64_t firstName = m_fu->GetSchema().FindField(proxy.GetTable(), u"FirstName");
    ASSERT_TRUE(lastName && firstName);
    const uint64_t appointments = m_fu->GetSchema().FindTableAlias(u"Appointments");
    // Date belongs to the table behind the alias, so the field is looked up there. The alias is
    // then set on the entry, which is what makes the script say Appointments::Date.
    Vireo::DBSortSpec::Entry byDate(
        m_fu->GetSchema().FindField(m_fu->GetSchema().GetAliasTable(appointments), u"Date"), Vireo::DBSortSpec::kDescending);
    byDate.alias = appointments;
    using Entry = Vireo::DBSortSpec::Entry;
    const std::string layout = m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->GetName().ToUTF8();
    // In the third case the find step 28 stands where the others have 23, with a line for each
    // request; the request made with true is written with a leading "!". The sort step 39 comes
    // last and is there only if the window is sorted.
    const struct {
        const char* what;
        std::vector<Vireo::DBFindRequest> requests;
        std::vector<Entry> sort;
        std::vector<std::string> steps;
    } cases[] = {
        { "all records", {}, {}, { "55", "6 " + layout, "23" } },
        { "an empty request finds nothing to keep", { {} }, {}, { "55", "6 " + layout, "23" } },
        { "a find, sorted",
            { Vireo::DBFindRequest().Add(lastName, u"Sm").Add(firstName, u"A"), Vireo::DBFindRequest { true, {} }.Add(lastName, u"X") },
            { Entry(lastName, Vireo::DBSortSpec::kDescending), Entry(firstName) },
            { "55", "6 " + layout, "28 LastName=Sm;FirstName=A\n!LastName=X bits 33554432",
                "39 LastName descending;FirstName bits 33554560" } },
        { "sorted by a related field", {}, { byDate, Entry(lastName) },
            { "55", "6 " + layout, "23", "39 Appointments::Date descending;LastName bits 33554560" } },
    };
    Vireo::TNScript::Key unused = 0;
    // The model wants a key to write to, but this test chooses no script, so the variable stays
    // unused.
    ScriptPickerModel model(File(), unused, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The requests are put into the window's model directly; the script is made from them, and
        // no find has to run for that.
        m_w->GetDataEntryModel().GetFindRequests() = Vireo::DBRequestCursor(c.requests);
        // A case without a sort leaves the window's sort as it is, so the unsorted cases have to
        // stand before the sorted ones. Each sorted case replaces the order of the one before.
        if (!c.sort.empty()) {
            Vireo::DBSortSpec order;
            for (const Entry& e : c.sort)
                order.AddEntry(e);
            ASSERT_FALSE(m_w->GetDataEntryModel().SortRecords(order));
        }
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromUTF8(c.what));
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        // A new script without steps is filled by the model in place, so the pointer held here
        // shows the steps without reading the catalogue again.
        ASSERT_TRUE(model.CreateDefaultScriptSteps(script->GetKey()));
        EXPECT_FALSE(script->IsOpen());
        std::vector<std::string> steps;
        for (const TNScriptStep& s : script->GetSteps())
            steps.push_back(describe(s));
        EXPECT_EQ(steps, c.steps);
    }
    // A key the catalogue does not hold gives false and makes no script.
    EXPECT_FALSE(model.CreateDefaultScriptSteps(9999));
}

// The multiple picker's ticks: unticking forgets, the list comes out in
// the tree's order with only scripts the tree holds.
TEST_F(ScriptPickerTest, TheMultiplePickerListsTheTickedScriptsInTreeOrder)
{
    // Gamma first, then Beta in a folder, then Alpha.
    m_fu->GetScriptCatalog().GetOrder().SetEntries({ E(TNCatalogOrder::kMember, m_keys[2]),
        E(TNCatalogOrder::kFolder, 0, u"F"), E(TNCatalogOrder::kMember, m_keys[1]), E(TNCatalogOrder::kEndFolder),
        E(TNCatalogOrder::kMember, m_keys[0]) });
    // The count is of ticks and the list is of scripts, so they can differ: a ticked key that the
    // tree lacks raises the count to 2 while one script is written. In the second case all three
    // are ticked as 0, 1, 2 and come out as 2, 1, 0, the order of the tree.
    const struct {
        const char* what;
        std::vector<std::pair<int, bool>> ticks; // index into m_keys (3: a key the file lacks), ticked
        size_t count;
        std::vector<int> result;
    } cases[] = {
        { "none", {}, 0, {} },
        { "in tree order", { { 0, true }, { 1, true }, { 2, true } }, 3, { 2, 1, 0 } },
        { "unticked", { { 0, true }, { 2, true }, { 0, false } }, 1, { 2 } },
        { "unticking what was never ticked", { { 1, false } }, 0, {} },
        { "a key the tree lacks", { { 3, true }, { 1, true } }, 2, { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto keyOf = [this](int i) { return i < 3 ? m_keys[size_t(i)] : Vireo::TNScript::Key(9999); };
        // The list starts with a key that belongs to no case. It shows that ticking does not touch
        // the caller's list, and that the end replaces its contents and does not add to them.
        std::vector<Vireo::TNScript::Key> list { 77 };
        ScriptPickerMultipleModel model(m_fu->GetScriptCatalog(), u"Praxis", list);
        model.NewTree();
        for (const auto& [index, ticked] : c.ticks)
            model.SetImportValue(keyOf(index), ticked);
        EXPECT_EQ(model.ImportCount(), c.count);
        // A script may be ticked and unticked within one case, so the map keeps the last state for
        // each; that is what the model has to answer.
        std::map<int, bool> last;
        for (const auto& [index, ticked] : c.ticks)
            last[index] = ticked;
        for (const auto& [index, ticked] : last)
            EXPECT_EQ(model.GetImportValue(keyOf(index)), ticked) << index;
        EXPECT_EQ(list, (std::vector<Vireo::TNScript::Key> { 77 })) << "written only when finalised";
        model.FinalizeImportList();
        std::vector<Vireo::TNScript::Key> expected;
        for (int i : c.result)
            expected.push_back(keyOf(i));
        EXPECT_EQ(list, expected);
    }
}

// The multiple picker's window: a tick a script the account may change,
// the file's name shown, OK the default only while something is ticked and
// without effect before.
TEST_F(ScriptPickerTest, TheMultiplePickerWindowWritesTheTickedScriptsOnOK)
{
    // Alpha is made a script the account may not change, so a click on its tick must have no
    // effect.
    m_fu->GetScriptCatalog().GetScript(m_keys[0])->SetScriptAccess(1);
    std::vector<Vireo::TNScript::Key> list;
    ModalDialogUIWrapperMac ui(TNScriptPickerMultipleControllerMac::Class().name().c_str(), "ScriptPickerMultiple", true);
    auto* controller = NSDynamicCast<TNScriptPickerMultipleControllerMac>(ui.GetController());
    ASSERT_NE(controller, nullptr);
    // The model keeps to the caller's list, which is declared before the dialog and therefore
    // outlives it.
    controller->setModel(new ScriptPickerMultipleModel(m_fu->GetScriptCatalog(), u"Praxis", list));
    std::string name, shownName, atStart, afterTicks, afterUntick;
    std::vector<std::string> paths;
    bool stayedOpen = false;
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              auto& outline = *NSDynamicCast<NSTableView>(tn::test::DialogControl(*w, kList));
                              const std::vector<std::string> rows = tn::test::DialogListRows(*w, kList);
                              // A name that is not in the list would give the row past the last
                              // one.
                              const auto rowOf = [&rows](const char* n) {
                                  return NSInteger(std::find(rows.begin(), rows.end(), n) - rows.begin());
                              };
                              shownName = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w,
                                  TNScriptPickerMultipleControllerMac::kFileNameTag))->stringValue();
                              name = controller->fileName();
                              for (NSInteger row = 0; row < outline.numberOfRows(); ++row) {
                                  // Column 2 holds the path of each row's folder, while column 1
                                  // is the one with the ticks that the clicks below go to.
                                  auto value = outline.dataSource()->tableViewObjectValueForTableColumnRow(
                                      outline, outline.tableColumns()[2].get(), row);
                                  paths.push_back(NSDynamicCast<NSString>(value.get())->UTF8String());
                              }
                              atStart = DefaultButton(*w);
                              // Nothing is ticked yet, so OK has no effect and the window is still
                              // visible afterwards.
                              CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              stayedOpen = w->isVisible();
                              // Of these four clicks two count: Inner is a folder and Alpha may
                              // not be changed.
                              for (const char* n : { "Gamma", "Beta", "Inner", "Alpha" })
                                  outline.clickRowColumn(rowOf(n), 1);
                              afterTicks = DefaultButton(*w);
                              // Unticking Gamma and Beta has to leave nothing. If the clicks on
                              // Inner or Alpha had counted, OK would still be the default here.
                              for (const char* n : { "Gamma", "Beta" })
                                  outline.clickRowColumn(rowOf(n), 1);
                              afterUntick = DefaultButton(*w);
                              // Ticked as Beta, then Gamma, after having been ticked the other way
                              // round before; the result below stands in the tree's order.
                              for (const char* n : { "Beta", "Gamma" })
                                  outline.clickRowColumn(rowOf(n), 1);
                              CocoaPerformClick(tn::test::DialogControl(*w, 1));
                          } });
    EXPECT_EQ(ui.DoModal(), 1);
    // Done once the modal run is over and before the checks, while the dialog's wrapper still
    // holds the controller.
    controller->disconnectFromModel();
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(name, "Praxis");
    EXPECT_EQ(shownName, "Praxis");
    // The folder is given without a leading slash and without the row's own name, so Beta has
    // Reports/Inner; rows at the top level have an empty path.
    EXPECT_EQ(paths, (std::vector<std::string> { "", "Reports", "Reports", "Reports/Inner", "", "" }));
    EXPECT_EQ(atStart, "Cancel");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(afterTicks, "OK");
    EXPECT_EQ(afterUntick, "Cancel");
    EXPECT_EQ(list, (std::vector<Vireo::TNScript::Key> { m_keys[1], m_keys[2] }));
}

// Without manage rights the extended picker hides New, Edit and Delete.
TEST_F(ScriptPickerTest, TheExtendedPickerHidesTheManageButtonsWhenAsked)
{
    Vireo::TNScript::Key key = m_keys[0];
    Vireo::unistring parameter;
    std::vector<bool> hidden;
    Pick(key, parameter, 2, [&](NSWindow& w) {
        // New, its menu, Edit and Delete are asked one by one, so a button left visible shows in
        // its place of the list.
        for (NSInteger tag : { Picker::kNewTag, Picker::kNewMenuTag, Picker::kEditTag, Picker::kDeleteTag })
            hidden.push_back(tn::test::DialogControl(w, tag)->isHidden());
        EXPECT_TRUE(Controller(w).hideManageScriptButtons());
        CocoaPerformClick(tn::test::DialogControl(w, 2));
    });
    EXPECT_EQ(hidden, (std::vector<bool> { true, true, true, true }));
}

}

namespace {

// The rows the list shows, indented as it shows them.
std::vector<std::string> Shown(const CatalogTree& tree)
{
    std::vector<std::string> rows;
    // Goes over the rows that filters and closed folders leave, at the depth they are shown at.
    // With Inner as the folder filter Beta is indented by one level, although it lies two deep in
    // the tree.
    for (size_t row : tree.GetShownRows()) {
        const CatalogTree::Node& node = tree.GetNodes()[row];
        rows.push_back(std::string(size_t(tree.GetShownDepth(row)) * 2, ' ')
            + (node.type == CatalogTree::kFolder ? "[" + node.name.ToUTF8() + "]"
                                                 : node.type == CatalogTree::kSeparator ? "-" : node.name.ToUTF8()));
    }
    return rows;
}

}

// Puts the file's own scripts that the order leaves out at its end, so the
// file's solution reads back whole; their keys.
std::vector<uint32_t> KeepFileScripts(Vireo::TNScriptCatalog& scripts)
{
    std::vector<uint32_t> added;
    // Keys start at 1 and end before the next free one. Keys without a script are passed over, and
    // so are scripts the order already has, so that none is appended twice.
    for (uint32_t key = 1; key < scripts.GetNextKey(); ++key)
        if (scripts.GetScript(key) && scripts.GetOrder().IndexOf(key) < 0) {
            scripts.GetOrder().AppendMember(key);
            added.push_back(key);
        }
    // The caller can use the keys to leave these scripts out of its comparisons.
    return added;
}

// The tree tells its observers when it is read again and which nodes a
// removal takes; a mass update hears no change until it ends, then reads
// the tree once.
TEST_F(ScriptPickerTest, TheTreeTellsOfRebuildsRemovalsAndMassUpdates)
{
    KeepFileScripts(m_fu->GetScriptCatalog());
    ASSERT_FALSE(m_fu->SaveSolution());
    ScriptCatalogTree tree(*m_fu);
    tree.RebuildTree();
    // The outline's items of the nodes a removal takes are let go first.
    auto adapter = NSMake<TNTreeAdp>(&tree);
    // One observer stands on both subjects and tells them apart by address: a change of the tree
    // is counted, and anything else is taken as a removal.
    struct Observer : Vireo::NotificationObserver {
        CatalogTree* tree = nullptr;
        NodeAdp* alpha = nullptr;
        NodeAdp* beta = nullptr;
        int rebuilds = 0;
        std::vector<std::string> removed;
        bool itemsLetGo = false;
        void Update(Vireo::NotificationSubject* subject, void*) override
        {
            if (subject == &tree->TreeChangedSubject()) {
                ++rebuilds;
                return;
            }
            // The nodes about to go can still be read during the call: their rows are listed and
            // the tree still has their names. After the removal the list is empty again.
            for (size_t row : tree->GetRemovedNodes())
                removed.push_back(tree->GetNodes()[row].name.ToUTF8());
            // At this moment Beta's item must have lost its node, because Beta goes, while Alpha's
            // item still has its own.
            itemsLetGo = alpha->hasNode() && !beta->hasNode();
        }
    } observer;
    observer.tree = &tree;
    tree.TreeChangedSubject().Register(&observer, true, nullptr);
    tree.NodesRemovedSubject().Register(&observer, true, nullptr);

    tree.OnCatalogChange(*m_fu, Vireo::KScriptDefs, Vireo::KUnknown);
    EXPECT_EQ(observer.rebuilds, 1);
    tree.BeginMassUpdate();
    // Begun twice on purpose: the begins are not counted, and the first end closes them both.
    tree.BeginMassUpdate();
    EXPECT_TRUE(tree.IsInMassUpdate());
    tree.OnCatalogChange(*m_fu, Vireo::KScriptDefs, Vireo::KUnknown);
    tree.OnCatalogChange(*m_fu, Vireo::KScriptDefs, Vireo::KUnknown);
    EXPECT_EQ(observer.rebuilds, 1) << "changes wait for the end";
    // Two changes were held back, but the tree is read once.
    tree.EndMassUpdate();
    EXPECT_EQ(observer.rebuilds, 2);
    tree.EndMassUpdate();
    EXPECT_EQ(observer.rebuilds, 2) << "one end for the nested begins";
    EXPECT_FALSE(tree.IsInMassUpdate());
    tree.OnCatalogChange(*m_fu, Vireo::KScriptDefs, Vireo::KUnknown);
    EXPECT_EQ(observer.rebuilds, 3) << "heard again after the end";

    // Fetched after the last rebuild, since a rebuild lets go of the items handed out before. Rows
    // 1 and 3 are Alpha and Beta.
    NSRef<NodeAdp> alpha = adapter->nodeFor(1), beta = adapter->nodeFor(3);
    observer.alpha = alpha.get();
    observer.beta = beta.get();
    // Refused at the question: nothing goes.
    Vireo::Error error;
    // The removal asks first, and the first button declines. Row 2 is Inner, so on the go-ahead
    // Beta is removed along with it.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    EXPECT_FALSE(tree.RemoveNodes({ 2 }, error));
    EXPECT_TRUE(observer.removed.empty());
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, {} });
    ASSERT_TRUE(tree.RemoveNodes({ 2 }, error));
    EXPECT_FALSE(error);
    EXPECT_EQ(observer.removed, (std::vector<std::string> { "Inner", "Beta" }));
    EXPECT_TRUE(observer.itemsLetGo);
    // The removal reads the tree again once, which makes the fourth rebuild.
    EXPECT_EQ(observer.rebuilds, 4);
    EXPECT_TRUE(tree.GetRemovedNodes().empty());
    // The observer is a local that goes before the tree does, so it has to be taken off both
    // subjects or they would keep a pointer to it.
    tree.TreeChangedSubject().UnRegister(&observer);
    tree.NodesRemovedSubject().UnRegister(&observer);
    adapter->destroyNotificationObserver();
}

// The search finds names holding the text as plain text whatever its case
// and length, separators by "-"; folders are not listed themselves, but
// with their matches when the tree lists matches under their folders. The
// folder filter shows one folder with what its open folders hold.
TEST_F(ScriptPickerTest, TheTreeSearchesAndFiltersByFolder)
{
    Vireo::TNScriptCatalog& scripts = m_fu->GetScriptCatalog();
    // The names hold characters that mean something in search patterns, which must be found as
    // plain text. They become m_keys[3], [4] and [5].
    for (const char16_t* name : { u"Report 1", u"a%b", u"x*y\\z/w" }) {
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(name);
        ASSERT_FALSE(scripts.AddScript(script));
        m_keys.push_back(script->GetKey());
    }
    // Reports [Alpha, Report 1, Inner [Beta]], -, Gamma, a%b, x*y\z/w
    scripts.GetOrder().SetEntries({ E(TNCatalogOrder::kFolder, 0, u"Reports"), E(TNCatalogOrder::kMember, m_keys[0]),
        E(TNCatalogOrder::kMember, m_keys[3]), E(TNCatalogOrder::kFolder, 0, u"Inner"),
        E(TNCatalogOrder::kMember, m_keys[1]), E(TNCatalogOrder::kEndFolder), E(TNCatalogOrder::kEndFolder),
        E(TNCatalogOrder::kSeparator), E(TNCatalogOrder::kMember, m_keys[2]), E(TNCatalogOrder::kMember, m_keys[4]),
        E(TNCatalogOrder::kMember, m_keys[5]) });
    // Longer than any name here, so it can match nothing; the search still has to take it whole.
    const std::string longText(300, 'a');
    // The folder filter and the search work together: "a" within Reports finds Alpha and Beta, but
    // neither "Report 1", which has no a, nor Gamma, which lies outside. "_" finds nothing, as it
    // would not if it stood for any character. Alpha as a folder is no folder, so the whole tree
    // is shown.
    const struct {
        std::u16string search;
        bool includeParent;
        const char* folder;
        std::vector<std::string> shown;
    } cases[] = {
        { u"", false, nullptr,
            { "[Reports]", "  Alpha", "  Report 1", "  [Inner]", "    Beta", "-", "Gamma", "a%b", "x*y\\z/w" } },
        { u"REP", false, nullptr, { "Report 1" } },
        { u"rep", true, nullptr, { "[Reports]", "  Report 1" } },
        { u"ETA", true, nullptr, { "[Reports]", "  [Inner]", "    Beta" } },
        { u"a", false, "Reports", { "Alpha", "Beta" } },
        { u"a", true, "Inner", { "[Reports]", "  [Inner]", "    Beta" } },
        { u"", false, "Inner", { "[Inner]", "  Beta" } },
        { u"", false, "Alpha", { "[Reports]", "  Alpha", "  Report 1", "  [Inner]", "    Beta", "-", "Gamma", "a%b",
                                   "x*y\\z/w" } },
        { u"-", false, nullptr, { "-" } },
        { u"%", false, nullptr, { "a%b" } },
        { u"*", false, nullptr, { "x*y\\z/w" } },
        { u"\\", false, nullptr, { "x*y\\z/w" } },
        { u"/", false, nullptr, { "x*y\\z/w" } },
        { u"_", false, nullptr, {} },
        { std::u16string(longText.begin(), longText.end()), false, nullptr, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.search).ToUTF8().substr(0, 20) + (c.folder ? std::string(" in ") + c.folder : ""));
        ScriptCatalogTree tree(&scripts);
        tree.RebuildTree();
        tree.SetShouldIncludeParent(c.includeParent);
        int folder = -1;
        // Matches by name and not by type, so that the case with "Alpha" really hands the row of a
        // script to the folder filter.
        for (size_t row = 0; row < tree.GetNodes().size(); ++row)
            if (c.folder && tree.GetNodes()[row].name.ToUTF8() == c.folder)
                folder = int(row);
        tree.SetGroupFilter(folder);
        tree.SetSearchFilter(c.search);
        // The search text is kept in lower case, so REP is read back as rep.
        EXPECT_EQ(tree.GetSearchFilter(), Vireo::unistring(c.search).Lowercase());
        EXPECT_EQ(Shown(tree), c.shown);
        // Lifting both filters shows the whole tree again.
        tree.SetSearchFilter(u"");
        tree.SetGroupFilter(-1);
        EXPECT_FALSE(tree.IsFiltered());
        EXPECT_EQ(tree.GetShownRows().size(), tree.GetNodes().size());
    }
    ScriptCatalogTree tree(&scripts);
    tree.RebuildTree();
    EXPECT_EQ(tree.GetPath(size_t(tree.GetRow(m_keys[1]))), Vireo::unistring(u"/Reports/Inner/Beta"));
    EXPECT_EQ(tree.GetPath(size_t(tree.GetRow(m_keys[2]))), Vireo::unistring(u"/Gamma"));

    // The filter folder follows a rebuild; once deleted it lifts the filter.
    tree.SetGroupFilter(3);
    // Report 1 stands before it in this order, so Inner is row 3 here and not 2 as in the fixture.
    ASSERT_EQ(tree.GetNodes()[3].name, Vireo::unistring(u"Inner"));
    std::vector<TNCatalogOrder::Entry> entries = scripts.GetOrder().Entries();
    // A separator in front moves each row down by one. The filter has to stay with Inner, which is
    // now 4, and not with the row number.
    entries.insert(entries.begin(), E(TNCatalogOrder::kSeparator));
    scripts.GetOrder().SetEntries(entries);
    tree.RebuildTree();
    EXPECT_EQ(tree.GetGroupFilter(), 4);
    EXPECT_EQ(Shown(tree), (std::vector<std::string> { "[Inner]", "  Beta" }));
    // Entry 4 is Inner's start. With it gone Beta moves to 4 and Inner's end to 5, which the next
    // line takes, so the other folder stays closed properly and Beta is left in Reports.
    entries.erase(entries.begin() + 4);
    entries.erase(entries.begin() + 5);
    scripts.GetOrder().SetEntries(entries);
    tree.RebuildTree();
    EXPECT_EQ(tree.GetGroupFilter(), -1);
    EXPECT_FALSE(tree.IsFiltered());
}

// Layout folders keep their closed state with their entry in the file: a
// closed folder hides what it holds, the state is read again after the
// file's solution is, and the folder stays in the Layouts menu's order.
TEST_F(ScriptPickerTest, ALayoutFolderKeepsItsStateInTheFile)
{
    // The solution is loaded again below, and the file's own scripts would be missing from the
    // order without this.
    KeepFileScripts(m_fu->GetScriptCatalog());
    Vireo::TNLayoutCatalog& layouts = m_fu->GetLayoutCatalog();
    const std::vector<uint32_t> keys = layouts.GetOrder().MemberKeys();
    // One layout goes before the folder, one inside and at least one after it, so three are
    // needed.
    ASSERT_GE(keys.size(), 3u);
    std::vector<TNCatalogOrder::Entry> entries { E(TNCatalogOrder::kMember, keys[0]),
        E(TNCatalogOrder::kFolder, 0, u"Reports"), E(TNCatalogOrder::kMember, keys[1]),
        E(TNCatalogOrder::kEndFolder) };
    for (size_t i = 2; i < keys.size(); ++i)
        entries.push_back(E(TNCatalogOrder::kMember, keys[i]));
    layouts.GetOrder().SetEntries(entries);
    const auto name = [&layouts](uint32_t key) {
        auto layout = layouts.GetLayout(key);
        return layout ? layout->GetName().ToUTF8() : "?";
    };
    LayoutCatalogTree tree(m_fu);
    tree.RebuildTree();
    // The first layout is row 0, so the folder is row 1.
    const size_t folder = 1;
    ASSERT_EQ(tree.GetNodes()[folder].type, CatalogTree::kFolder);
    EXPECT_TRUE(tree.IsExpanded(folder)) << "a folder stored before its state opens";
    const size_t all = tree.GetShownRows().size();
    // SetExpanded writes the state to the file and returns an error, which is false when that
    // worked.
    ASSERT_FALSE(tree.SetExpanded(folder, false));
    EXPECT_FALSE(tree.IsExpanded(folder));
    EXPECT_EQ(tree.GetShownRows().size(), all - 1) << "what the folder holds is hidden";
    // In the stored order "[" starts a folder and "]" ends it, and a "+" after the name marks it
    // as closed. The folder's end and its contents are stored whether it is open or not.
    std::vector<std::string> expected { name(keys[0]), "[Reports+", name(keys[1]), "]" };
    for (size_t i = 2; i < keys.size(); ++i)
        expected.push_back(name(keys[i]));
    const Vireo::HBAbstractKey orderKey = Vireo::KLayoutDefs + Vireo::KDescription;
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name), expected);

    // Reads the solution again from the file, and a second tree is built on it, so the closed
    // state can have come only from what was stored.
    ASSERT_FALSE(m_fu->LoadSolution());
    LayoutCatalogTree again(m_fu);
    again.RebuildTree();
    EXPECT_FALSE(again.IsExpanded(folder));
    EXPECT_TRUE(m_fu->GetLayoutCatalog().GetOrder().IsWellFormed());
    // Opening it again clears the stored bit.
    ASSERT_FALSE(again.SetExpanded(folder, true));
    expected[1] = "[Reports";
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name), expected);
}

// The script pickers keep folder states in the preferences under the
// file's id: the first tree of a file writes its open folders and the
// marker; a folder closed there is closed in the next picker, and opening
// the folders of the selection opens it.
TEST_F(ScriptPickerTest, ScriptFoldersKeepTheirStateInThePreferences)
{
    // Finds the folder's row by name; without a match it gives 0, which is also its row in the
    // fixture's order.
    const auto reports = [](const CatalogTree& tree) {
        for (size_t row = 0; row < tree.GetNodes().size(); ++row)
            if (tree.GetNodes()[row].name == Vireo::unistring(u"Reports"))
                return row;
        return size_t(0);
    };
    std::u16string section;
    {
        // The block ends the first tree, so a state found later must have been written out and not
        // kept in that object.
        ScriptCatalogTree tree(*m_fu);
        tree.RebuildTree();
        EXPECT_TRUE(tree.IsExpanded(reports(tree)));
        ASSERT_FALSE(tree.SetExpanded(reports(tree), false));
        // Inner and Beta go with Reports, although Inner itself was not closed.
        EXPECT_EQ(Shown(tree), (std::vector<std::string> { "[Reports]", "-", "Gamma" }));
    }
    // A second reader of the preferences finds the marker and the state.
    XRegistry registry;
    Vireo::DBAuthFileCatalog auth(m_fu->GetHBFile());
    Vireo::DBAuthFileCatalog::UUID id {};
    ASSERT_TRUE(auth.GetUUID(id)) << "the file got its id";
    static const char kHex[] = "0123456789ABCDEF";
    // The section's name is the file's id with two capital hex digits a byte, the high half first,
    // so a byte of 0x3F is written as 3F.
    for (uint8_t b : id)
        section += std::u16string { char16_t(kHex[b >> 4]), char16_t(kHex[b & 0xF]) };
    Vireo::unistring marker;
    EXPECT_TRUE(registry.Read(section, u"Marker", marker));
    EXPECT_EQ(marker, Vireo::unistring(u"Marker"));
    int32_t state = -1;
    // Folder states are kept under the folder's path: 0 is closed and 1 is open. The default of -1
    // would show that nothing was stored.
    EXPECT_TRUE(registry.Read(section + u"\\ScriptPicker", u"/Reports", state, -1));
    EXPECT_EQ(state, 0);
    // Closing Reports has not touched Inner's own state, which is why Inner is open as soon as
    // Reports is.
    EXPECT_TRUE(registry.Read(section + u"\\ScriptPicker", u"/Reports/Inner", state, -1));
    EXPECT_EQ(state, 1) << "open folders were written the first time";

    ScriptCatalogTree next(*m_fu);
    next.RebuildTree();
    EXPECT_FALSE(next.IsExpanded(reports(next)));
    // Selecting Beta alone does not open anything; the call after it opens the folders above the
    // selection, and that is written to the preferences as well.
    next.SetSelectedKeys({ m_keys[1] });
    next.OpenFoldersToShowSelection();
    EXPECT_EQ(Shown(next), (std::vector<std::string> { "[Reports]", "  Alpha", "  [Inner]", "    Beta", "-", "Gamma" }));
    EXPECT_TRUE(registry.Read(section + u"\\ScriptPicker", u"/Reports", state, -1));
    EXPECT_EQ(state, 1);
}

// Scripts move into folders, before other nodes and to the end, stored in
// the file's order; a folder moves neither into itself nor into what it
// holds. A duplicate follows its source with its steps and a copy name.
TEST_F(ScriptPickerTest, ScriptsMoveAndDuplicateInTheFile)
{
    Vireo::TNScriptCatalog& scripts = m_fu->GetScriptCatalog();
    // Gives Gamma one step with an id that can be recognised, so that a copy can be checked for
    // its steps.
    scripts.GetScript(m_keys[2])->GetSteps().push_back(TNScriptStep {});
    scripts.GetScript(m_keys[2])->GetSteps().back().id = 89;
    const std::vector<uint32_t> fileOwn = KeepFileScripts(scripts);
    ASSERT_FALSE(m_fu->SaveSolution());
    // The file's own scripts get an empty name, which keeps them out of the lists compared below;
    // a key without a script shows as "?".
    const auto name = [this, &fileOwn](uint32_t key) {
        auto script = m_fu->GetScriptCatalog().GetScript(key);
        if (std::find(fileOwn.begin(), fileOwn.end(), key) != fileOwn.end())
            return std::string();
        return script ? script->GetName().ToUTF8() : "?";
    };
    const Vireo::HBAbstractKey orderKey = Vireo::KScriptDefs + Vireo::KDescription;
    ScriptCatalogTree tree(*m_fu);
    tree.RebuildTree();
    // Rows change with each move, so the tests look them up by name just before they use them; -1
    // means that the name is not there.
    const auto row = [&tree](const char16_t* n) {
        for (size_t r = 0; r < tree.GetNodes().size(); ++r)
            if (tree.GetNodes()[r].name == Vireo::unistring(n))
                return int(r);
        return -1;
    };
    // A refused move is no error: it returns no rows and leaves the error clear. The flag is true
    // to put the nodes into the target row and false to put them before it.
    Vireo::Error error;
    // Into itself, into what it holds, into a script: refused, nothing stored.
    EXPECT_TRUE(tree.MoveNodes({ size_t(row(u"Reports")) }, row(u"Reports"), true, error).empty());
    EXPECT_TRUE(tree.MoveNodes({ size_t(row(u"Reports")) }, row(u"Inner"), true, error).empty());
    EXPECT_TRUE(tree.MoveNodes({ size_t(row(u"Reports")) }, row(u"Beta"), false, error).empty());
    EXPECT_TRUE(tree.MoveNodes({ size_t(row(u"Alpha")) }, row(u"Gamma"), true, error).empty());
    EXPECT_FALSE(error);
    // Folders are written as "[" with the name at their start and "]" at their end, without
    // indentation, so the nesting can be read from the brackets.
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name),
        (std::vector<std::string> { "[Reports", "Alpha", "[Inner", "Beta", "]", "]", "-", "Gamma" }));

    // Given as Gamma, Alpha, the two arrive as Alpha, Gamma: the moved nodes keep the tree's
    // order. They go behind Beta, at the end of the folder, and the rows returned are their new
    // ones.
    const std::vector<size_t> moved = tree.MoveNodes({ size_t(row(u"Gamma")), size_t(row(u"Alpha")) }, row(u"Inner"), true, error);
    ASSERT_FALSE(error);
    std::vector<std::string> movedNames;
    for (size_t r : moved)
        movedNames.push_back(tree.GetNodes()[r].name.ToUTF8());
    EXPECT_EQ(movedNames, (std::vector<std::string> { "Alpha", "Gamma" }));
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name),
        (std::vector<std::string> { "[Reports", "[Inner", "Beta", "Alpha", "Gamma", "]", "]", "-" }));
    // A target one past the last row means the end of the top level. Inner takes its three scripts
    // with it, and Reports stays as an empty folder.
    ASSERT_FALSE(tree.MoveNodes({ size_t(row(u"Inner")) }, int(tree.GetNodes().size()), false, error).empty());
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name),
        (std::vector<std::string> { "[Reports", "]", "-", "[Inner", "Beta", "Alpha", "Gamma", "]" }));

    // The copy goes directly behind its source and so into the same folder, and the returned row
    // is the copy's.
    const std::vector<size_t> copies = tree.DuplicateNodes({ size_t(row(u"Gamma")) }, error);
    ASSERT_FALSE(error);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(tree.GetNodes()[copies[0]].name, Vireo::unistring(u"Gamma Copy"));
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name),
        (std::vector<std::string> { "[Reports", "]", "-", "[Inner", "Beta", "Alpha", "Gamma", "Gamma Copy", "]" }));
    // Loaded again, so that the copy and its step are read from the file and not from memory.
    ASSERT_FALSE(m_fu->LoadSolution());
    auto copy = m_fu->GetScriptCatalog().FindScriptByName(u"Gamma Copy");
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetSteps().size(), 1u);
    EXPECT_EQ(copy->GetSteps()[0].id, 89);
    // The copy has a key of its own; with the source's key it would be the same script under two
    // names.
    EXPECT_NE(copy->GetKey(), m_keys[2]);

    // A folder is copied with what it holds; every script takes a new name.
    ScriptCatalogTree reread(*m_fu);
    // The solution was loaded again since the first tree was built, so the copying of the folder
    // goes on from a new tree.
    reread.RebuildTree();
    int inner = -1;
    for (size_t r = 0; r < reread.GetNodes().size(); ++r)
        if (reread.GetNodes()[r].name == Vireo::unistring(u"Inner"))
            inner = int(r);
    // One row comes back, that of the new folder, although four scripts were copied with it.
    ASSERT_EQ(reread.DuplicateNodes({ size_t(inner) }, error).size(), 1u);
    ASSERT_FALSE(error);
    // Gamma's copy becomes "Gamma Copy 2" because "Gamma Copy" is taken, while the copy of "Gamma
    // Copy" is "Gamma Copy Copy". The folder takes a new name too.
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name),
        (std::vector<std::string> { "[Reports", "]", "-", "[Inner", "Beta", "Alpha", "Gamma", "Gamma Copy", "]",
            "[Inner Copy", "Beta Copy", "Alpha Copy", "Gamma Copy 2", "Gamma Copy Copy", "]" }));
}

// In the picker a double click opens or closes a folder, and the next
// picker finds it as left; rows dragged onto a folder go into it, a folder
// never into what it holds; Duplicate puts the copy after its source and
// selects it; the search field lists matches under their folders, taking
// every character as itself. All of it is stored in the file.
TEST_F(ScriptPickerManageTest, ThePickerFoldsDragsDuplicatesAndSearches)
{
    const auto list = [](NSWindow& w) -> NSTableView& { return *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, kList)); };
    // Looks the row up in the list as it is shown at the moment, since drags, searches and closed
    // folders all move the rows.
    const auto rowOf = [](NSWindow& w, const std::string& name) {
        const std::vector<std::string> rows = tn::test::DialogListRows(w, kList);
        return NSInteger(std::find(rows.begin(), rows.end(), name) - rows.begin());
    };
    const std::string sep = CatalogTree::SeparatorText().ToUTF8();
    using Rows = std::vector<std::string>;
    Manage([&](NSWindow& w, SimplePicker& picker) {
        EXPECT_FALSE(Button(w, SimplePicker::kDuplicateTag).isEnabled());
        // Dropped on a folder, a row goes to its end: Gamma lands behind Beta and stays selected,
        // which leaves the separator as the last row.
        EXPECT_TRUE(list(w).dragRowsToRow({ rowOf(w, "Gamma") }, rowOf(w, "Inner"), NSTableViewDropOn));
        EXPECT_EQ(Selected(w, picker), "Gamma");
        EXPECT_FALSE(list(w).dragRowsToRow({ rowOf(w, "Reports") }, rowOf(w, "Beta"), NSTableViewDropAbove))
            << "a folder into what it holds";
        EXPECT_FALSE(list(w).dragRowsToRow({ rowOf(w, "Reports") }, rowOf(w, "Reports"), NSTableViewDropOn));
        EXPECT_FALSE(list(w).dragRowsToRow({ rowOf(w, "Alpha") }, rowOf(w, "Beta"), NSTableViewDropOn)) << "onto a script";
        // Only the first of the four drags has changed anything: the refused ones left the rows as
        // they were.
        EXPECT_EQ(tn::test::DialogListRows(w, kList), (Rows { "Reports", "Alpha", "Inner", "Beta", "Gamma", sep }));

        tn::test::DialogPickRow(w, kList, "Gamma");
        EXPECT_TRUE(Button(w, SimplePicker::kDuplicateTag).isEnabled());
        CocoaPerformClick(&Button(w, SimplePicker::kDuplicateTag));
        EXPECT_EQ(Selected(w, picker), "Gamma Copy");
        EXPECT_EQ(tn::test::DialogListRows(w, kList),
            (Rows { "Reports", "Alpha", "Inner", "Beta", "Gamma", "Gamma Copy", sep }));

        auto& search = *NSDynamicCast<NSTextField>(tn::test::DialogControl(w, SimplePicker::kSearchTag));
        // The signs that patterns use find nothing here, as no name holds them, and "-" finds the
        // separator. The empty text at the end brings all rows back for what follows.
        const struct {
            const char* typed;
            Rows shown;
        } searches[] = {
            { "GAMMA", { "Reports", "Inner", "Gamma", "Gamma Copy" } },
            { "alp", { "Reports", "Alpha" } },
            { "%", {} },
            { "*", {} },
            { "\\", {} },
            { "/", {} },
            { "-", { sep } },
            { "", { "Reports", "Alpha", "Inner", "Beta", "Gamma", "Gamma Copy", sep } },
        };
        for (const auto& c : searches) {
            // The field is emptied before each text, so each search starts from the whole list and
            // not from the rows the last one found.
            search.selectText();
            search.insertText(u"");
            Type(search, c.typed);
            EXPECT_EQ(tn::test::DialogListRows(w, kList), c.shown) << c.typed;
        }
        // While searching each row shows its path beside it.
        search.selectText();
        Type(search, "gamma");
        // The second column with the paths is there while a search is on and goes when the search
        // is cleared, which the count further down checks.
        ASSERT_EQ(list(w).tableColumns().size(), 2u);
        Rows paths;
        for (NSInteger r = 0; r < list(w).numberOfRows(); ++r)
            paths.push_back(NSDynamicCast<NSString>(list(w).dataSource()
                    ->tableViewObjectValueForTableColumnRow(list(w), list(w).tableColumns()[1].get(), r).get())->UTF8String());
        EXPECT_EQ(paths, (Rows { "/Reports", "/Reports/Inner", "/Reports/Inner/Gamma", "/Reports/Inner/Gamma Copy" }));
        // The folder pop-up narrows the list to a folder, the search too.
        auto& folders = *NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(w, SimplePicker::kFolderMenuTag));
        // The first item stands for the whole list, then come Reports and Inner, so item 2 is
        // Inner.
        ASSERT_EQ(folders.numberOfItems(), 3);
        tn::test::DialogChoose(w, SimplePicker::kFolderMenuTag, 2);
        // With the search still on, Reports is shown as the way to the folder. Once the search is
        // cleared, Inner itself stands at the top with all it holds.
        EXPECT_EQ(tn::test::DialogListRows(w, kList), (Rows { "Reports", "Inner", "Gamma", "Gamma Copy" }));
        search.selectText();
        search.insertText(u"");
        EXPECT_EQ(list(w).tableColumns().size(), 1u);
        EXPECT_EQ(tn::test::DialogListRows(w, kList), (Rows { "Inner", "Beta", "Gamma", "Gamma Copy" }));
        EXPECT_EQ(tn::test::DialogChosen(w, SimplePicker::kFolderMenuTag), 2);
        // The folder filter is lifted before the next search, so an empty list can come from the
        // long text alone.
        tn::test::DialogChoose(w, SimplePicker::kFolderMenuTag, 0);
        search.selectText();
        Type(search, std::string(300, 'q').c_str());
        EXPECT_TRUE(tn::test::DialogListRows(w, kList).empty());
        search.selectText();
        search.insertText(u"");
        // Reports, Alpha, Inner, Beta, Gamma, Gamma Copy and the separator.
        EXPECT_EQ(tn::test::DialogListRows(w, kList).size(), 7u);

        // A click count of 2 on the name column closes the folder; its three scripts leave the
        // list and Inner is selected.
        list(w).clickRowColumn(rowOf(w, "Inner"), 0, 2);
        EXPECT_EQ(tn::test::DialogListRows(w, kList), (Rows { "Reports", "Alpha", "Inner", sep }));
        EXPECT_EQ(Selected(w, picker), "Inner");
    });
    // A second window with a tree of its own: Inner is closed in it, so the state was kept outside
    // the first picker.
    Manage([&](NSWindow& w, SimplePicker&) {
        EXPECT_EQ(tn::test::DialogListRows(w, kList), (Rows { "Reports", "Alpha", "Inner", sep })) << "as it was left";
    });
    // The current script is shown: its folders open.
    NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              EXPECT_EQ(tn::test::DialogListRows(*w, kList).size(), 7u);
                              EXPECT_EQ(Selected(*w, *NSDynamicCast<SimplePicker>(w->windowController())), "Beta");
                          } });
    // Beta lies in the closed Inner. Opening the picker on it has to open the folder, or the
    // caller's script could not be seen.
    Vireo::TNScript::Key current = m_keys[1];
    EXPECT_FALSE(ScriptPickerManager::PickScript(File(), current));
    const auto name = [this](uint32_t key) {
        auto script = m_fu->GetScriptCatalog().GetScript(key);
        return script ? script->GetName().ToUTF8() : "?";
    };
    // Read from the file after three pickers that all ended with Cancel: the drag and the copy
    // were stored when they were made.
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), Vireo::KScriptDefs + Vireo::KDescription, name),
        (Rows { "[Reports", "Alpha", "[Inner", "Beta", "Gamma", "Gamma Copy", "]", "]", "-" }));
}
