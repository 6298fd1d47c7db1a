#include "browse/InsertFromIndexControllerMac.h"

#include "browse/InsertFromIndexModel.h"

NS_DEFINE_CLASS_FACTORY(InsertFromIndexControllerMac, TNDialogControllerMac, nullptr)

void InsertFromIndexControllerMac::setModel(void* model) { m_model = static_cast<InsertFromIndexModel*>(model); }

void InsertFromIndexControllerMac::disconnectFromModel() { m_model = nullptr; }

void InsertFromIndexControllerMac::chooseRow(int row)
{
    if (m_model)
        m_model->SetSelection(row);
}

void InsertFromIndexControllerMac::toggleIndividualWords()
{
    if (m_model && m_model->IsTextField())
        m_model->SetShowIndividualWords(!m_model->ShowsIndividualWords());
}
