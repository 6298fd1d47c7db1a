/*
 * Carries a document window's ruler, grid and access settings to a property group and writes edits
 * of that group back to the window. UpdateValues fills the group from the window; a changed
 * property comes back through Update and ApplyProperty, which calls UpdateValues again when the
 * grid had to take a different value from the one typed. A catalog listener also refreshes the
 * group when the file's value lists change. Observation and listening both last from construction
 * to destruction.
 */
#include "layoutmode/DocWindowPropMgr.h"

#include "layoutmode/PropGroupDefinition.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionViewManager.h"
#include "docwindow/GridView.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "framework/ICatalogChangeListener.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBValueListCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <cmath>

namespace {

constexpr int16_t kRulerStrings = 129;
constexpr int16_t kFirstRulerString = 1256;

}

// Ties the registration with the broadcaster to its own lifetime and passes each change on. It
// keeps a plain reference to the manager, so it must not outlive it.
class DocWindowPropMgr::CatalogListener : public ICatalogChangeListener {
public:
    explicit CatalogListener(DocWindowPropMgr& manager) : m_manager(manager)
    {
        CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
    }
    ~CatalogListener() override { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) override
    {
        m_manager.OnCatalogChange(file, catalog, member);
    }

private:
    DocWindowPropMgr& m_manager;
};

std::vector<std::string>* DocWindowPropMgr::sLifeLog = nullptr;

DocWindowPropMgr::DocWindowPropMgr(TNDocWindow& window)
    : m_window(window), m_props(PropGroupDefinition::GetDocWindowPropsGroupDefinition(), window),
      m_catalogListener(std::make_unique<CatalogListener>(*this))
{
    // The log is written only while the pointer is set; null turns logging off.
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowPropMgr");
    m_props.ObserveAllChanges(this);
}

DocWindowPropMgr::~DocWindowPropMgr()
{
    // The shared proxy lets go of the group first, then the observer and the catalog listener are
    // taken off, all while the members they refer to still exist.
    StopUsingPropGroup();
    m_props.StopObservingAllChanges(this);
    m_catalogListener.reset();
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowPropMgr");
}

void DocWindowPropMgr::StopUsingPropGroup() { PropGroupProxy::GetDocWindowPropsProxy().StopUsingPropGroup(&m_props); }

Vireo::unistring DocWindowPropMgr::GetRulerString(int16_t units)
{
    // The units number is an offset from the first string, so units 2 asks for string 1258.
    return XGetResString(kRulerStrings, int16_t(kFirstRulerString + units));
}

std::unique_ptr<CatalogMemberVectorValue> DocWindowPropMgr::CreateValueListCatalogMemberVector() const
{
    auto pairs = std::make_unique<CatalogMemberVectorValue>();
    const Vireo::DBValueListCatalog& lists = m_window.GetFileUser().GetSchema().GetValueListCatalog();
    auto it = lists.MakeIterator(0);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        Vireo::unistring name;
        // A nonzero result means the name could not be read; such a list is left out instead of
        // being shown without a name.
        if (!lists.GetMemberName(key, name))
            pairs->emplace_back(key, name);
    }
    return pairs;
}

void DocWindowPropMgr::UpdateValues()
{
    m_props.PrepareForUpdate();
    const int16_t units = m_window.GetRulerUnits();
    m_props.GetProp(PropBase::kRulerUnits)->AddValueInt(units);
    m_props.GetProp(PropBase::kRulerUnitsString)->AddValueUnistring(GetRulerString(units));
    m_props.GetProp(PropBase::kGridUnits)->AddValueInt(units);
    // Grid flag 1 stands for showing and flag 2 for snapping; ApplyProperty uses the same two
    // values.
    m_props.GetProp(PropBase::kGridShow)->AddValueBool(m_window.HasGridFlag(1));
    m_props.GetProp(PropBase::kGridSnap)->AddValueBool(m_window.HasGridFlag(2));
    m_props.GetProp(PropBase::kGridMajorSpacing)
        ->AddValueFloat(float(PixelsToUnits(m_window, m_window.GetMajorGridSpacing(), units, true)));
    m_props.GetProp(PropBase::kGridMinorSteps)->AddValueUShort(m_window.GetMinorGridSteps());
    const auto& layout = m_window.GetLayout();
    m_props.GetProp(PropBase::kHasLayoutAccess)
        ->AddValueBool(layout && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess);
    // The window's own settings are edited in layout mode with full
    // access to the layout of a file that can be changed.
    const bool applicable = m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode && layout
        && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && !m_window.GetFileUser().IsReadOnly();
    // Applicability is set on the whole group in one pass, apart from the values, so a window that
    // fails the test still reports its current settings.
    m_props.ForEach([applicable](const std::string&, PropBase& prop) { prop.SetApplicable(applicable); });
    m_props.GetProp(PropBase::kDocWindowValueLists)->AddValueCatalogMemberVector(*CreateValueListCatalogMemberVector());
    m_props.FinalizeAfterUpdate();
    static_cast<PropCalcValidatorModel*>(m_props.GetProp(PropBase::kCalcValidatorModel))
        ->SetFileUser(&m_window.GetFileUser());
}

void DocWindowPropMgr::UpdateGridView()
{
    SelectionViewManager* selection = m_window.GetSelectionViewManager();
    GridView* grid = selection ? selection->GetGridView() : nullptr;
    // A grid view without a parent is not in the view tree and needs no update;
    // DesignModeLayoutViewBuilder updates it when it puts it back.
    if (grid && grid->GetParent())
        grid->UpdateView(m_window);
}

void DocWindowPropMgr::ApplyProperty(const Prop& prop)
{
    const std::string& name = prop.GetName();
    if (name == PropBase::kRulerUnits) {
        const int32_t units = prop.GetValueInt();
        // Only units 0 to 2 are accepted; any other number leaves the window as it was.
        if (units < 0 || units > 2)
            return;
        m_window.SetRulerUnits(int16_t(units));
        m_window.InvalRulerArea();
    } else if (name == PropBase::kGridShow) {
        m_window.SetGridFlag(1, prop.GetValueBool());
        UpdateGridView();
        m_window.MarkLayoutViewForRebuild();
    } else if (name == PropBase::kGridSnap) {
        m_window.SetGridFlag(2, prop.GetValueBool());
    } else if (name == PropBase::kGridMajorSpacing) {
        const double spacing = UnitsToPixels(m_window, prop.GetValueFloat(), m_window.GetRulerUnits(), true);
        const uint16_t steps = m_window.GetMinorGridSteps();
        const uint32_t flags = (m_window.HasGridFlag(1) ? 1u : 0u) | (m_window.HasGridFlag(2) ? 2u : 0u);
        // A minor step never gets smaller than a point.
        if (m_window.GetMajorGridSpacing() > spacing && spacing / std::max<uint16_t>(steps, 1) < 1.0) {
            m_window.SetGrid(steps, steps, flags);
            UpdateValues();
        } else {
            m_window.SetGrid(int32_t(std::lround(spacing)), steps, flags);
        }
        UpdateGridView();
    } else if (name == PropBase::kGridMinorSteps) {
        const uint16_t typed = prop.GetValueUShort();
        // Zero steps cannot divide the spacing, so zero counts as one, and the group is refreshed
        // further down to show that.
        const uint16_t steps = typed ? typed : 1;
        const int32_t spacing = m_window.GetMajorGridSpacing();
        const uint32_t flags = (m_window.HasGridFlag(1) ? 1u : 0u) | (m_window.HasGridFlag(2) ? 2u : 0u);
        // A spacing of 6 with 10 steps gives 0.6, so the steps drop to 6. The lower limit of 1
        // covers a spacing of zero.
        if (double(spacing) / steps < 1.0) {
            m_window.SetGrid(spacing, uint16_t(std::max(spacing, 1)), flags);
            UpdateValues();
        } else {
            m_window.SetGrid(spacing, steps, flags);
            if (!typed)
                UpdateValues();
        }
        UpdateGridView();
    }
    // The file keeps the grid for the windows that open on it later.
    const bool grid = name == PropBase::kGridShow || name == PropBase::kGridSnap || name == PropBase::kGridMajorSpacing
        || name == PropBase::kGridMinorSteps;
    // A change of ruler units alone stores nothing, and neither does any change in a window on a
    // remote file.
    if (grid && !m_window.GetFileUser().IsRemote())
        m_window.StoreWindowState();
}

void DocWindowPropMgr::Update(Vireo::NotificationSubject* subject, void*)
{
    auto* prop = static_cast<Prop*>(subject);
    // Properties marked notify-only are passed over, so they do not change the window from here.
    if (!prop->GetNotifyOnly())
        ApplyProperty(*prop);
}

void DocWindowPropMgr::OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey&)
{
    // The file is compared by identity and the catalog by key, so changes in other files or in
    // other catalogs cause no refresh.
    if (&file == &m_window.GetFileUser()
        && catalog == m_window.GetFileUser().GetSchema().GetValueListCatalog().GetCatalogKey())
        UpdateValues();
}
