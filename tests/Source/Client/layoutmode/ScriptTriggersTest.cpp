// Script triggers over the primary file: the layout's trigger model, the
// text of a trigger's script, and the triggers firing in the modes they
// are set for, with their parameters.
#include "LayoutModeFixture.h"
#include "TriggerTestUtil.h"

#include "layoutmode/LayoutTriggerDialogModel.h"
#include "scripts/ScriptNameFromTrigger.h"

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
    Vireo::ScriptRuntimeBase& Runtime() { return *m_w->GetScriptRuntime(); }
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

}
