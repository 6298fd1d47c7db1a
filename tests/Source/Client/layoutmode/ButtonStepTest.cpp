// A button's own step in layout mode: saved with the layout as the file
// shows it, carried by copy and paste, taken away by No Action and by a
// performed script as one undo step each, and marked in the context menu.
#include "LayoutModeFixture.h"
#include "SqliteCli.h"

#include "CommandOutput.h"

#include "framework/XMenu.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/LMU_ButtonActionCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSMenu.h"
#include "Plinth/CommandIds.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using LO = Vireo::LayoutObject;

constexpr LO::Key kButton = 30;
constexpr uint32_t kCopy = 57634, kPaste = 57637;

class ButtonStepTest : public tn::test::LayoutModeTest {
protected:
    // The cast is unchecked, so the key must be that of a button object.
    Vireo::ButtonLayoutObject& Button(LO::Key key) { return static_cast<Vireo::ButtonLayoutObject&>(Object(key)); }
    // What xmllint finds at the path in the saved layout that sqlite3 reads
    // from a copy of the file.
    std::string StoredAt(const std::string& xpath)
    {
        // The layout is committed first, because the lookup reads the file and not the layout in
        // memory. False is the result of a commit that went through.
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        // The process id in the name keeps test processes that run side by side from sharing a
        // copy.
        const std::filesystem::path copy
            = std::filesystem::temp_directory_path() / ("buttonstep-" + std::to_string(getpid()) + ".tnp12");
        const std::filesystem::path xml = copy.string() + ".xml";
        // VACUUM INTO refuses a target that already holds data, so a copy left by a broken-off run
        // has to go first.
        std::filesystem::remove(copy);
        EXPECT_EQ(tn::test::Cli(m_fu->GetHBFile().GetPath(), "VACUUM INTO '" + copy.string() + "'", true), "");
        // The stream is a temporary that closes at the end of this statement, so the XML is fully
        // written before xmllint opens it.
        std::ofstream(xml, std::ios::binary) << tn::test::Cli(copy,
            "SELECT CAST(v AS TEXT) FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
            " AND instr(CAST(v AS TEXT), '<layout ') > 0 AND instr(CAST(v AS TEXT), 'name=\"Patient Form\"') > 0",
            true);
        // The path stands in single quotes for the shell, so an XPath passed in must use double
        // quotes only. Error output is joined to the result, which makes a failed lookup show up
        // in the caller's comparison.
        std::string found = tn::test::CommandOutput("xmllint --xpath '" + xpath + "' '" + xml.string() + "' 2>&1");
        if (!found.empty() && found.back() == '\n')
            found.pop_back();
        std::filesystem::remove(copy);
        std::filesystem::remove(xml);
        return found;
    }
    // The title of the marked item of the context menu's button actions.
    std::string MarkedAction()
    {
        Select({ kButton });
        XMenu* menu = LAY_BuildContextMenu(*m_w, kButton);
        // The answer tells three cases apart: no Button Action submenu, a submenu with nothing
        // marked, and the marked title. Were several items marked, the last one would be returned.
        std::string marked = "(no button actions)";
        if (!menu)
            return marked;
        NSMenu* native = menu->GetNativeMenu();
        for (NSInteger i = 0; i < native->numberOfItems(); ++i) {
            NSMenu* actions = native->itemAtIndex(i)->submenu();
            if (!actions || native->itemAtIndex(i)->title() != "Button Action")
                continue;
            marked = "(none marked)";
            for (NSInteger j = 0; j < actions->numberOfItems(); ++j)
                if (actions->itemAtIndex(j)->state() != 0)
                    marked = actions->itemAtIndex(j)->title();
        }
        menu->Destroy();
        return marked;
    }
};

TEST_F(ButtonStepTest, AButtonsOwnStepIsSavedCopiedAndTakenAwayAsOneUndoStep)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::TNScriptStep setField(Vireo::ScriptRuntimeBase::kStepSetField);
    setField.SetFieldSpec(Vireo::TNScriptStep::kField, { u"Patients", u"FirstName", 1 });
    // The value holds quotes, an ampersand and angle brackets, so it comes back unchanged from the
    // file only if it was escaped on saving.
    setField.SetCalculation(Vireo::TNScriptStep::kValue, { u"\"<Zed & co>\"", {}, 0 });
    Button(kButton).SetScriptStep(setField);
    m_w->LayoutEdited();
    Select({ kButton });
    const std::string at = "//object[@key=\"" + std::to_string(kButton) + "\"]/step";
    EXPECT_EQ(StoredAt("string(" + at + "/@id)"), "76");
    EXPECT_EQ(StoredAt("string(" + at + "/field[@n=\"2\"])"), "FirstName");
    EXPECT_EQ(StoredAt("string(" + at + "/calc[@n=\"3\"])"), "\"<Zed & co>\"");
    EXPECT_EQ(MarkedAction(), "Single Step");

    // A pasted copy holds the same step.
    m_w->GetSelectionViewManager()->SetSelection({ kButton });
    LayoutCommands::Handle(*m_w, kCopy);
    // The keys are noted before the paste, so that the check can pick out the one object it adds.
    const std::set<LO::Key> keys = Keys();
    OneUndoStep([&] { LayoutCommands::Handle(*m_w, kPaste); }, [&] {
        const auto added = Added(keys);
        ASSERT_EQ(added.size(), 1u);
        ASSERT_TRUE(added[0]->HasButtonStep());
        EXPECT_TRUE(*added[0]->GetButtonStep() == setField);
    });

    // No Action, and a script chosen to perform, each take the step away.
    const struct {
        const char* what;
        uint32_t id;
        const char* script;
        const char* marked;
    } actions[] = {
        { "no action", cmd::kButtonNoAction, "", "No Action" },
        { "perform script", cmd::kButtonPerformScript, "Show Patient List", "Perform Script" },
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.what);
        // The step is set anew for each case, so the second one has a step to lose whatever the
        // first left behind.
        Button(kButton).SetScriptStep(setField);
        m_w->LayoutEdited();
        Select({ kButton });
        // Takes the place of the script chooser: it names the script of the case and reports a
        // choice made. For No Action the name is empty, which is also the script name expected
        // afterwards.
        const auto picker = [&](TNDocWindow&, Vireo::unistring& script, Vireo::unistring&) {
            script = Vireo::unistring::FromUTF8(a.script);
            return true;
        };
        OneUndoStep([&] { LMU_ButtonActionCommand::LAY_SpecfiyButtonAction(*m_w, a.id, picker); }, [&] {
            EXPECT_FALSE(Button(kButton).HasButtonStep());
            EXPECT_EQ(Button(kButton).GetScriptName().ToUTF8(), a.script);
        });
        EXPECT_EQ(MarkedAction(), a.marked);
        // Counting the elements proves the step is gone; string() would give the same empty text
        // for a missing step and an empty one.
        EXPECT_EQ(StoredAt("count(" + at + ")"), "0");
    }
}

}
