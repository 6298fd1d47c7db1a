/*
 * Collects the values in the active field's index, can show the indexed words instead, and inserts
 * the chosen entry into the field. m_values keeps the whole values while m_shown is the list on
 * display, so going back to values needs no new read.
 */
#include "browse/InsertFromIndexModel.h"

#include "browse/ActiveObject.h"
#include "browse/InsertFromIndexUI.h"

#include "docwindow/TNDocWindow.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/TNEngineRowSet.h"

#include <memory>

InsertFromIndexModel::InsertFromIndexModel(ActiveObject& active) : m_active(active)
{
    m_textField = active.GetFieldDefinition().dataType == Vireo::DBDataType::kText;
    std::unique_ptr<Vireo::DBValueListIter> iter;
    if (active.HasActiveText() && active.GetFieldDefinition().IsIndexed() && !active.CreateValueListIter(true)
        && active.GetValueListIter()) {
        // The items are copied out, so the active object's iterator can be reset right after.
        for (size_t i = 0; i < active.GetValueListIter()->GetCount(); ++i)
            m_values.push_back(active.GetValueListIter()->GetItem(i));
        active.ResetValueListIter();
    }
    m_shown = m_values;
    if (m_textField && active.GetWindow().HasFlag(Vireo::TNWindowModel::kFlagIndexWords))
        SetShowIndividualWords(true);
}

void InsertFromIndexModel::SaveSettings()
{
    if (m_textField)
        m_active.GetWindow().SetFlag(Vireo::TNWindowModel::kFlagIndexWords, m_words);
}

void InsertFromIndexModel::SetShowIndividualWords(bool words)
{
    m_words = words && m_textField;
    m_selection = -1;
    m_shown = m_values;
    if (!m_words)
        return;
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_active.GetWindow().GetRowSet().get());
    std::vector<Vireo::unistring> found;
    // If the words cannot be read, m_shown keeps the values set above.
    if (!rows || rows->GetProxy().GetIndexWords(m_active.GetField(), m_active.GetRepetition(), found))
        return;
    m_shown = std::move(found);
}

Vireo::Error InsertFromIndexModel::PasteIndexItem(int row)
{
    // A selection of -1 pastes nothing and counts as no error.
    if (row < 0 || size_t(row) >= m_shown.size())
        return {};
    return m_active.InsertData(ActiveObject::kUndoInsertFromIndex, Vireo::DBData::Text(m_shown[size_t(row)]), false);
}

Vireo::Error InsertFromIndexModel::OpenInsertFromIndexDialog(ActiveObject& active)
{
    if (!active.HasActiveText() || !active.GetFieldDefinition().IsIndexed())
        return Vireo::Error(3);
    InsertFromIndexModel model(active);
    // Declared after the model, so it is destroyed first and the Mac controller lets go of the
    // model in time.
    std::unique_ptr<InsertFromIndexUI> ui = InsertFromIndexUI::Create(model);
    if (ui->DoModal() != 1)
        return Vireo::Error(1);
    // Reached only on OK, so cancelling leaves the window's setting alone.
    model.SaveSettings();
    return model.PasteIndexItem(model.GetSelection());
}
