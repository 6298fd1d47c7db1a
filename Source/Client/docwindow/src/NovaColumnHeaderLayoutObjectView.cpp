/*
 * Lets a column title become an editable text, provided that the column's name resolves to a field
 * in the schema and the window permits entry. GetFieldSpec does the resolving and both the
 * permission test and the entry depend on it. Entry first records the field and column in the
 * window's active header info, then scrolls the title into view and asks the window to start the
 * text.
 */
#include "NovaColumnHeaderLayoutObjectView.h"

#include "DesignSurface/TNControlViewFactory.h"
#include "docwindow/ActiveColumnHeaderInfo.h"
#include "docwindow/NovaColumnHeaderCellView.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "text/TextContentView.h"
#include "text/TextView.h"

NovaColumnHeaderCellView* NovaColumnHeaderLayoutObjectView::GetNovaCell() const
{
    return dynamic_cast<NovaColumnHeaderCellView*>(GetParent());
}

// Resolves a name of the form alias::field. On failure spec is left as the caller passed it, so
// read it only after a true result.
bool NovaColumnHeaderLayoutObjectView::GetFieldSpec(Vireo::DBFieldSpec& spec) const
{
    const NovaColumnHeaderCellView* cell = GetNovaCell();
    const TNDocWindow* window = cell ? cell->GetDocumentWindow() : nullptr;
    if (!window || !cell->IsFieldColumn())
        return false;
    const Vireo::unistring& name = cell->GetColumn().fieldName;
    const size_t at = name.find(u"::");
    if (at == Vireo::unistring::npos)
        return false;
    const Vireo::DBSchema& schema = window->GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(name.substr(0, at));
    // The field is looked up in the table behind the alias. For "Orders::Total" the separator is
    // at 6, so the alias is "Orders" and the field name starts at 8. An id of 0 means not found.
    const uint64_t field = alias ? schema.FindField(schema.GetAliasTable(alias), name.substr(at + 2)) : 0;
    if (!field)
        return false;
    spec = { alias, field, 1 };
    return true;
}

bool NovaColumnHeaderLayoutObjectView::CanEnterActiveText() const
{
    const NovaColumnHeaderCellView* cell = GetNovaCell();
    const TNDocWindow* window = cell ? cell->GetDocumentWindow() : nullptr;
    Vireo::DBFieldSpec spec;
    return window && GetFieldSpec(spec) && window->CanEnterColumnHeader(spec);
}

void NovaColumnHeaderLayoutObjectView::EnterActiveText(const IEvent* event)
{
    // Entering a title that is already active does nothing.
    if (IsActiveView(false))
        return;
    NovaColumnHeaderCellView* cell = GetNovaCell();
    TNDocWindow* window = cell ? cell->GetDocumentWindow() : nullptr;
    Vireo::DBFieldSpec spec;
    // Repeats the tests of CanEnterActiveText because the header view also calls this method
    // directly, without asking first.
    if (!window || !GetFieldSpec(spec) || !window->CanEnterColumnHeader(spec))
        return;
    ActiveColumnHeaderInfo& info = window->GetActiveColumnHeaderInfo();
    info.SetActive(true);
    info.SetFieldSpec(spec);
    info.SetColumnIndex(cell->GetColumn().columnIndex);
    ScrollRectToVisible(GetBounds(), true);
    window->EnterColumnHeaderText(*this, event);
}

Vireo::RefCountedObjPtr<LayoutObjectView> NovaColumnHeaderLayoutObjectView::Clone() const
{
    auto clone = Vireo::MakeRefCounted<NovaColumnHeaderLayoutObjectView>();
    InitClonedObject(*clone);
    return clone;
}

IView* NovaColumnHeaderLayoutObjectView::CreateTextView(CVColumnHeaderCellView& cell)
{
    // The base class gets the first try; the control view factory is used only if it makes
    // nothing.
    if (IView* made = CVColumnHeaderLayoutObjectView::CreateTextView(cell))
        return made;
    auto* view = dynamic_cast<TextView*>(GetPlatformControlViewFactory()->CreateTextView(cell.GetDocumentWindow(), this));
    // A new view may come without text, so it is given a default one before it is returned. The
    // result is null if the factory's view is not a TextView.
    if (view && !view->GetDocumentContentView()->GetText())
        view->GetDocumentContentView()->CreateDefaultText();
    return view;
}
