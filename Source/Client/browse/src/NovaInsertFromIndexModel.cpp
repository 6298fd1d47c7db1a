/*
 * Gives the insert-from-index dialog its entries, as whole values or as single words, and pastes
 * the chosen one into the active field. OpenInsertFromIndexDialog builds the model as a local,
 * checks it with VerifyListData, runs the dialog and saves the settings on OK. m_list holds the
 * entries, and m_byValue tells which of the two forms is wanted; GetIndexInfo and SaveSettings
 * read it.
 */
#include "browse/NovaInsertFromIndexModel.h"

#include "browse/ActiveObject.h"
#include "browse/InsertFromIndexUI.h"

#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XSound.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"
#include "text/XInteractiveText.h"

#include <algorithm>
#include <optional>
#include "Stratum/DBError.h"

namespace {

// The engine's list of values is unavailable; the dialog opens all the same.
constexpr int16_t kValuesUnavailable = 8206;

}

NovaInsertFromIndexModel::NovaInsertFromIndexModel(ActiveObject& active) : m_active(active)
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(active.GetWindow().GetRowSet().get());
    m_list = std::make_unique<IndexListData>(rows ? &rows->GetProxy() : nullptr, active.GetField(),
        active.GetRepetition(), !active.GetWindow().HasStateFlag(Vireo::TNWindowModel::kStateSystemFormats));
    // The field's text gives up the keyboard while the dialog is up.
    if (active.GetActiveKind() == Vireo::ActiveObjectBase::kActiveText)
        if (XInteractiveText* text = active.GetText())
            text->Deactivate(false);
    // A value index the engine cannot give (8206) opens on the words.
    const bool words = active.GetWindow().HasFlag(Vireo::TNWindowModel::kFlagIndexWords)
        || m_list->GetError().Code() == kValuesUnavailable;
    // m_byValue goes false only when the switch to words succeeds; no error is reported here.
    if (IsTextField() && words && !m_list->SetByValue(false))
        m_byValue = false;
    m_languages.InitMenuDataFromResource();
}

// Undoes the constructor's Deactivate on every way out of OpenInsertFromIndexDialog.
NovaInsertFromIndexModel::~NovaInsertFromIndexModel()
{
    if (m_active.GetActiveKind() == Vireo::ActiveObjectBase::kActiveText)
        if (XInteractiveText* text = m_active.GetText())
            text->Activate();
}

bool NovaInsertFromIndexModel::IsTextField() const
{
    return m_active.GetField() && m_active.GetFieldDefinition().dataType == Vireo::DBDataType::kText;
}

Vireo::unistring NovaInsertFromIndexModel::GetIndexItem(int32_t row) const { return m_list->GetItemText(row); }

void NovaInsertFromIndexModel::GetListOfIndexes(std::vector<Vireo::unistring>& list, int32_t first, int32_t end) const
{
    const int32_t count = GetNumberOfIndexes();
    // A negative or too large end means up to the last row: with 5 rows, first -2 and end -1 give
    // rows 0 to 4.
    if (end < 0 || end > count)
        end = count;
    for (int32_t row = std::max(first, 0); row < end; ++row)
        list.push_back(GetIndexItem(row));
}

bool NovaInsertFromIndexModel::SetIndexByValue(bool byValue)
{
    // A field that is not text stays on values whatever is asked.
    m_byValue = byValue || !IsTextField();
    if (Vireo::Error e = m_list->SetByValue(m_byValue)) {
        TNError::HandleError(TNError(e));
        return false;
    }
    return true;
}

Vireo::unistring NovaInsertFromIndexModel::GetLanguageItem(int32_t index) const
{
    // For a bad index at() throws std::out_of_range; a negative one becomes huge and throws too.
    return m_languages.GetItems().at(size_t(index)).name;
}

void NovaInsertFromIndexModel::GetListOfLanguages(std::vector<Vireo::unistring>& names, int32_t& current) const
{
    for (const auto& item : m_languages.GetItems())
        names.push_back(item.name);
    current = GetSelectedLanguage();
}

bool NovaInsertFromIndexModel::SetResortLanguage(int32_t index)
{
    // The menu selection counts from 1, so index 0 is passed as 1.
    m_languages.SetCountryFromMenuSelection(int16_t(index + 1));
    const int32_t language = m_languages.m_currentLocale;
    // A locale of 0 is replaced by kDefaultLanguage.
    if (Vireo::Error e = m_list->Resort(language ? language : kDefaultLanguage)) {
        TNError::HandleError(TNError(e));
        return false;
    }
    return true;
}

bool NovaInsertFromIndexModel::PasteIndexItem(int32_t row)
{
    // No row chosen (-1) is refused without a message; a failed insert is reported.
    if (row < 0 || row >= GetNumberOfIndexes())
        return false;
    Vireo::DBData value;
    m_list->GetItemData(row, value);
    if (Vireo::Error e = m_active.InsertData(ActiveObject::kUndoInsertFromIndex, value, false)) {
        TNError::HandleError(TNError(e));
        return false;
    }
    return true;
}

void NovaInsertFromIndexModel::GetActiveFieldInfo(bool& hasActiveText, int32_t& mode) const
{
    hasActiveText = m_active.HasActiveText();
    // The kFlagNoModify bit itself, 0 when it is not set.
    mode = int32_t(m_active.GetFlags() & Vireo::ActiveObjectBase::kFlagNoModify);
}

void NovaInsertFromIndexModel::GetIndexInfo(bool& byValue, bool& isText, bool& indexable, bool& currentIndexExists,
    bool& otherIndexExists) const
{
    byValue = m_byValue;
    isText = IsTextField();
    const std::optional<Vireo::DBField> field = GetDBField();
    indexable = field && field->IsIndexable();
    // byValue must be set before this. With words shown and only a value index in the flags,
    // currentIndexExists is false and otherIndexExists true.
    const uint32_t current = byValue ? Vireo::DBFieldDefinition::kValueIndex : Vireo::DBFieldDefinition::kWordIndex;
    const uint32_t other = byValue ? Vireo::DBFieldDefinition::kWordIndex : Vireo::DBFieldDefinition::kValueIndex;
    const uint32_t flags = m_active.GetField() ? m_active.GetFieldDefinition().GetIndexFlags() : 0;
    currentIndexExists = flags & current;
    otherIndexExists = flags & other;
}

bool NovaInsertFromIndexModel::SaveSettings()
{
    // The flag is the inverse of m_byValue; other field types leave the window's choice alone.
    if (IsTextField())
        m_active.GetWindow().SetFlag(Vireo::TNWindowModel::kFlagIndexWords, !m_byValue);
    return true;
}

bool NovaInsertFromIndexModel::VerifyListData() const
{
    Vireo::Error e = m_list->GetError();
    // 8206 only rules out the value list, which the constructor answers by trying the words, so it
    // does not stop the dialog.
    if (e.Code() == kValuesUnavailable)
        e = {};
    if (!e && (!m_active.HasActiveText() || !m_active.GetFieldDefinition().IsIndexed()))
        e = Vireo::Error(Vireo::DBErr::kUnsupported);
    if (e) {
        TNError::HandleError(TNError(e));
        return false;
    }
    // A field the account may not see gives away none of its values.
    if (const std::optional<Vireo::DBField> field = GetDBField(); field && field->GetAccessLevel() == kNoFieldAccess) {
        XSound::SysBeep(1);
        return false;
    }
    return true;
}

std::optional<Vireo::DBField> NovaInsertFromIndexModel::GetDBField() const
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_active.GetWindow().GetRowSet().get());
    if (!rows || !m_active.GetField())
        return std::nullopt;
    Vireo::DBFileUser& user = rows->GetProxy().GetFileUser();
    // A field reached through a portal alias belongs to the alias's table, not to the table of the
    // rows.
    const uint64_t table = m_active.GetPortalAlias() ? user.GetSchema().GetAliasTable(m_active.GetPortalAlias())
                                                     : rows->GetProxy().GetTable();
    return Vireo::DBField(user, table, Vireo::HBAbstractKey::Serial(m_active.GetField()));
}

bool NovaInsertFromIndexModel::OpenInsertFromIndexDialog(ActiveObject& active)
{
    // Shown while the list is built; an early return removes it too, and otherwise it is taken
    // down before the dialog runs.
    std::optional<CAWaitCursor> wait(std::in_place);
    NovaInsertFromIndexModel model(active);
    if (!model.VerifyListData())
        return false;
    // Destroyed before the model, so the Mac wrapper can cut its controller off first.
    std::unique_ptr<InsertFromIndexUI> ui = InsertFromIndexUI::Create(model);
    wait.reset();
    if (ui->DoModal() != 1) {
        TNError::HandleError(TNError(Vireo::Error(Vireo::DBErr::kCancelled)));
        return false;
    }
    // Nothing is pasted here; the Mac controller asks its model to paste before it closes on OK.
    return model.SaveSettings();
}
