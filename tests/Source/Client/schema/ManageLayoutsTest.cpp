// Manage Layouts and the layout picker over a copy of the primary file:
// the window the command opens, what its buttons and the drag do to the
// folder tree, that every change is what the file holds when it is read
// again, Layout Setup from the window, and choosing one layout.
#include "../scripts/ScriptRuntimeFixture.h"

#include "DialogControls.h"
#include "app/TNAppFileUser.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/CLaySetupGenPage.h"
#include "layoutmode/InspectorWindowUI.h"
#include "layoutmode/TNInspectorWindowController.h"
#include "schema/EditLayoutTrigger.h"
#include "schema/LayoutCatalogTree.h"
#include "schema/LayoutPickerManager.h"
#include "schema/ManageLayoutsManager.h"
#include "schema/ManageLayoutsModel.h"
#include "schema/ManageLayoutsUIWrapperMac.h"
#include "schema/TNLayoutPickerControllerMac.h"
#include "schema/TNManageLayoutsControllerMac.h"
#include "scripts/CEditGroupDlog.h"

#include "AppKit/NSButton.h"
#include "CoreGraphics/CGContext.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSolutionStore.h"
#include "StoredCatalogOrder.h"
#include "Stratum/HBAbstractKey.h"

#include "cocoa/TNOutlineView.h"
#include "AppKit/NSEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using C = TNManageLayoutsControllerMac;
using Rows = std::vector<std::string>;
constexpr NSInteger kList = TNCatalogTreeController::kOutlineTag;

// A row as the tree holds it: folders in brackets, what they hold
// indented, separators as "-", layouts left out of the menu with "~".
std::string Row(const CatalogTree& tree, size_t row, const Vireo::TNCatalogOrder& order)
{
    const CatalogTree::Node& node = tree.GetNodes()[row];
    std::string text = node.type == CatalogTree::kSeparator ? "-" : node.name.ToUTF8();
    if (node.type == CatalogTree::kFolder)
        text = "[" + text + "]";
    if (order.Entries()[node.entry].hidden)
        text += "~";
    return std::string(size_t(node.depth) * 2, ' ') + text;
}

Rows TreeRows(Vireo::TNFileUser& file)
{
    LayoutCatalogTree tree(&file);
    tree.RebuildTree();
    Rows rows;
    for (size_t row = 0; row < tree.GetNodes().size(); ++row)
        rows.push_back(Row(tree, row, file.GetLayoutCatalog().GetOrder()));
    return rows;
}

const Rows kPraxis = { "Patient Form", "[Lists]", "  Patient List", "  Appointments", "Therapists", "Invoice~",
    "[Reports]", "  Appointments by Patient", "  Patient Labels" };

class ManageLayoutsTest : public ScriptDialogTest {
protected:
    void TearDown() override
    {
        ManageLayoutsManager::TheManager().DestroyDialog(File());
        ScriptDialogTest::TearDown();
    }
    // The file's window, shown first when it is not.
    NSWindow& Window()
    {
        ManageLayoutsUI* ui = ManageLayoutsManager::TheManager().GetDialog(File());
        if (!ui) {
            EXPECT_TRUE(ManageLayoutsManager::TheManager().ShowDialog(File()));
            ui = ManageLayoutsManager::TheManager().GetDialog(File());
        }
        EXPECT_NE(ui, nullptr);
        return *ui->GetWindow();
    }
    C& Controller() { return *NSDynamicCast<C>(Window().windowController()); }
    NSControl& Control(NSInteger tag) { return *NSDynamicCast<NSControl>(tn::test::DialogControl(Window(), tag)); }
    void Click(NSInteger tag) { CocoaPerformClick(&Control(tag)); }
    void Select(const std::vector<NSInteger>& rows)
    {
        NSTableView& list = *NSDynamicCast<NSTableView>(&Control(kList));
        list.selectRowIndexes(NSIndexSet(rows.begin(), rows.end()), false);
    }
    Rows Shown() { return tn::test::DialogListRows(Window(), kList); }
    std::vector<size_t> Selected() { return Controller().selectedNodes(); }
    // What a fresh read of the file gives.
    Rows Stored()
    {
        Vireo::TNLayoutCatalog layouts;
        Vireo::TNScriptCatalog scripts;
        Vireo::TNCustomMenuCatalog menus;
        Vireo::TNCustomMenuSetCatalog sets;
        EXPECT_FALSE(Vireo::TNSolutionStore::Load(*m_fu, layouts, scripts, menus, sets));
        Vireo::TNLayoutCatalog kept = m_fu->GetLayoutCatalog();
        m_fu->GetLayoutCatalog() = layouts;
        Rows rows = TreeRows(*m_fu);
        m_fu->GetLayoutCatalog() = kept;
        return rows;
    }
    static void AnswerName(const std::string& name, NSInteger button = 1)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [name, button](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CEditGroupDlog::kNameEdit))
                                      ->setStringValue(name);
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
    }
    static void AnswerAlert(NSModalResponse button) { NSModalAnswers::push({ button, 0, {} }); }
    bool Enabled(NSInteger tag) { return Control(tag).isEnabled(); }
};

// One window a file: the layouts in their folders with their table
// occurrences and menu sets, the window's layout selected, the file's name
// in the title. Close forgets it.
TEST_F(ManageLayoutsTest, OneWindowAFileShowsTheLayoutTree)
{
    NSWindow& w = Window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.title(), "Manage Layouts for “Praxis”");
    EXPECT_EQ(Shown(), (Rows { "Patient Form", "Lists", "Patient List", "Appointments", "Therapists", "Invoice",
                           "Reports", "Appointments by Patient", "Patient Labels" }));
    EXPECT_EQ(TreeRows(*m_fu), kPraxis);
    NSTableView& list = *NSDynamicCast<NSTableView>(&Control(kList));
    auto text = [&](const char* column, NSInteger row) {
        NSRef<NSObject> value
            = list.dataSource()->tableViewObjectValueForTableColumnRow(list, list.tableColumnWithIdentifier(column), row);
        auto* s = NSDynamicCast<NSString>(value.get());
        return s ? std::string(s->UTF8String()) : std::string("(not text)");
    };
    EXPECT_EQ(text("associatedTable", 3), "Appointments");
    EXPECT_EQ(text("associatedTable", 1), "");
    EXPECT_EQ(text("menuSet", 0), "[File Default]");
    EXPECT_EQ(Selected(), (std::vector<size_t> { size_t(list.selectedRow()) }));
    EXPECT_EQ(Shown()[Selected()[0]], "Patient Form");

    EXPECT_TRUE(ManageLayoutsManager::TheManager().ShowDialog(File()));
    EXPECT_EQ(&Window(), &w) << "a second call shows the same window";

    Click(C::kCloseTag);
    EXPECT_EQ(ManageLayoutsManager::TheManager().GetDialog(File()), nullptr);
    EXPECT_FALSE(w.isVisible());
}

// Which buttons work follows the selection: Edit one node but not a
// separator, Open needs a layout, and Delete keeps the file's only layout
// while a folder may still go. Making layouts waits for the new-layout
// command, folders and separators do not.
TEST_F(ManageLayoutsTest, TheButtonsFollowTheSelection)
{
    struct Case {
        const char* what;
        std::vector<NSInteger> rows;
        bool edit, duplicate, remove, open;
    };
    const Case cases[] = {
        { "nothing", {}, false, false, false, false },
        { "one layout", { 0 }, true, true, true, true },
        { "a folder", { 1 }, true, true, true, false },
        { "a folder and a layout", { 1, 4 }, false, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.rows);
        EXPECT_EQ(Enabled(C::kEditTag), c.edit);
        EXPECT_EQ(Enabled(C::kDuplicateTag), c.duplicate);
        EXPECT_EQ(Enabled(C::kDeleteTag), c.remove);
        EXPECT_EQ(Enabled(C::kOpenTag), c.open);
        EXPECT_EQ(NSDynamicCast<NSButton>(&Control(C::kEditTag))->keyEquivalent(), c.edit ? "\r" : "");
    }
    EXPECT_FALSE(Enabled(C::kNewTag));
    auto& menu = *NSDynamicCast<NSPopUpButton>(&Control(C::kNewMenuTag));
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_FALSE(menu.itemAtIndex(0)->enabled);
    EXPECT_TRUE(menu.itemAtIndex(1)->enabled);

    // With one layout left, it stays; its folder may still go.
    Vireo::TNLayoutCatalog& layouts = m_fu->GetLayoutCatalog();
    for (uint32_t key : layouts.GetOrder().MemberKeys())
        if (layouts.Count() > 1 && key != m_w->GetLayoutKey())
            layouts.DeleteLayout(key);
    Controller().catalogTree()->RebuildTree();
    Controller().refreshUI();
    ASSERT_EQ(Shown(), (Rows { "Patient Form", "Lists", "Reports" }));
    Select({ 0 });
    EXPECT_FALSE(Enabled(C::kDeleteTag));
    Select({ 1 });
    EXPECT_TRUE(Enabled(C::kDeleteTag));
}

// Folders and separators land after the selected node (into a selected
// folder as its first member), duplicates after the originals with copy
// names, a drag moves nodes into a folder or before a row, the check box
// and its column take layouts out of the menu, Edit renames a folder, and
// Delete asks and takes a folder with what it holds. The file holds each
// change; a refused name or move changes nothing.
TEST_F(ManageLayoutsTest, EveryEditIsStoredInTheFile)
{
    const auto choose = [&](int kind) {
        auto& menu = *NSDynamicCast<NSPopUpButton>(&Control(C::kNewMenuTag));
        menu.selectItemAtIndex(kind - 1);
        menu.performClick(&menu);
    };
    Select({ 4 });
    AnswerName("Staff");
    choose(C::kNewFolder);
    Rows expected = { "Patient Form", "[Lists]", "  Patient List", "  Appointments", "Therapists", "[Staff]", "Invoice~",
        "[Reports]", "  Appointments by Patient", "  Patient Labels" };
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Selected(), (std::vector<size_t> { 5 }));

    choose(C::kNewSeparator);
    expected.insert(expected.begin() + 6, "  -");
    EXPECT_EQ(Stored(), expected);

    AnswerName("Ignored", 2);
    choose(C::kNewFolder);
    EXPECT_EQ(Stored(), expected) << "a cancelled folder name makes nothing";

    // Therapists into Staff, then Invoice before Patient Form.
    NSTableView& list = *NSDynamicCast<NSTableView>(&Control(kList));
    EXPECT_TRUE(list.dragRowsToRow({ 4 }, 5, NSTableViewDropOn));
    expected = { "Patient Form", "[Lists]", "  Patient List", "  Appointments", "[Staff]", "  -", "  Therapists",
        "Invoice~", "[Reports]", "  Appointments by Patient", "  Patient Labels" };
    EXPECT_EQ(Stored(), expected);
    EXPECT_TRUE(list.dragRowsToRow({ 7 }, 0, NSTableViewDropAbove));
    std::rotate(expected.begin(), expected.begin() + 7, expected.begin() + 8);
    EXPECT_EQ(Stored(), expected);
    EXPECT_FALSE(list.dragRowsToRow({ 2 }, 0, NSTableViewDropOn)) << "onto a layout";
    EXPECT_FALSE(list.dragRowsToRow({ 5, 6 }, 6, NSTableViewDropAbove)) << "a folder into itself";
    EXPECT_EQ(Stored(), expected);

    // Lists with its two layouts, after itself.
    Select({ 2 });
    Click(C::kDuplicateTag);
    expected.insert(expected.begin() + 5, { "[Lists Copy]", "  Patient List Copy", "  Appointments Copy" });
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Shown()[Selected()[0]], "Lists Copy");

    // Mixed: the box shows it; a click puts both in the menu.
    Select({ 0, 1 });
    EXPECT_EQ(NSDynamicCast<NSButton>(&Control(C::kInMenuTag))->state(), NSControlStateValueMixed);
    Click(C::kInMenuTag);
    expected[0] = "Invoice";
    EXPECT_EQ(Stored(), expected);
    list.clickRowColumn(1, 1);
    expected[1] = "Patient Form~";
    EXPECT_EQ(Stored(), expected);

    Select({ 5 });
    AnswerName("Archive");
    Click(C::kEditTag);
    expected[5] = "[Archive]";
    EXPECT_EQ(Stored(), expected);

    // The alert's go-ahead is its second button.
    AnswerAlert(NSAlertFirstButtonReturn);
    Click(C::kDeleteTag);
    EXPECT_EQ(Stored(), expected) << "Cancel deletes nothing";
    AnswerAlert(NSAlertSecondButtonReturn);
    Click(C::kDeleteTag);
    expected.erase(expected.begin() + 5, expected.begin() + 8);
    EXPECT_EQ(Stored(), expected);
    EXPECT_FALSE(m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient List Copy"));
    EXPECT_EQ(Shown()[Selected()[0]], "Staff") << "the node at the place of the deleted one";
}

// A slow click on a folder's name edits it in place and Return stores
// what was typed; a layout's name, and the other columns, are not edited
// there.
TEST_F(ManageLayoutsTest, AFolderIsRenamedInPlace)
{
    const struct {
        const char* row;
        NSInteger column;
        bool edits;
        const char* stored;
    } cases[] = { { "Therapists", 0, false, "[Lists]" }, { "Lists", 2, false, "[Lists]" }, { "Lists", 0, true, "[Clinics]" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.column));
        auto& list = *NSDynamicCast<TNOutlineView>(&Control(kList));
        const Rows shown = Shown();
        const NSInteger row = std::find(shown.begin(), shown.end(), c.row) - shown.begin();
        ASSERT_LT(size_t(row), shown.size());
        Select({ row });
        auto up = NSEvent::mouseEvent(NSEventTypeLeftMouseUp, {}, 0, 0, Window().windowNumber(), 1);
        Controller().outlineViewSlowClickedMouseAtColumnRow(list, *up, c.column, row);
        NSTextField* editor = list.currentEditor();
        EXPECT_EQ(editor != nullptr, c.edits);
        if (editor) {
            EXPECT_EQ(editor->stringValue(), c.row);
            editor->selectText();
            editor->insertText(u"Clinics");
            editor->keyDown(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, Window().windowNumber(), "\r", "\r", false, 0));
            EXPECT_EQ(list.currentEditor(), nullptr);
            EXPECT_EQ(Shown()[Selected()[0]], "Clinics");
        }
        EXPECT_EQ(Stored()[1], c.stored);
    }
}

// Deleting the layout a window shows moves the window to the layout at its
// place.
TEST_F(ManageLayoutsTest, AWindowOnADeletedLayoutGoesToTheNext)
{
    ASSERT_EQ(m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->GetName().ToUTF8(), "Patient Form");
    Select({ 0 });
    AnswerAlert(NSAlertSecondButtonReturn);
    Click(C::kDeleteTag);
    EXPECT_FALSE(m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form"));
    EXPECT_EQ(m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->GetName().ToUTF8(), "Patient List");
}

// Open brings a window on each selected layout, opening one only where no
// window shows it.
TEST_F(ManageLayoutsTest, OpenShowsAWindowOnEachLayout)
{
    const size_t before = m_fu->GetWindows().size();
    Select({ 0, 1, 3 });
    Click(C::kOpenTag);
    ASSERT_EQ(m_fu->GetWindows().size(), before + 1) << "the form is shown already, a folder opens nothing";
    bool appointments = false;
    for (Vireo::TNWindowModel* w : m_fu->GetWindows())
        appointments = appointments || w->GetLayoutKey() == m_fu->GetLayoutCatalog().FindLayoutByName(u"Appointments")->GetKey();
    EXPECT_TRUE(appointments);
    Click(C::kOpenTag);
    EXPECT_EQ(m_fu->GetWindows().size(), before + 1);
}

// Edit runs Layout Setup for the layout: OK stores what changed, Cancel
// nothing, for a layout no window edits and for one in layout mode; an
// edit put off by a trigger runs only while the window is open.
TEST_F(ManageLayoutsTest, EditRunsLayoutSetupAndStoresItsChanges)
{
    const auto setup = [&](const char* name, NSInteger button) {
        NSModalAnswers::push({ NSModalResponseStop, 0, [name, button](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  NSTabView* tabs = nullptr;
                                  for (const auto& view : w->contentView()->subviews())
                                      tabs = tabs ? tabs : NSDynamicCast<NSTabView>(view.get());
                                  ASSERT_NE(tabs, nullptr);
                                  auto* field = NSDynamicCast<NSTextField>(
                                      tabs->tabViewItemAtIndex(0)->viewWithTag(CLaySetupGenPage::kName));
                                  ASSERT_NE(field, nullptr);
                                  field->setStringValue(name);
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
    };
    Select({ 3 });
    setup("Calendar", 2);
    Click(C::kEditTag);
    EXPECT_EQ(Stored()[3], "  Appointments");
    setup("Calendar", 1);
    Click(C::kEditTag);
    EXPECT_EQ(Stored()[3], "  Calendar");
    EXPECT_EQ(Shown()[3], "Calendar");

    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    Select({ 0 });
    setup("Patient Card", 1);
    Click(C::kEditTag);
    EXPECT_EQ(Stored()[0], "Patient Card");
    EXPECT_EQ(m_w->GetLayout()->GetName().ToUTF8(), "Patient Card");
    EXPECT_TRUE(m_w->IsLayoutOpen());

    // An edit a trigger put off runs again while the window is open.
    const uint32_t therapists = m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists")->GetKey();
    setup("Staff", 1);
    EditLayoutTrigger(File(), therapists).PerformAction(*m_w);
    EXPECT_EQ(m_fu->GetLayoutCatalog().GetLayout(therapists)->GetName().ToUTF8(), "Staff");
    Click(C::kCloseTag);
    EditLayoutTrigger(File(), therapists).PerformAction(*m_w);
}

// An open inspector is out of the way while a layout's setup runs.
TEST_F(ManageLayoutsTest, TheInspectorStepsAsideWhileALayoutIsSetUp)
{
    auto& inspector = dynamic_cast<InspectorWindowUI&>(InspectorUI::GetInstance());
    inspector.SetEnabled(true);
    ASSERT_FALSE(inspector.Controllers().empty());
    NSWindow* shown = inspector.Controllers().front()->window();
    ASSERT_TRUE(shown && shown->isVisible());
    bool visibleDuringSetup = true;
    NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                              visibleDuringSetup = shown->isVisible();
                              if (w)
                                  CocoaPerformClick(tn::test::DialogControl(*w, 2));
                          } });
    Select({ 3 });
    Click(C::kEditTag);
    EXPECT_FALSE(visibleDuringSetup);
    EXPECT_TRUE(shown->isVisible()) << "back after the setup";
    EXPECT_TRUE(inspector.IsEnabled());
    inspector.SetEnabled(false);
}

// The picker shows the file's layouts (of one table with a filter, folders
// kept), opens on the caller's layout, takes only a layout, and Cancel
// leaves the caller's key.
TEST_F(ManageLayoutsTest, ThePickerTakesOneLayout)
{
    Vireo::TNLayoutCatalog& layouts = m_fu->GetLayoutCatalog();
    const uint32_t form = layouts.FindLayoutByName(u"Patient Form")->GetKey();
    const uint32_t list = layouts.FindLayoutByName(u"Patient List")->GetKey();
    // The run ends with the response; the key changes only through OK.
    const auto pick = [&](uint32_t& key, const Vireo::DBTableProxy* filter, const char* click, NSInteger button,
                          Rows* rows = nullptr, std::string* selected = nullptr) {
        NSModalAnswers::push({ button, 0, [&, click, button](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  auto& c = *NSDynamicCast<TNLayoutPickerControllerMac>(w->windowController());
                                  if (rows)
                                      *rows = tn::test::DialogListRows(*w, kList);
                                  if (selected)
                                      *selected = c.currentRow() >= 0 ? tn::test::DialogListRows(*w, kList)[size_t(c.currentRow())] : "(none)";
                                  if (click)
                                      tn::test::DialogPickRow(*w, kList, click);
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
        return LayoutPickerManager::PickLayout(File(), filter, key);
    };
    uint32_t key = form;
    Rows rows;
    std::string selected;
    EXPECT_EQ(pick(key, nullptr, "Patient List", 1, &rows, &selected), 1);
    EXPECT_EQ(key, list);
    EXPECT_EQ(selected, "Patient Form");
    EXPECT_EQ(rows.size(), kPraxis.size());
    EXPECT_EQ(pick(key, nullptr, "Reports", 1), 1);
    EXPECT_EQ(key, list) << "a folder is not a layout";
    EXPECT_EQ(pick(key, nullptr, "Therapists", 2), 2);
    EXPECT_EQ(key, list);

    Vireo::DBSchema& schema = m_fu->GetSchema();
    Vireo::DBTableProxy patients(*m_fu, schema.FindTableAlias(u"Patients"));
    key = 0;
    EXPECT_EQ(pick(key, &patients, "Patient Labels", 1, &rows, &selected), 1);
    EXPECT_EQ(rows, (Rows { "Patient Form", "Lists", "Patient List", "Reports", "Patient Labels" }));
    EXPECT_EQ(selected, "(none)");
    EXPECT_EQ(key, layouts.FindLayoutByName(u"Patient Labels")->GetKey());
}


// In the picker a double click on a folder closes or opens it, kept with
// the folder in the file while the Layouts menu's order stays; the search
// lists layouts flat with their paths, and the folder pop-up narrows the
// list to one folder.
TEST_F(ManageLayoutsTest, ThePickerFoldsSearchesAndNarrowsToAFolder)
{
    const auto name = [this](uint32_t key) {
        auto layout = m_fu->GetLayoutCatalog().GetLayout(key);
        return layout ? layout->GetName().ToUTF8() : "?";
    };
    const Vireo::HBAbstractKey orderKey = Vireo::KLayoutDefs + Vireo::KDescription;
    const Rows before = tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name);
    const auto pick = [&](const std::function<void(NSWindow&)>& action) {
        NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w);
                              } });
        uint32_t key = 0;
        EXPECT_EQ(LayoutPickerManager::PickLayout(File(), nullptr, key), 2);
    };
    const auto column = [](NSWindow& w, size_t index) {
        auto& list = *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, kList));
        Rows out;
        for (NSInteger r = 0; r < list.numberOfRows() && index < list.tableColumns().size(); ++r)
            out.push_back(NSDynamicCast<NSString>(
                list.dataSource()->tableViewObjectValueForTableColumnRow(list, list.tableColumns()[index].get(), r).get())
                              ->UTF8String());
        return out;
    };
    pick([&](NSWindow& w) {
        tn::test::DialogPickRow(w, kList, "Reports");
        auto& list = *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, kList));
        list.clickRowColumn(list.selectedRow(), 0, 2);
        EXPECT_EQ(tn::test::DialogListRows(w, kList),
            (Rows { "Patient Form", "Lists", "Patient List", "Appointments", "Therapists", "Invoice", "Reports" }));
    });
    Rows closed = before;
    ASSERT_NE(std::find(closed.begin(), closed.end(), "[Reports"), closed.end());
    std::replace(closed.begin(), closed.end(), std::string("[Reports"), std::string("[Reports+"));
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name), closed);
    EXPECT_EQ(Stored(), kPraxis) << "what the Layouts menu shows stays";

    ASSERT_FALSE(m_fu->LoadSolution());
    pick([&](NSWindow& w) {
        EXPECT_EQ(tn::test::DialogListRows(w, kList).size(), 7u) << "still closed";
        auto& search = *NSDynamicCast<NSTextField>(tn::test::DialogControl(w, TNCatalogTreeController::kSearchTag));
        search.selectText();
        search.insertText(u"patient");
        EXPECT_EQ(tn::test::DialogListRows(w, kList),
            (Rows { "Patient Form", "Patient List", "Appointments by Patient", "Patient Labels" }));
        EXPECT_EQ(column(w, 2),
            (Rows { "/Patient Form", "/Lists/Patient List", "/Reports/Appointments by Patient", "/Reports/Patient Labels" }));
        search.selectText();
        search.insertText(u"");
        auto& folders = *NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(w, TNCatalogTreeController::kFolderMenuTag));
        ASSERT_EQ(folders.numberOfItems(), 3);
        ASSERT_NE(folders.itemAtIndex(1), nullptr);
        EXPECT_EQ(folders.itemAtIndex(1)->title, "Lists");
        tn::test::DialogChoose(w, TNCatalogTreeController::kFolderMenuTag, 1);
        EXPECT_EQ(tn::test::DialogListRows(w, kList), (Rows { "Lists", "Patient List", "Appointments" }));
        // A double click opens Reports again.
        tn::test::DialogChoose(w, TNCatalogTreeController::kFolderMenuTag, 0);
        tn::test::DialogPickRow(w, kList, "Reports");
        auto& list = *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, kList));
        list.clickRowColumn(list.selectedRow(), 0, 2);
        EXPECT_EQ(tn::test::DialogListRows(w, kList).size(), kPraxis.size());
    });
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name), before);
}


// Manage Layouts shows the folders as they were left: a double click
// closes "Reports" in the file (the Layouts menu stays as it was), and a
// later window shows it closed. A search lists the matches flat with their
// paths in a column the other columns make room for; the folder pop-up
// narrows the list to one folder.
TEST_F(ManageLayoutsTest, TheWindowFoldsSearchesAndNarrowsToAFolder)
{
    const auto name = [this](uint32_t key) {
        auto layout = m_fu->GetLayoutCatalog().GetLayout(key);
        return layout ? layout->GetName().ToUTF8() : "?";
    };
    const Vireo::HBAbstractKey orderKey = Vireo::KLayoutDefs + Vireo::KDescription;
    const Rows before = tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name);
    NSTableView& list = *NSDynamicCast<NSTableView>(&Control(kList));
    const auto column = [](NSTableView& table, const char* id) {
        Rows out;
        NSTableColumn* c = table.tableColumnWithIdentifier(id);
        for (NSInteger r = 0; c && r < table.numberOfRows(); ++r)
            out.push_back(
                NSDynamicCast<NSString>(table.dataSource()->tableViewObjectValueForTableColumnRow(table, c, r).get())
                    ->UTF8String());
        return out;
    };
    EXPECT_EQ(Shown().size(), kPraxis.size()) << "a file of an older build opens with every folder open";
    // Blue of the pixel of the row's triangle, at a point inside it when it
    // points down (open) and outside when it points right (closed); and of
    // its centre, inside both.
    const auto triangle = [](NSTableView& table, NSInteger row) {
        const CGRect bounds = table.bounds();
        CGContextRef context = CGContext::CreateImage(int(bounds.size.width), int(bounds.size.height));
        table.drawRect(*context, bounds);
        const double cx = NSTableView::kDisclosureWidth / 2;
        const double cy = bounds.size.height - NSTableView::kHeaderHeight - double(row + 1) * table.rowHeight()
            + table.rowHeight() / 2;
        const auto blue = [&](double x, double y) { return int(context->PixelAt(int(x), int(bounds.size.height - y)) & 0xFF); };
        return std::pair { blue(cx - 3, cy + 2), blue(cx, cy) };
    };
    const Rows all = Shown();
    const NSInteger reports = NSInteger(std::find(all.begin(), all.end(), "Reports") - all.begin());
    const NSInteger form = NSInteger(std::find(all.begin(), all.end(), "Patient Form") - all.begin());
    const auto [openEdge, openCentre] = triangle(list, reports);
    EXPECT_LT(openEdge, 110) << "an open folder's triangle points down";
    EXPECT_LT(openCentre, 150);
    EXPECT_GT(triangle(list, form).second, 200) << "a layout has no triangle";
    tn::test::DialogPickRow(Window(), kList, "Patient Form");
    // A click on the triangle closes the folder and leaves the selection.
    list.clickRowColumn(reports, 0, 1, NSTableView::kDisclosureWidth / 2);
    EXPECT_EQ(Shown(), (Rows { "Patient Form", "Lists", "Patient List", "Appointments", "Therapists", "Invoice", "Reports" }));
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_EQ(Controller().catalogTree()->GetNode(Selected()[0])->name.ToUTF8(), "Patient Form");
    const auto [closedEdge, closedCentre] = triangle(list, reports);
    // The probe lies on the closed triangle's antialiased edge: lighter.
    EXPECT_GT(closedEdge, openEdge + 60) << "a closed folder's triangle points right";
    EXPECT_LT(closedCentre, 150);
    Rows closed = before;
    std::replace(closed.begin(), closed.end(), std::string("[Reports"), std::string("[Reports+"));
    EXPECT_EQ(tn::test::StoredOrder(m_fu->GetHBFile().GetPath(), orderKey, name), closed);
    EXPECT_EQ(Stored(), kPraxis) << "what the Layouts menu shows stays";

    ManageLayoutsManager::TheManager().DestroyDialog(File());
    ASSERT_FALSE(m_fu->LoadSolution());
    NSTableView& again = *NSDynamicCast<NSTableView>(&Control(kList));
    EXPECT_EQ(Shown().size(), 7u) << "still closed";
    const double nameWidth = again.tableColumnWithIdentifier("layoutName")->width();
    const double tableWidth = again.tableColumnWithIdentifier("associatedTable")->width();
    auto& search = *NSDynamicCast<NSTextField>(&Control(TNCatalogTreeController::kSearchTag));
    search.selectText();
    search.insertText(u"patient");
    EXPECT_EQ(Shown(), (Rows { "Patient Form", "Patient List", "Appointments by Patient", "Patient Labels" }));
    NSTableView& searched = *NSDynamicCast<NSTableView>(&Control(kList));
    EXPECT_EQ(column(searched, "path"),
        (Rows { "/Patient Form", "/Lists/Patient List", "/Reports/Appointments by Patient", "/Reports/Patient Labels" }));
    EXPECT_EQ(searched.tableColumnWithIdentifier("layoutName")->width(), nameWidth - 50);
    EXPECT_EQ(searched.tableColumnWithIdentifier("associatedTable")->width(), tableWidth - 50);
    ASSERT_NE(searched.tableColumnWithIdentifier("path"), nullptr);
    // The path column takes what the others gave and what the list had left.
    double others = 0;
    for (const auto& c : searched.tableColumns())
        if (c->identifier() != "path")
            others += c->width();
    EXPECT_EQ(searched.tableColumnWithIdentifier("path")->width(), searched.frame().size.width - others);
    EXPECT_GE(searched.tableColumnWithIdentifier("path")->width(), 150);
    // A search row is the layout it shows.
    tn::test::DialogPickRow(Window(), kList, "Patient Labels");
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_EQ(Controller().catalogTree()->GetNode(Selected()[0])->name.ToUTF8(), "Patient Labels");
    EXPECT_TRUE(Enabled(C::kOpenTag));
    search.selectText();
    search.insertText(u"");
    EXPECT_EQ(searched.tableColumnWithIdentifier("path"), nullptr);
    EXPECT_EQ(searched.tableColumnWithIdentifier("layoutName")->width(), nameWidth);

    auto& folders = *NSDynamicCast<NSPopUpButton>(&Control(TNCatalogTreeController::kFolderMenuTag));
    ASSERT_EQ(folders.numberOfItems(), 3);
    EXPECT_EQ(folders.itemAtIndex(1)->title, "Lists");
    tn::test::DialogChoose(Window(), TNCatalogTreeController::kFolderMenuTag, 1);
    EXPECT_EQ(Shown(), (Rows { "Lists", "Patient List", "Appointments" }));
    tn::test::DialogChoose(Window(), TNCatalogTreeController::kFolderMenuTag, 0);
    EXPECT_EQ(Shown().size(), 7u);
}
}

namespace {

// A new layout lands where a new folder would: after the selected layout,
// as the first member of a selected folder, at the end without selection.
TEST_F(ManageLayoutsTest, ANewLayoutLandsAfterTheSelectedNode)
{
    struct Case {
        int row;
        size_t at;
    };
    for (Case c : { Case { 0, 1 }, Case { 1, 2 }, Case { 7, 8 }, Case { -1, 9 } }) {
        SCOPED_TRACE(c.row);
        ManageLayoutsModel model(File());
        LayoutCatalogTree& tree = *model.GetLayoutTree();
        model.SetShiftCount(tree.NewItemShift(c.row));
        auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>();
        layout->SetName(u"New " + Vireo::unistring::FromUTF8(std::to_string(c.row + 1)));
        ASSERT_FALSE(m_fu->GetLayoutCatalog().AddLayout(layout));
        model.SetShiftCount(0);
        tree.RebuildTree();
        EXPECT_EQ(tree.GetRow(layout->GetKey()), int(c.at));
        ASSERT_FALSE(m_fu->GetLayoutCatalog().DeleteLayout(layout->GetKey()));
    }
}

}
