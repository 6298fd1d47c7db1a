#include "ScriptRuntimeFixture.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "DialogControls.h"
#include "app/TNAppFileUser.h"
#include "calc/CalcDialogControllerMac.h"
#include "calc/CalcTextView.h"
#include "framework/CocoaBridge.h"
#include "schema/ScriptCatalogTree.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/NativeScriptStepParameter.h"
#include "scripts/ScriptPickerManager.h"
#include "scripts/ScriptView.h"
#include "scripts/TNScriptPickerExtendedControllerMac.h"
#include "Trellis/TNScriptCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Vireo::TNCatalogOrder;
using Vireo::TNScriptStep;
using Picker = TNScriptPickerExtendedControllerMac;
constexpr NSInteger kList = TNCatalogTreeController::kOutlineTag;

TNCatalogOrder::Entry E(TNCatalogOrder::EntryKind kind, uint32_t key = 0, const char16_t* name = u"")
{
    return { kind, key, Vireo::unistring(name), false };
}

std::string Row(const CatalogTree::Node& node)
{
    return std::string(size_t(node.depth) * 2, ' ') + (node.type == CatalogTree::kFolder ? "[" : "")
        + (node.type == CatalogTree::kSeparator ? "-" : node.name.ToUTF8())
        + (node.type == CatalogTree::kFolder ? "]" : "");
}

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
            m_keys.push_back(script->GetKey());
        }
        // Reports holds Alpha and the folder Inner with Beta; then a
        // separator and Gamma.
        scripts.GetOrder().SetEntries({ E(TNCatalogOrder::kFolder, 0, u"Reports"), E(TNCatalogOrder::kMember, m_keys[0]),
            E(TNCatalogOrder::kFolder, 0, u"Inner"), E(TNCatalogOrder::kMember, m_keys[1]),
            E(TNCatalogOrder::kEndFolder), E(TNCatalogOrder::kEndFolder), E(TNCatalogOrder::kSeparator),
            E(TNCatalogOrder::kMember, m_keys[2]) });
    }
    TNAppFileUser& File() { return dynamic_cast<TNAppFileUser&>(*m_fu); }
    static Picker& Controller(NSWindow& w) { return *NSDynamicCast<Picker>(w.windowController()); }
    static NSTextField& Parameter(NSWindow& w)
    {
        return *NSDynamicCast<NSTextField>(tn::test::DialogControl(w, Picker::kCalcFieldTag));
    }
    static void Type(NSTextField& field, const char* text)
    {
        field.selectText();
        field.insertText(Vireo::unistring::FromUTF8(text).str());
    }
    // The title of the button Return presses.
    static std::string DefaultButton(NSWindow& w)
    {
        for (NSInteger tag : { 1, 2 })
            if (auto* b = NSDynamicCast<NSButton>(tn::test::DialogControl(w, tag)); b && b->keyEquivalent() == "\r")
                return b->title();
        return "(none)";
    }
    // Runs the extended picker; the action works the window, the run ends
    // with the response.
    bool Pick(Vireo::TNScript::Key& key, Vireo::unistring& parameter, NSInteger response,
        std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ response, 0, [action](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w);
                              } });
        uint64_t dataSource = 0;
        const bool confirmed = ScriptPickerManager::PickScriptExtended(File(), key, dataSource, parameter, false);
        EXPECT_EQ(dataSource, 0u);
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
    EXPECT_EQ(tree.GetNodes()[3].parents, (std::vector<size_t> { 0, 2 }));
    EXPECT_EQ(tree.GetRow(m_keys[1]), 3);
    EXPECT_EQ(tree.GetRow(9999), -1);
    tree.SetSelectedRows({ 0, 1, 4, 5 });
    EXPECT_EQ(tree.GetSelectedKeys(), (std::vector<uint32_t> { m_keys[0], m_keys[2] }));
    tree.SetSelectedKeys({ 9999, m_keys[1], m_keys[1] });
    EXPECT_EQ(tree.GetSelectedKeys(), (std::vector<uint32_t> { m_keys[1] }));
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
        const bool confirmed = Pick(key, parameter, expected != start ? 1 : 2, [&](NSWindow& w) {
            rows = tn::test::DialogListRows(w, kList);
            const NSInteger row = Controller(w).currentRow();
            selected = row >= 0 ? rows[size_t(row)] : "(none)";
            atStart = DefaultButton(w);
            if (c.click) {
                const std::string name = std::string(c.click) == "-" ? rows[4] : c.click;
                tn::test::DialogPickRow(w, kList, name);
            }
            afterClick = DefaultButton(w);
            CocoaPerformClick(tn::test::DialogControl(w, c.button));
        });
        EXPECT_EQ(rows, (std::vector<std::string> { "Reports", "Alpha", "Inner", "Beta", rows.size() > 4 ? rows[4] : "",
                            "Gamma" }));
        EXPECT_EQ(selected, c.selectedAtStart);
        EXPECT_EQ(atStart, c.defaultAtStart);
        EXPECT_EQ(afterClick, c.defaultAfterClick);
        EXPECT_EQ(confirmed, expected != start);
        EXPECT_EQ(key, expected);
    }
}

}
