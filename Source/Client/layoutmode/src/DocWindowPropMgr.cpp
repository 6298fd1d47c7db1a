#include "layoutmode/DocWindowPropMgr.h"

#include "layoutmode/PropGroupDefinition.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropTypes.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/TNLayout.h"

std::vector<std::string>* DocWindowPropMgr::sLifeLog = nullptr;

DocWindowPropMgr::DocWindowPropMgr(TNDocWindow& window)
    : m_window(window), m_props(PropGroupDefinition::GetDocWindowPropsGroupDefinition(), window)
{
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowPropMgr");
    m_props.ObserveAllChanges(this);
}

DocWindowPropMgr::~DocWindowPropMgr()
{
    StopUsingPropGroup();
    m_props.StopObservingAllChanges(this);
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowPropMgr");
}

void DocWindowPropMgr::StopUsingPropGroup() { PropGroupProxy::GetDocWindowPropsProxy().StopUsingPropGroup(&m_props); }

void DocWindowPropMgr::UpdateValues()
{
    m_props.PrepareForUpdate();
    m_props.GetProp(PropBase::kRulerUnits)->AddValueInt(m_window.GetRulerUnits());
    const auto& layout = m_window.GetLayout();
    m_props.GetProp(PropBase::kHasLayoutAccess)
        ->AddValueBool(layout && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess);
    m_props.FinalizeAfterUpdate();
    static_cast<PropCalcValidatorModel*>(m_props.GetProp(PropBase::kCalcValidatorModel))
        ->SetFileUser(&m_window.GetFileUser());
}

// The ruler units are the one window setting edited here so far.
void DocWindowPropMgr::Update(Vireo::NotificationSubject* subject, void*)
{
    auto* prop = static_cast<Prop*>(subject);
    if (prop->GetNotifyOnly() || prop->GetName() != PropBase::kRulerUnits)
        return;
    const int32_t units = prop->GetValueInt();
    if (units >= 0 && units <= 2)
        m_window.SetRulerUnits(int16_t(units));
}
