/*
 * Runs the portal setup dialog and writes its choices into the portal. DoPortalSetup marks one
 * portal in the layout's object store, shows the dialog and, on OK, can go on to ask for fields
 * and place them in the first row. The dialog finds its portal through that mark instead of
 * keeping a pointer, because a snapshot may replace the objects. InstallItems fills the controls
 * from the portal, the sort and filter handlers keep their edits in members, and GetItems applies
 * everything in one pass.
 */
#include "layoutmode/CPortalSetupDlog.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/PortalFilterCalcModel.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNSpecifyFldsDialog.h"
#include "dialogs/TNTableAliasPopup.h"
#include "dialogs/TNUserFieldListData.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LAY_SpecifyField.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"
#include "scripts/CSortDialog.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using LO = Vireo::LayoutObject;
using Portal = Vireo::PortalLayoutObject;

constexpr short kOK = 1, kCancel = 2;
constexpr int16_t kErrLocked = 3312;
constexpr int16_t kStrings = 329, kScrollAlways = 1730, kScrollWhenScrolling = 1731;
constexpr int32_t kMinRows = 1, kMaxRows = 1000;
constexpr long kNumberLength = 255;
// Sort in OK mode over the portal's occurrence, without the table pop-up
// or the keep-sorted box.
constexpr uint16_t kPortalSortOptions = CSortDialog::kHideTablePopup | CSortDialog::kOKMode | CSortDialog::kHideKeepSorted;
constexpr double kMinFieldWidth = 25, kMaxFieldWidth = 253;

bool Checked(const XWndView& view, int id) { return view.GetCtlCheck(id) != 0; }

CTNWholeEditCtl* WholeEdit(const XWndView& view, int id)
{
    return MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, view.GetDlgItem(unsigned(id)));
}

// The mark sits in the store's volatile flags under the object's key, so callers can look the
// portal up afresh at any time. Returns null without a layout or a marked portal.
Portal* MarkedPortal(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return nullptr;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (const LO* object : store.GetAllObjects())
        if (object->GetKind() == LO::kPortal && (store.GetVolatileFlags(object->GetKey()) & CPortalSetupDlog::kSetupMark))
            return static_cast<Portal*>(store.GetObject(object->GetKey()));
    return nullptr;
}

double VerticalFieldSpacing(const Vireo::TNLayout& layout)
{
    const std::string text = layout.GetTheme().GetMetadataValue(0, "kVerticalFieldSpacing");
    // A theme without this entry gives a spacing of 0, and the fields then sit edge to edge.
    return text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
}

// Rounds each edge by itself to the nearest integer, halves away from zero: 10.5 becomes 11 and
// -10.5 becomes -11.
Vireo::XRect ToXRect(const Vireo::CoordRect& r)
{
    return { int16_t(std::lround(r.top)), int16_t(std::lround(r.left)), int16_t(std::lround(r.Bottom())),
        int16_t(std::lround(r.Right())) };
}

uint64_t AliasOf(const Vireo::DBTableAliasCatalog& aliases, const Vireo::unistring& name)
{
    // Key 0 stands for no occurrence in this dialog, so an empty name is answered without a
    // catalog lookup.
    return name.empty() ? 0 : aliases.GetKeyByName(name);
}

// Fields of the occurrence side by side in the portal's first row, each
// as wide as the row shares out between them within the limits.
void LayOutFieldsInFirstRow(TNDocWindow& window, Portal& portal, const TNUserFieldListData& chosen)
{
    const auto& layout = window.GetLayout();
    const int n = chosen.GetNumElements();
    if (!layout || n <= 0)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const std::vector<Vireo::CoordRect> frames
        = CPortalSetupDlog::FirstRowFieldFrames(portal.CalcPortalFrame(1, 1), n, VerticalFieldSpacing(*layout));
    // FirstRowFieldFrames measures from 0 and ignores the row's own left and top, so the portal's
    // corner is added to each frame below.
    const Vireo::XRect& origin = portal.GetBounds();
    const LO::Key portalKey = portal.GetKey();
    for (int j = 0; j < n; ++j) {
        Vireo::DBFieldSpec spec;
        // Frames are indexed by j, so an item that yields no field spec leaves its slot empty and
        // later fields keep their places.
        if (!chosen.GetItem(j, spec))
            continue;
        Vireo::CoordRect rect = frames[size_t(j)];
        rect.left += origin.left;
        rect.top += origin.top;
        auto field = std::make_unique<Vireo::FieldLayoutObject>();
        TSelectionAttrs attrs;
        LAY_InitObject(window, LO::kField, rect, *field, attrs, &spec);
        field->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
        field->SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
        field->SetBounds(ToXRect(rect));
        LO::Key key = LO::kNoObjectKey;
        // A nonzero result means the field was not added. Ownership has been moved away by this
        // call, so the field is reached again only through the key it fills in.
        if (store.AddObject(std::move(field), portalKey, &key))
            continue;
        if (auto* added = static_cast<Vireo::FieldLayoutObject*>(store.GetObject(key))) {
            ApplyChosenField(window, *added, spec, false, false, false);
            LAY_ApplyContainmentStyle(*layout, *added, false, false, &window.GetFileUser());
        }
    }
}

}

MAC_BEGIN_MESSAGE_MAP(CPortalSetupDlog, CTNDialog)
MAC_ON_CONTROL(1, CPortalSetupDlog::kTablePopup, OnTableAliasPopupSelect)
MAC_ON_COMMAND(CPortalSetupDlog::kShowScrollBar, OnShowVerticalCheckbox)
MAC_ON_COMMAND(CPortalSetupDlog::kAltBackground, AllowItems)
MAC_ON_COMMAND(CPortalSetupDlog::kSortCheck, OnSortCheckbox)
MAC_ON_COMMAND(CPortalSetupDlog::kSpecifySort, OnSpecifySort)
MAC_ON_COMMAND(CPortalSetupDlog::kFilterCheck, OnFilterCheckbox)
MAC_ON_COMMAND(CPortalSetupDlog::kSpecifyFilter, OnSpecifyFilter)
MAC_END_MESSAGE_MAP()

CPortalSetupDlog::CPortalSetupDlog(TNDocWindow& window, uint64_t& alias, Portal* portal)
    : CTNDialog(kTemplate), m_window(window), m_alias(alias), m_aliases(window.GetFileUser())
{
    // The dialog works on its own sort and filter, so edits to them do not reach the portal until
    // GetItems writes them.
    if (portal) {
        m_sort = portal->GetSortSpec();
        m_filter = portal->GetFilterCalcText();
    }
}

CPortalSetupDlog::~CPortalSetupDlog() = default;

long CPortalSetupDlog::DoModal()
{
    // The typed controls must be registered before the base class runs the dialog. If one of them
    // fails, the caller sees the same result as for Cancel.
    if (!AddCtlDynamic(kTablePopup, MAC_RUNTIME_CLASS(TNTableAliasPopup))
        || !AddCtlDynamic(kScrollBarPopup, MAC_RUNTIME_CLASS(CTNPopupCtl))
        || !AddCtlDynamic(kRowCount, MAC_RUNTIME_CLASS(CTNWholeEditCtl))
        || !AddCtlDynamic(kInitialRow, MAC_RUNTIME_CLASS(CTNWholeEditCtl)))
        return kCancel;
    return CTNDialog::DoModal();
}

bool CPortalSetupDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    // Values go in first, because AllowItems reads the table pop-up and the scroll bar box to
    // decide what to enable.
    InstallItems();
    AllowItems();
    SetCtlFocus(kRowCount);
    return result;
}

// Splits the row into equal slots with spacing s around the frames. A row 300 wide and 30 high
// with count 3 and s 6 gives slots of 98, so frames 92 wide and 18 high at left 6, 104 and 202,
// the last ending at 294. The limits apply to the slot, spacing included: 20 fields in that row
// would share 14.7 each, are raised to 25 and so run past the row's right edge. A count of 0 or
// less gives no frames.
std::vector<Vireo::CoordRect> CPortalSetupDlog::FirstRowFieldFrames(const Vireo::CoordRect& row, int count, double s)
{
    std::vector<Vireo::CoordRect> frames;
    if (count <= 0)
        return frames;
    const double width = std::clamp((row.width - s) / count, kMinFieldWidth, kMaxFieldWidth) - s;
    const double height = row.height - 2 * s;
    for (int j = 0; j < count; ++j) {
        Vireo::CoordRect frame { (width + s) * j + s, s, width, height };
        // Whole coordinates, the far edges rounded on their own.
        const double right = std::round(frame.Right()), bottom = std::round(frame.Bottom());
        frame.left = std::round(frame.left);
        frame.top = std::round(frame.top);
        // Taking the size from rounded edges keeps the far edge in place: left 10.4 and right 30.7
        // become 10 and 31, so the width is 21, while rounding the width of 20.3 would end the
        // frame at 30.
        frame.width = right - frame.left;
        frame.height = bottom - frame.top;
        frames.push_back(frame);
    }
    return frames;
}

bool CPortalSetupDlog::GetPortalPtr(Portal*& portal) const
{
    portal = MarkedPortal(m_window);
    return portal != nullptr;
}

TNTableAliasPopup* CPortalSetupDlog::Popup() const
{
    return MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kTablePopup));
}

uint64_t CPortalSetupDlog::ChosenAlias() const
{
    const TNTableAliasPopup* popup = Popup();
    return popup ? popup->GetSelectedTableKey() : 0;
}

uint64_t CPortalSetupDlog::LayoutAlias() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? AliasOf(m_aliases, layout->GetTableAliasKey()) : 0;
}

void CPortalSetupDlog::InstallItems()
{
    Portal* portal = nullptr;
    if (!GetPortalPtr(portal))
        return;
    if (TNTableAliasPopup* popup = Popup()) {
        popup->SetCurTableAliasKey(LayoutAlias(), false, true, true);
        popup->SetTableAliasCatalog(&m_aliases);
        popup->SetSelectByTableKey(AliasOf(m_aliases, portal->GetRelatedTable()));
    }
    const std::pair<int, int32_t> numbers[] = { { kRowCount, portal->GetRowCount() }, { kInitialRow, portal->GetFirstRow() } };
    for (const auto& [id, value] : numbers)
        if (CTNWholeEditCtl* edit = WholeEdit(*this, id)) {
            edit->SetMinMax(kMinRows, kMaxRows);
            edit->SetLimitText(kNumberLength);
            edit->SetValue(value);
            edit->SetSel(0, -1);
        }
    const uint32_t flags = portal->GetPortalFlags();
    SetCtlCheck(kAllowDelete, (flags & Portal::kAllowDelete) ? 1 : 0);
    SetCtlCheck(kSortCheck, (flags & Portal::kSortRecords) ? 1 : 0);
    SetCtlCheck(kFilterCheck, (flags & Portal::kFilterRecords) ? 1 : 0);
    SetCtlCheck(kAltBackground, portal->GetStyleFlag(Vireo::TNStyle::kPortalAltBackground) ? 1 : 0);
    SetCtlCheck(kCurrentRowStyle, portal->GetStyleFlag(Vireo::TNStyle::kUsePortalCurrentRowStyle) ? 1 : 0);
    const bool scrollBar = (flags & Portal::kShowScrollBar) != 0;
    SetCtlCheck(kShowScrollBar, scrollBar ? 1 : 0);
    auto* scrollPopup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kScrollBarPopup));
    if (scrollPopup) {
        scrollPopup->ResetContent();
        scrollPopup->AddString(XGetResString(kStrings, kScrollAlways, kXCleanupDisplay));
        scrollPopup->AddString(XGetResString(kStrings, kScrollWhenScrolling, kXCleanupDisplay));
        scrollPopup->SetMenuSelection(1);
    }
    if (scrollBar) {
        // This box is the inverse of kScrollBarOption. Like the pop-up choice, it follows the
        // flags only when the scroll bar is on; otherwise the pop-up stays on its first entry.
        SetCtlCheck(kResetScroll, (flags & Portal::kScrollBarOption) ? 0 : 1);
        if (scrollPopup)
            scrollPopup->SetMenuSelection((flags & Portal::kOverlayScrollBar) ? 2 : 1);
    }
}

void CPortalSetupDlog::AllowItems()
{
    const uint64_t chosen = ChosenAlias();
    // A portal needs an occurrence other than the layout's own. Until one is chosen the controls
    // listed here, OK included, are disabled; the table pop-up is not among them, so the choice
    // can still be changed.
    const signed char usable = chosen != 0 && chosen != LayoutAlias();
    for (int id : { int(kOK), int(kShowScrollBar), int(kAltBackground), int(kTableLabel), int(kRowsLabel),
             int(kRowCount), int(kAllowDelete), int(kCurrentRowStyle), int(kInitialLabel), int(kInitialRow),
             int(kSortCheck), int(kSpecifySort), int(kFilterCheck), int(kSpecifyFilter) })
        SetCtlEnable(id, usable);
    SetCtlEnable(kCancel, 1);
    // The scroll options depend on two things, a usable occurrence and a ticked scroll bar box, so
    // both handlers that can change either one call AllowItems.
    const signed char scrollOptions = usable && Checked(*this, kShowScrollBar);
    for (int id : { int(kResetScroll), int(kScrollBarPopup), int(kScrollBarLabel) })
        SetCtlEnable(id, scrollOptions);
}

void CPortalSetupDlog::OnTableAliasPopupSelect()
{
    if (TNTableAliasPopup* popup = Popup())
        popup->OnMenuChanged();
    AllowItems();
}

void CPortalSetupDlog::OnShowVerticalCheckbox()
{
    // Keeps the reset box from staying ticked while it is disabled. Ticking the scroll bar box
    // again does not bring the old tick back.
    if (!Checked(*this, kShowScrollBar))
        SetCtlCheck(kResetScroll, 0);
    AllowItems();
}

void CPortalSetupDlog::OnSortCheckbox()
{
    // Unticking keeps m_sort, so ticking again opens the sort dialog with the same entries.
    if (Checked(*this, kSortCheck))
        SpecifySort(true);
}

void CPortalSetupDlog::OnSpecifySort() { SpecifySort(false); }

void CPortalSetupDlog::OnFilterCheckbox()
{
    if (Checked(*this, kFilterCheck))
        SpecifyFilter(true);
}

void CPortalSetupDlog::OnSpecifyFilter() { SpecifyFilter(false); }

// fromCheckbox tells whether the user has just ticked the box: cancelling then unticks it, while
// cancelling from the button leaves it as it was. After OK the box follows the content, so a sort
// with no entries clears it.
void CPortalSetupDlog::SpecifySort(bool fromCheckbox)
{
    CSortDialog dialog(m_window.GetFileUser(), ChosenAlias(), m_sort, kPortalSortOptions, nullptr);
    if (dialog.DoModal() == CSortDialog::kOK) {
        m_sortChanged = true;
        SetCtlCheck(kSortCheck, m_sort.GetEntryCount() > 0 ? 1 : 0);
    } else if (fromCheckbox) {
        SetCtlCheck(kSortCheck, 0);
    }
}

void CPortalSetupDlog::SpecifyFilter(bool fromCheckbox)
{
    PortalFilterCalcModel model(m_window.GetFileUser(), m_filter, ChosenAlias());
    if (LaunchCalcDialog(model)) {
        m_filterChanged = true;
        // The formula is taken over only when the calculation dialog is accepted. An empty one
        // unticks the box, which keeps kFilterRecords out of the flags built in GetItems.
        m_filter = model.GetCalcFormula();
        SetCtlCheck(kFilterCheck, m_filter.empty() ? 0 : 1);
    } else if (fromCheckbox) {
        SetCtlCheck(kFilterCheck, 0);
    }
}

void CPortalSetupDlog::DoDataExchange(CMacDataExchange* exchange)
{
    // Only the save direction does work here; loading is done by InstallItems from OnInitDialog.
    if (exchange->m_bSaveAndValidate)
        GetItems();
}

// The order matters: refuse a locked object, take the snapshot, find the portal again, set its
// properties, tell the store, then apply. Once the window's snapshot state has been changed, both
// ways out put it back.
void CPortalSetupDlog::GetItems()
{
    Portal* portal = nullptr;
    const auto& layout = m_window.GetLayout();
    if (!layout || !GetPortalPtr(portal))
        return;
    // A lock in either the selection's attributes or the portal's own flags is enough to stop the
    // change before a snapshot is taken.
    if ((m_window.GetSelectionPropMgr().GetSelectionAttrs().GetObjectFlags() | portal->GetFlags()) & LO::kLocked) {
        TNError::HandleError(TNError(kErrLocked));
        return;
    }
    const bool pending = m_window.IsSnapshotPending();
    m_window.SetSnapshotPending(false);
    m_window.SetSnapshotTaken(true);
    Vireo::CommandManagerBase& undo = m_window.GetCommandManager();
    // SnapShotCommand returns nonzero on failure. The edit goes ahead either way, and this flag
    // keeps the code below from deleting a command that was not added.
    const bool snapshot = !LMU_Command::SnapShotCommand(m_window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true);
    // The snapshot may have rebuilt the store's objects.
    if (!GetPortalPtr(portal)) {
        m_window.SetSnapshotPending(pending);
        m_window.SetSnapshotTaken(false);
        return;
    }
    const CTNWholeEditCtl* rows = WholeEdit(*this, kRowCount);
    const CTNWholeEditCtl* initial = WholeEdit(*this, kInitialRow);
    // If a number control cannot be found, the portal's present value is written back unchanged.
    portal->ApplyRowCount(int16_t(rows ? rows->GetValue() : portal->GetRowCount()));
    portal->SetFirstRow(int16_t(initial ? initial->GetValue() : portal->GetFirstRow()));
    // Set only after an accepted dialog, so a sort or filter the user did not edit is not
    // rewritten.
    if (m_sortChanged)
        portal->SetSortSpec(m_sort);
    if (m_filterChanged)
        portal->SetFilterCalcText(m_filter);
    // Built up from zero, so a portal flag not set below is cleared. A ticked scroll bar box with
    // the reset box unticked and the second pop-up entry gives all three scroll flags; with the
    // scroll bar box off, none of them is set.
    uint32_t flags = 0;
    const bool scrollBar = Checked(*this, kShowScrollBar);
    const auto* scrollPopup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kScrollBarPopup));
    if (scrollBar)
        flags |= Portal::kShowScrollBar | (Checked(*this, kResetScroll) ? 0u : uint32_t(Portal::kScrollBarOption))
            | (scrollPopup && scrollPopup->GetMenuSelection() == 2 ? uint32_t(Portal::kOverlayScrollBar) : 0u);
    if (Checked(*this, kAllowDelete))
        flags |= Portal::kAllowDelete;
    if (Checked(*this, kSortCheck))
        flags |= Portal::kSortRecords;
    if (Checked(*this, kFilterCheck))
        flags |= Portal::kFilterRecords;
    portal->SetPortalFlags(flags);
    portal->SetStyleFlag(Vireo::TNStyle::kPortalAltBackground, Checked(*this, kAltBackground));
    portal->SetStyleFlag(Vireo::TNStyle::kUsePortalCurrentRowStyle, Checked(*this, kCurrentRowStyle));
    const uint64_t chosen = ChosenAlias();
    portal->SetRelatedTable(m_aliases.GetName(chosen));
    // Hands the choice back to DoPortalSetup, which passes it on to the field dialog.
    m_alias = chosen;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    store.SetBounds(portal->GetKey(), portal->GetBounds());
    store.MarkChanged(portal->GetKey(), Vireo::LayoutObjectStore::kChangedStyle | Vireo::LayoutObjectStore::kChangedContent);
    // When the apply fails, the snapshot command is taken off the undo list again, but only if
    // this call added it.
    if (!LAY_Apply(m_window, 30, false, nullptr, true)) {
        if (snapshot)
            undo.DeleteLastCommand(true, true);
    } else if (snapshot && m_newPortal) {
        // The command that made the portal holds the undo step.
        undo.DeleteLastCommand(false, true);
    }
    m_window.SetSnapshotPending(pending);
    m_window.SetSnapshotTaken(false);
}

// Returns true only if the dialog ended with OK and the portal is still in the store afterwards.
// offerFields also marks the portal as new for GetItems, which affects its undo handling.
bool DoPortalSetup(TNDocWindow& window, Portal* portal, bool offerFields)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // With no portal passed in, the first selected one in store order is used.
    if (!portal)
        for (const LO* object : store.GetAllObjects())
            if (object->GetKind() == LO::kPortal && object->HasFlag(LO::kSelected)) {
                portal = static_cast<Portal*>(store.GetObject(object->GetKey()));
                break;
            }
    // Accepts the pointer only if the store holds that same object under its key, so a portal from
    // a different layout is refused.
    if (!portal || store.GetObject(portal->GetKey()) != portal)
        return false;
    const LO::Key key = portal->GetKey();
    // Old marks are cleared first because MarkedPortal takes the first marked portal it meets, so
    // just one may carry the mark when the dialog opens.
    store.SetVolatileFlagAllObjects(CPortalSetupDlog::kSetupMark, false);
    store.SetVolatileFlag(key, CPortalSetupDlog::kSetupMark, true);
    const int16_t rowsBefore = portal->GetRowCount();
    uint64_t alias = 0;
    {
        CPortalSetupDlog dialog(window, alias, portal);
        dialog.SetNewPortal(offerFields);
        if (dialog.DoModal() != 1)
            return false;
    }
    // The earlier pointer may be stale after the dialog's snapshot, but the key still finds the
    // portal. The cast gives null if the object is gone or is not a portal, and the steps that
    // need it are then skipped.
    auto* current = dynamic_cast<Portal*>(store.GetObject(key));
    if (current && offerFields) {
        Vireo::DBTableAliasCatalog aliases(window.GetFileUser());
        const uint64_t layoutAlias = aliases.GetKeyByName(layout->GetTableAliasKey());
        TNSpecifyFldsDialog fields(window.GetFileUser(), layoutAlias, alias);
        // Cancelling the field dialog only skips the fields; the portal settings already applied
        // stay.
        if (fields.DoModal() == 1 && fields.GetChosenFields())
            LayOutFieldsInFirstRow(window, *current, *fields.GetChosenFields());
    }
    // A changed row count, say from 5 to 8, makes the enclosing group refit its bounds to its
    // children. A container that is not a group casts to null and is left alone.
    if (current && current->GetRowCount() != rowsBefore)
        if (auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(store.GetObject(current->GetContainer())))
            group->UpdateBoundsBasedOnChildren(store);
    LayoutCommands::FinishCommand(window);
    // The mark is needed only while the dialog works, so it is removed from all objects at the
    // end.
    store.SetVolatileFlagAllObjects(CPortalSetupDlog::kSetupMark, false);
    return current != nullptr;
}
