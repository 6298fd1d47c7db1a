/*
 * Opens a layout for editing, or does nothing when its file has no layouts model.
 */
#include "schema/EditLayoutTrigger.h"

#include "schema/ManageLayoutsManager.h"
#include "schema/ManageLayoutsModel.h"

void EditLayoutTrigger::PerformAction(Vireo::TNWindowModel&)
{
    if (ManageLayoutsModel* model = ManageLayoutsManager::TheManager().GetModel(*m_file))
        (void)model->EditLayout(m_layoutKey);
}
