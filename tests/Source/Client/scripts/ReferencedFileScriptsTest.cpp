// The scripts of a file that the window's file references: listed in the
// extended picker and named in trigger texts while that file is open;
// opened, through its login, only when the user chooses it.
#include "ScriptRuntimeFixture.h"

#include "DialogControls.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "schema/CatalogTree.h"
#include "scripts/ScriptNameFromTrigger.h"
#include "scripts/ScriptPickerExtendedModel.h"
#include "scripts/ScriptPickerManager.h"
#include "scripts/TNScriptPickerExtendedControllerMac.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNScriptCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Picker = TNScriptPickerExtendedControllerMac;
constexpr NSInteger kList = TNCatalogTreeController::kOutlineTag;

// The expected texts are put together from string list 129, so the checks do not depend on its
// wording.
std::string Res129(int16_t index) { return XGetResString(129, index).ToUTF8(); }

// Puts a copy of the primary file into the test directory as Praxis B, gives its Admin account a
// password, and stores a reference to it in the window's file. B starts each test closed; whether
// it can be opened then depends on the logins a test scripts.
class ReferencedFileScriptsTest : public ScriptDialogTest {
protected:
    void SetUp() override
    {
        ScriptDialogTest::SetUp();
        std::filesystem::copy_file(TN_PRIMARY_FILE, BPath());
        // B asks for its account's password: it opens only after a login.
        Vireo::DBFileUserPtr b = OpenB();
        ASSERT_NE(b, nullptr);
        auto* scripts = &dynamic_cast<Vireo::TNFileUser&>(*b).GetScriptCatalog();
        auto start = scripts->FindScriptByName(u"Start Practice Day");
        ASSERT_NE(start, nullptr);
        // Read while B is open: the triggers name the script by this number also when B is closed.
        m_start = start->GetKey();
        // The calls checked with ASSERT_FALSE return an error, which is false on success.
        ASSERT_FALSE(Vireo::DBUserAccountCatalog(b->GetFile()).SetPassword(u"Admin", u"b-secret"));
        m_session.CloseFileUser(b);

        Vireo::DBFileRefCatalog refs(m_fu->GetFile());
        Vireo::DBFileReference ref(refs);
        ASSERT_FALSE(ref.Create(u"Praxis B"));
        ASSERT_FALSE(ref.SetUniversalPathListFromString(u"file:Praxis B.tnp12", u"\r"));
        ASSERT_FALSE(ref.Commit());
        m_reference = ref.GetKey();
        // The set-up opened B itself, so the logins asked until here are forgotten and a test
        // counts its own.
        UI().asked.clear();
    }
    void TearDown() override
    {
        // A test may end with B still open, by design or after a failed assertion, so it is closed
        // before the base class tears down.
        if (Vireo::DBFileUserPtr b = FindB())
            m_session.CloseFileUser(b);
        ScriptDialogTest::TearDown();
    }
    std::filesystem::path BPath() const { return m_dir / "Praxis B.tnp12"; }
    tn::test::ScriptedSessionUI& UI() { return dynamic_cast<tn::test::ScriptedSessionUI&>(m_session.GetUI()); }
    // The login is there for this one opening and is cleared afterwards, so a later attempt to
    // open B finds no answer waiting.
    Vireo::DBFileUserPtr OpenB()
    {
        UI().logins = { { u"Admin", u"b-secret" } };
        Vireo::DBFileUserPtr b;
        EXPECT_FALSE(m_session.OpenFileUser(b, { BPath() }));
        UI().logins.clear();
        return b;
    }
    // Looks through the session's open files by file name and gives an empty pointer while B is
    // closed.
    Vireo::DBFileUserPtr FindB() const
    {
        std::vector<Vireo::DBFileUserPtr> open;
        m_session.GetFileUserListCopy(open);
        for (const auto& user : open)
            if (user->GetFile().GetPath().filename() == "Praxis B.tnp12")
                return user;
        return {};
    }
    Vireo::ScriptTrigger Trigger() const
    {
        Vireo::ScriptTrigger trigger(Vireo::ScriptTrigger::kOnRecordLoad);
        trigger.SetScriptNumber(m_start);
        trigger.SetFileReferenceKey(m_reference);
        return trigger;
    }
    static std::vector<std::string> Names(const CatalogTree* tree)
    {
        std::vector<std::string> names;
        // A null tree gives an empty list; otherwise the loop ends at the first row that has no
        // node.
        for (size_t row = 0; tree && tree->GetNode(row); ++row)
            names.push_back(tree->GetNode(row)->name.ToUTF8());
        return names;
    }
    static bool Holds(const std::vector<std::string>& names, const char* name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    Vireo::TNScript::Key m_start = 0;
    Vireo::HBAbstractKey m_reference;
};

// Showing a trigger text or the extended picker over B never opens B nor
// asks for a login: while B is closed its script is not available, while
// it is open its name and scripts are shown.
TEST_F(ReferencedFileScriptsTest, TriggerTextsAndThePickerShowTheOtherFileOnlyWhileItIsOpen)
{
    const std::string unknown = Res129(154), in = Res129(155), external = Res129(156), missing = Res129(157);
    const std::string open = Res129(1018), close = Res129(1019);
    const std::string where = in + open + "Praxis B" + close, script = open + "Start Practice Day" + close;
    // Closed, the long form still names the file B and adds that it is missing, while the short
    // form is just the text for an unknown script.
    const struct {
        const char* what;
        bool bOpen;
        bool longForm;
        std::string text;
    } cases[] = {
        { "closed, long", false, true, unknown + where + " " + missing },
        { "closed, short", false, false, unknown },
        { "open, long", true, true, "(Start Practice Day)" + where },
        { "open, short", true, false, external + ": " + script },
    };
    Vireo::DBFileUserPtr b;
    // The closed cases have to stand before the open ones: B is opened at the first case that
    // needs it and stays open until after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bOpen && !b)
            b = OpenB();
        // Cleared after OpenB, whose own login would otherwise be counted against the text and the
        // picker.
        UI().asked.clear();
        Vireo::unistring text;
        ScriptNameFromTrigger(*m_fu, Trigger(), text, c.longForm);
        EXPECT_EQ(text.ToUTF8(), c.text);

        Vireo::TNScript::Key key = m_start;
        // The reference's serial key as the data source makes the model start on B and not on the
        // current file, which the assertion below confirms.
        uint64_t source = m_reference.GetSerialKeyValue();
        Vireo::unistring parameter;
        ScriptPickerExtendedModel model(File(), key, source, parameter, false);
        ASSERT_FALSE(model.GetDataSources().IsCurrentFileSelected());
        const std::vector<std::string> listed = Names(model.GetTree());
        EXPECT_EQ(model.GetScriptCatalog() != nullptr, c.bOpen);
        EXPECT_EQ(Holds(listed, "Start Practice Day"), c.bOpen);
        EXPECT_EQ(Holds(listed, "New Appointment"), c.bOpen);
        EXPECT_TRUE(UI().asked.empty()) << "no login was asked";
        // The window's own file is one user; B is the second while it is open.
        EXPECT_EQ(m_session.GetFileUserCount(), c.bOpen ? 2u : 1u) << "nothing was opened";
    }
    if (b)
        m_session.CloseFileUser(b);
}

// Chosen in the picker's data-source pop-up, B opens after its login and
// its scripts are listed; a cancelled login opens nothing and lists none.
TEST_F(ReferencedFileScriptsTest, ChoosingTheOtherFileInThePickerOpensItAfterItsLogin)
{
    // The cancelled round comes first: once logged in, B stays open and there would be no login
    // left to cancel.
    for (const bool login : { false, true }) {
        SCOPED_TRACE(login ? "logged in" : "login cancelled");
        UI().asked.clear();
        // With no login scripted, the question for one counts as cancelled.
        if (login)
            UI().logins = { { u"Admin", u"b-secret" } };
        std::vector<std::string> sources, listed;
        // The window ends with 2, Cancel, in both rounds. What is tested is the opening of B by
        // the pop-up, which happens before that.
        NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  auto* popup = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, Picker::kDataSourceTag));
                                  for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                                      sources.push_back(popup->itemAtIndex(i)->title);
                                  const auto it = std::find(sources.begin(), sources.end(), "Praxis B");
                                  ASSERT_NE(it, sources.end());
                                  // The list is read after the choice, since choosing the source
                                  // is what opens B and fills the list.
                                  tn::test::DialogChoose(*w, Picker::kDataSourceTag, NSInteger(it - sources.begin()));
                                  listed = tn::test::DialogListRows(*w, kList);
                                  CocoaPerformClick(tn::test::DialogControl(*w, 2));
                              } });
        Vireo::TNScript::Key key = 0;
        uint64_t source = 0;
        Vireo::unistring parameter;
        EXPECT_FALSE(ScriptPickerManager::PickScriptExtended(File(), key, source, parameter, true));
        EXPECT_EQ(UI().asked.size(), 1u) << "B's login was asked once";
        EXPECT_EQ(FindB() != nullptr, login);
        EXPECT_EQ(Holds(listed, "Start Practice Day"), login);
        EXPECT_EQ(listed.empty(), !login) << "without B nothing is listed";
    }
}

}
