#include "browse/InsertFromIndexModel.h"

#include "browse/ActiveObject.h"
#include "browse/InsertFromIndexUI.h"

#include "Stratum/DBField.h"
#include "Trellis/DBValueListIter.h"

#include <algorithm>
#include <memory>

InsertFromIndexModel::InsertFromIndexModel(ActiveObject& active) : m_active(active)
{
    m_textField = active.GetFieldDefinition().dataType == Vireo::DBDataType::kText;
    std::unique_ptr<Vireo::DBValueListIter> iter;
    if (active.HasActiveText() && active.GetFieldDefinition().IsIndexed() && !active.CreateValueListIter(true)
        && active.GetValueListIter()) {
        for (size_t i = 0; i < active.GetValueListIter()->GetCount(); ++i)
            m_values.push_back(active.GetValueListIter()->GetItem(i));
        active.ResetValueListIter();
    }
    m_shown = m_values;
}

void InsertFromIndexModel::SetShowIndividualWords(bool words)
{
    m_words = words && m_textField;
    m_selection = -1;
    if (!m_words) {
        m_shown = m_values;
        return;
    }
    m_shown.clear();
    for (const auto& value : m_values) {
        size_t from = 0;
        while (from < value.size()) {
            size_t end = from;
            while (end < value.size() && value[end] != u' ' && value[end] != u'\r')
                ++end;
            if (end > from)
                m_shown.push_back(value.substr(from, end - from));
            from = end + 1;
        }
    }
    std::sort(m_shown.begin(), m_shown.end());
    m_shown.erase(std::unique(m_shown.begin(), m_shown.end()), m_shown.end());
}

Vireo::Error InsertFromIndexModel::Apply()
{
    if (m_selection < 0 || size_t(m_selection) >= m_shown.size())
        return {};
    return m_active.DoPaste(true, &m_shown[size_t(m_selection)]);
}

Vireo::Error InsertFromIndexModel::OpenInsertFromIndexDialog(ActiveObject& active)
{
    if (!active.HasActiveText() || !active.GetFieldDefinition().IsIndexed())
        return Vireo::Error(3);
    InsertFromIndexModel model(active);
    std::unique_ptr<InsertFromIndexUI> ui = InsertFromIndexUI::Create(model);
    if (ui->DoModal() != 1)
        return Vireo::Error(1);
    return model.Apply();
}
