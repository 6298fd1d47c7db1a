#include "browse/ActiveObject.h"

#include "cocoa/TNFieldPopupMenu.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "schema/EditCustomValueListDlog.h"
#include "text/XInteractiveText.h"

#include "Stratum/DBError.h"
#include "Stratum/DBValueList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int16_t kCannotReadList = 55, kNoValueList = 64, kNoItems = 69;
constexpr int16_t kValueListMissing = 9;

// The field's values: one a paragraph.
std::vector<Vireo::unistring> Values(const Vireo::unistring& text)
{
    std::vector<Vireo::unistring> out;
    size_t from = 0;
    while (from <= text.size() && !text.empty()) {
        size_t cr = text.find(u'\r', from);
        out.push_back(text.substr(from, cr == Vireo::unistring::npos ? Vireo::unistring::npos : cr - from));
        if (cr == Vireo::unistring::npos)
            break;
        from = cr + 1;
    }
    return out;
}

Vireo::unistring Join(const std::vector<Vireo::unistring>& values)
{
    Vireo::unistring out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += u'\r';
        out += values[i];
    }
    return out;
}

}

void ActiveObject::BuildPopupMenu()
{
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (!f)
        return;
    const auto& b = f->GetBounds();
    // The items take the text style the field's text is drawn in.
    DocViewController* doc = m_window.GetDocViewController();
    const LayoutView* layoutView = doc ? doc->GetLayoutView() : nullptr;
    const IGraphicsTextStyle* style = layoutView ? layoutView->GetPlainTextStyle() : nullptr;
    auto menu = TNFieldPopupMenu::CreateFieldPopupMenu(
        { double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top) },
        m_window.GetDataEntryScaleFactor(), style ? style->GetFontID() : 0, style ? style->GetPointSize() : 12,
        style ? style->GetSelectedFace() : 0, 0xFFFFFFFF);
    if (!menu)
        return;
    if (f->GetValueList().empty()) {
        menu->AddItem(0, XGetResString(129, kNoValueList));
    } else if (Vireo::Error e = CreateValueListIter(false)) {
        menu->AddItem(0, e.Code() == kValueListMissing || e.Code() == Vireo::DBErr::kUnsupported ? XGetResString(129, kCannotReadList)
                                                                        : Vireo::DBError::GetErrorString(e));
    } else {
        Vireo::DBValueListIter& iter = *GetValueListIter();
        for (size_t i = 0; i < iter.GetCount(); ++i) {
            const Vireo::unistring& value = iter.GetLabel(i);
            if (value == u"-")
                menu->AddSeparator();
            else if (!menu->AddItem(int(i) + 1, value.empty() ? Vireo::unistring(u" ") : value))
                break;
        }
    }
    if (menu->GetMenuItemCount() == 0)
        menu->AddItem(0, XGetResString(129, kNoItems));
    m_popupMenu = std::move(menu);
}

void ActiveObject::TrackPopupMenu()
{
    if (!m_popupMenu)
        BuildPopupMenu();
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    XInteractiveText* text = GetText();
    if (!m_popupMenu || !f || !text)
        return;
    m_popupMenu->UncheckAllItems();
    m_controlSetItem = 0;
    if (Vireo::DBValueListIter* iter = GetValueListIter()) {
        const auto current = Values(text->GetString());
        for (size_t i = 0; i < iter->GetCount() && !m_controlSetItem; ++i)
            for (const auto& v : current)
                if (v == iter->GetItem(i)) {
                    m_controlSetItem = int16_t(i + 1);
                    m_popupMenu->CheckItemByPosition(int(i));
                    break;
                }
    }
    // The menu opens at the field on the screen, never left of the screen.
    const Vireo::CoordRect field = GetPopupPlacement();
    const Vireo::CoordPoint topLeft { field.left < 0 ? 0.0 : field.left, field.top };
    SetFlag(kFlagTrackingPopupMenu, true);
    const int chosen = m_popupMenu->PopupMenuSelect(topLeft, m_controlSetItem - 1, field);
    if (chosen > 0) {
        bool changed = false;
        DoCtrlSelection(chosen - 1, changed);
        // The field draws the record's value: the choice goes there at once
        // for the field to show it, not only when the field is left.
        if (!SaveField())
            RedrawControlSet();
    }
    SetFlag(kFlagTrackingPopupMenu, false);
    SetFlag(kFlagOpenPopupAtIdle, false);
}

void ActiveObject::DoCtrlSelection(int item, bool& changed, bool extend)
{
    changed = false;
    Vireo::DBValueListIter* iter = GetValueListIter();
    XInteractiveText* text = GetText();
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (!iter || !text || !f || item < 0 || size_t(item) >= iter->GetCount())
        return;
    const Vireo::unistring& value = iter->GetItem(size_t(item));
    // A check-box set toggles its values; Shift adds to a radio-button set.
    // A field of another type than text holds one value: its check box
    // puts its value in place of the one held, or takes it out.
    const bool single = GetFieldDefinition().dataType != Vireo::DBDataType::kText
        && m_window.GetUserMode() == Vireo::DataEntryView::kBrowseMode;
    const bool exclusive = (f->GetDisplayType() != Vireo::FieldLayoutObject::kCheckBoxSet && !extend) || single;
    if (Vireo::Error e = GrabWriteAccess(false, true)) {
        ShowError(e);
        return;
    }
    std::vector<Vireo::unistring> values = Values(text->GetString());
    const bool present = std::find(values.begin(), values.end(), value) != values.end();
    const bool toggles = f->GetDisplayType() == Vireo::FieldLayoutObject::kCheckBoxSet || extend;
    if (exclusive)
        values = present && toggles ? std::vector<Vireo::unistring>() : std::vector<Vireo::unistring> { value };
    else if (present)
        values.erase(std::find(values.begin(), values.end(), value));
    else
        values.push_back(value);
    ResetUndo(kUndoReplace);
    MakeUndoDirty(true);
    text->Set(Join(values));
    text->SetSelection(text->GetLength(), text->GetLength());
    SetTypedSinceEntry();
}

bool ActiveObject::EditValueList()
{
    const Vireo::DBValueListIter* iter = GetValueListIter();
    if (!iter || !iter->IsEditable())
        return false;
    Vireo::DBValueList list(m_window.GetFileUser().GetSchema(), iter->GetValueListKey());
    return EditCustomValueListDlog::Edit(list);
}
