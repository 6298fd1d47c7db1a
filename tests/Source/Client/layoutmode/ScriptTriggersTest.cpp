// Script triggers over the primary file: the layout's trigger model, the
// text of a trigger's script, and the triggers firing in the modes they
// are set for, with their parameters.
#include "LayoutModeFixture.h"
#include "TriggerTestUtil.h"

#include "layoutmode/LayoutTriggerDialogModel.h"
#include "scripts/ScriptNameFromTrigger.h"

#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNScriptCatalog.h"

#include <string>
#include <vector>

namespace {

using Trigger = Vireo::ScriptTrigger;

std::string Res129(int16_t index) { return Vireo::DBResource::GetResourceString(129, index).ToUTF8(); }

class ScriptTriggersTest : public tn::test::LayoutModeTest {
protected:
    Vireo::TNLayout& L() { return *m_w->GetLayout(); }
    uint32_t ScriptKey(const char16_t* name) { return m_fu->GetScriptCatalog().FindScriptByName(name)->GetKey(); }
    Vireo::ScriptRuntimeBase& Runtime() { return *m_fu->GetScriptRuntime(); }
    // A field of the current therapist as the file holds it.
    std::string Therapist(const char16_t* field)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Therapists");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        Vireo::DBData value;
        EXPECT_FALSE(proxy.GetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), field), 1, value));
        return value.GetAsText().ToUTF8();
    }
    std::string Global(const char16_t* name)
    {
        Vireo::DBData value;
        return Runtime().GetGlobalVariables().GetVariableValue(name, value) ? value.GetAsText().ToUTF8() : "(unset)";
    }
    Trigger Make(uint16_t id, const char16_t* script, uint32_t modes, const char16_t* parameter = nullptr)
    {
        return tn::test::MakeTrigger(*m_fu, id, script, modes, parameter);
    }
    void AddLogScript(const char16_t* name, std::vector<Vireo::TNScriptStep> more = {})
    {
        ASSERT_NE(tn::test::AddLogScript(*m_fu, name, std::move(more)), 0u);
    }
    // What the log scripts noted since the last call.
    std::string TakeLog()
    {
        std::string log = Global(u"$$Log");
        Runtime().GetGlobalVariables().Clear();
        return log;
    }
};



// The model keeps the table's rows, adds a row for an event of the layout
// outside the table, leaves a stored trigger without a script off, and
// writes back only after an edit: on rows set, off rows removed.
TEST_F(ScriptTriggersTest, TheLayoutModelReadsAndWritesTheLayoutsTriggers)
{
    Vireo::TNLayout layout;
    layout.SetScriptTrigger(Make(Trigger::kOnRecordDelete, u"New Appointment", Trigger::kBrowseMode));
    layout.SetScriptTrigger(Trigger { Trigger::kOnModeExit });
    layout.SetScriptTrigger(Make(7, u"Show Patient List", Trigger::kFindMode));
    LayoutTriggerDialogModel model(layout);
    ASSERT_EQ(model.GetCount(), 13u);
    std::vector<std::string> events;
    for (size_t row = 0; row < 12; ++row)
        events.push_back(Trigger::GetEventNameStr(model.GetEntry(int(row))->GetTrigger().GetID()).ToUTF8());
    EXPECT_EQ(events, (std::vector<std::string> { "OnRecordCommit", "OnRecordRevert", "OnLayoutKeystroke", "OnRecordLoad",
                          "OnLayoutEnter", "OnLayoutExit", "OnLayoutSizeChange", "OnModeEnter", "OnModeExit",
                          "OnViewChange", "OnRecordCreate", "OnRecordDelete" }));
    EXPECT_EQ(model.GetEntry(12)->GetTrigger().GetID(), 7);
    EXPECT_EQ(model.GetEntry(12)->GetState(), DialogTriggerEntry::kOn);
    EXPECT_EQ(model.GetEntry(11)->GetState(), DialogTriggerEntry::kOn) << "record delete is the last table row";
    EXPECT_EQ(model.GetEntry(8)->GetState(), DialogTriggerEntry::kOff) << "a trigger without a script";
    EXPECT_EQ(model.IndexOfFirstEnabledItemOrZero(), 11u);
    EXPECT_FALSE(model.IsChanged());
    const Vireo::TNLayout before = layout;
    model.ApplyModelToLayout();
    EXPECT_TRUE(layout.SameAs(before)) << "no edit, nothing written";

    model.GetEntry(12)->SetState(DialogTriggerEntry::kMixed);
    model.GetEntry(11)->SetState(DialogTriggerEntry::kOff);
    model.GetEntry(0)->GetTrigger().SetScriptNumber(ScriptKey(u"New Appointment"));
    model.GetEntry(0)->SetState(DialogTriggerEntry::kOn);
    model.SetChanged();
    model.ApplyModelToLayout();
    std::vector<uint16_t> ids;
    layout.GetScriptTriggerIDs(ids);
    EXPECT_EQ(ids, (std::vector<uint16_t> { 7, Trigger::kOnRecordCommit })) << "mixed kept, off removed, on added";
}

// The script text in its forms: the own file's script, a deleted one, and
// one in a file the file references (never opened here), short and long,
// with and without a parameter.
TEST_F(ScriptTriggersTest, TheScriptTextNamesWhereTheScriptLies)
{
    const std::string in = Res129(155), unknown = Res129(154), external = Res129(156), missing = Res129(157),
                      parameter = Res129(158);
    Trigger own = Make(Trigger::kOnRecordLoad, u"Show Patient List", Trigger::kBrowseMode);
    Trigger withParameter = own;
    withParameter.SetParamText(u"1 + 2");
    Trigger emptyParameter = own;
    emptyParameter.SetParamText(u"");
    Trigger deleted = own;
    deleted.SetScriptNumber(9999);
    Trigger other = own;
    other.SetFileReferenceKey(Vireo::HBAbstractKey::Serial(77));
    struct Case {
        const char* what;
        Trigger trigger;
        bool longForm;
        std::string text;
    };
    const Case cases[] = {
        { "none", Trigger { 1 }, true, "" },
        { "own, long", own, true, "(Show Patient List)" },
        { "own, short", withParameter, false, "(Show Patient List)" },
        { "parameter", withParameter, true, "(Show Patient List); " + parameter + "1 + 2" },
        { "empty parameter", emptyParameter, true, "(Show Patient List)" },
        { "deleted", deleted, true, unknown },
        { "other file, long", other, true, unknown + in + " ()" + " " + missing },
        { "other file, short", other, false, unknown },
    };
    for (const Case& c : cases) {
        Vireo::unistring text;
        ScriptNameFromTrigger(*m_fu, c.trigger, text, c.longForm);
        EXPECT_EQ(text.ToUTF8(), c.text) << c.what;
    }
    EXPECT_FALSE(external.empty());
}



// The therapists layout's record-load trigger runs its script in browse
// mode with the therapist's name and qualification as parameter, not in
// find mode; a mode-enter trigger for find mode only runs on entering find
// mode; the name field's exit trigger tidies what was typed.
TEST_F(ScriptTriggersTest, TriggersFireInTheirModesWithTheirParameters)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    const uint32_t therapists = LayoutKey(u"Therapists");
    ASSERT_FALSE(m_w->GotoLayout(therapists));
    Runtime().OnIdle();
    EXPECT_EQ(Global(u"$$CurrentTherapist"), Therapist(u"Name") + " (" + Therapist(u"Qualification") + ")");
    ASSERT_FALSE(m_w->GotoRecord(1));
    Runtime().OnIdle();
    EXPECT_EQ(Global(u"$$CurrentTherapist"), Therapist(u"Name") + " (" + Therapist(u"Qualification") + ")");

    // The window's copy and the stored layout alike, so that nothing reloads.
    const Trigger modeEnter = Make(Trigger::kOnModeEnter, u"Note Current Therapist", Trigger::kFindMode, u"\"find entered\"");
    m_fu->GetLayoutCatalog().GetLayout(therapists)->SetScriptTrigger(modeEnter);
    L().SetScriptTrigger(modeEnter);
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    Runtime().OnIdle();
    EXPECT_EQ(Global(u"$$CurrentTherapist"), "find entered");
    Runtime().GetGlobalVariables().Clear();
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    ASSERT_FALSE(m_w->GotoRecord(2));
    Runtime().OnIdle();
    EXPECT_EQ(Global(u"$$CurrentTherapist"), Therapist(u"Name") + " (" + Therapist(u"Qualification") + ")")
        << "browse mode: the record load only";

    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(2));
    Active()->DoSelectAll();
    Type("  anna van maier ");
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    Runtime().OnIdle();
    EXPECT_EQ(Therapist(u"Name"), "Anna Van Maier");
}

// The file's window triggers: opening queues the file's first-window
// trigger, then every window's open and activation; bringing a window to
// the front activates it; closing runs the window's close trigger, and for
// the file's last window the file's, at once while the window is still
// there. Each fires once, with its parameter, in its modes only; what a
// trigger's script does fires nothing further; a window that closes
// drops the scripts queued for it.
TEST_F(ScriptTriggersTest, WindowTriggersFireOnceAtTheirEvents)
{
    AddLogScript(u"Log Event");
    AddLogScript(u"Log And Go", { Vireo::TNScriptStep(Vireo::ScriptRuntimeBase::kStepGoToLayout)
                                        .SetTextData(Vireo::TNScriptStep::kTarget, u"Therapists") });
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    Runtime().OnIdle();
    EXPECT_EQ(Global(u"$$PracticeUser"), "Admin") << "the solution's own first-window trigger";
    Runtime().GetGlobalVariables().Clear();
    auto& triggers = m_fu->GetWindowTriggers();
    triggers = {};
    triggers.SetScriptTrigger(Make(Trigger::kOnFileOpen, u"Log Event", Trigger::kBrowseMode, u"\"file-open\""));
    triggers.SetScriptTrigger(Make(Trigger::kOnFileClose, u"Log Event", Trigger::kBrowseMode, u"\"file-close\""));
    triggers.SetScriptTrigger(Make(Trigger::kOnWindowOpen, u"Log And Go", Trigger::kBrowseMode, u"\"open\""));
    triggers.SetScriptTrigger(Make(Trigger::kOnWindowClose, u"Log Event", Trigger::kBrowseMode,
        u"\"close:\" & Get ( RecordID )"));
    triggers.SetScriptTrigger(Make(Trigger::kOnWindowActivate, u"Log Event", Trigger::kBrowseMode, u"\"front\""));

    // The window starts the scripts queued for it as it shows; its
    // activation waits for the next idle pass.
    TNDocWindow* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TakeLog(), "open ") << "not the file's first window";
    Runtime().OnIdle();
    EXPECT_EQ(TakeLog(), "front ");
    EXPECT_EQ(second->GetLayoutKey(), LayoutKey(u"Therapists")) << "the open trigger's script went on";
    EXPECT_EQ(Global(u"$$CurrentTherapist"), "(unset)") << "its layout change fired no trigger";

    // The user brings the first window forward; selecting it again from
    // the window menu finds it in front already.
    m_w->Activate(true);
    m_session.BringToFront(*m_w);
    Runtime().OnIdle();
    EXPECT_EQ(m_session.GetShownWindows().front(), m_w);
    EXPECT_EQ(TakeLog(), "front ") << "once";

    // In find mode the browse-mode close trigger does not fire; the window
    // behind stays behind.
    ASSERT_FALSE(second->SetUserMode(Vireo::DataEntryView::kFindMode));
    ASSERT_TRUE(m_session.CloseWindow(*second));
    Runtime().OnIdle();
    EXPECT_EQ(TakeLog(), "(unset)");

    TNDocWindow* third = Open();
    ASSERT_NE(third, nullptr);
    const std::string record = std::to_string(third->GetCurrentRecordID());
    EXPECT_EQ(TakeLog(), "open ");
    ASSERT_TRUE(m_session.CloseWindow(*third));
    EXPECT_EQ(TakeLog(), "close:" + record + " ") << "at once, on the closing window's record";
    Runtime().OnIdle();
    EXPECT_EQ(TakeLog(), "front ") << "the closed window's queued activation is dropped; the one behind came forward";

    const std::string last = std::to_string(m_w->GetCurrentRecordID());
    ASSERT_TRUE(m_session.CloseWindow(*m_w));
    m_w = nullptr;
    EXPECT_EQ(TakeLog(), "close:" + last + " file-close ") << "the file's last window";
    TNDocWindow* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TakeLog(), "file-open open ");
    Runtime().OnIdle();
    EXPECT_EQ(TakeLog(), "front ");
}

// A new record, made afresh or as a duplicate of the current one, runs
// the layout's record-create trigger once and then its record load.
TEST_F(ScriptTriggersTest, NewAndDuplicatedRecordsRunTheRecordCreateTrigger)
{
    AddLogScript(u"Log Event");
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    Runtime().OnIdle();
    for (const Trigger& t : { Make(Trigger::kOnRecordCreate, u"Log Event", Trigger::kBrowseMode, u"\"create\""),
             Make(Trigger::kOnRecordLoad, u"Log Event", Trigger::kBrowseMode, u"\"load\"") }) {
        m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->SetScriptTrigger(t);
        L().SetScriptTrigger(t);
    }
    TakeLog();
    struct Case {
        const char* what;
        Vireo::Error (Vireo::DataEntryModel::*make)();
    };
    for (const Case& c : { Case { "new", &Vireo::DataEntryModel::CreateRow },
             Case { "duplicate", &Vireo::DataEntryModel::DuplicateRow } }) {
        const int64_t before = m_w->GetRowCount();
        ASSERT_FALSE((m_w->GetDataEntryModel().*c.make)()) << c.what;
        EXPECT_EQ(m_w->GetRowCount(), before + 1) << c.what;
        Runtime().OnIdle();
        EXPECT_EQ(TakeLog(), "create load ") << c.what;
    }
}

// A trigger whose script lies in a file the file references: such a file
// cannot be opened here, so the trigger reports the file missing and no
// script of the trigger's own file runs in its place.
TEST_F(ScriptTriggersTest, AScriptInAReferencedFileIsNotRunInItsPlace)
{
    AddLogScript(u"Log Event");
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    Runtime().OnIdle();
    TakeLog();
    Trigger elsewhere = Make(Trigger::kOnRecordLoad, u"Log Event", Trigger::kBrowseMode, u"\"load\"");
    elsewhere.SetFileReferenceKey(Vireo::HBAbstractKey::Serial(1));
    Vireo::TNFileUser* file = m_fu;
    EXPECT_EQ(Runtime().ResolveScriptFile(*m_w, elsewhere, file).Code(), Vireo::DBErr::kFileMissing);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(Runtime().FireScriptTrigger(*m_w, &elsewhere).Code(), Vireo::DBErr::kFileMissing);
    EXPECT_EQ(Runtime().RunScriptTriggerNow(*m_w, &elsewhere).Code(), Vireo::DBErr::kFileMissing);
    Runtime().OnIdle();
    EXPECT_EQ(TakeLog(), "(unset)");
}

}
