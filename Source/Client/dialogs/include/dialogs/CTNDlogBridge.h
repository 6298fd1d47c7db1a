#pragma once

#include "framework/CMacEdit.h"
#include "framework/XResString.h"
#include "framework/XWndView.h"
#include "Plinth/ParamText.h"
#include "Plinth/unistring.h"

#include <utility>

// What every dialog of the application adds to its class-library base: four
// parameter texts put into the title and every control when it opens, and a
// default title for a nib without one.
template<class Base>
class CTNDlogBridge : public Base {
public:
    template<class... Args>
    explicit CTNDlogBridge(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    void ParamText(const Vireo::unistring& p1, const Vireo::unistring& p2, const Vireo::unistring& p3,
        const Vireo::unistring& p4)
    {
        m_params[0] = p1;
        m_params[1] = p2;
        m_params[2] = p3;
        m_params[3] = p4;
        m_paramsSet = true;
    }
    bool HasParams() const { return m_paramsSet; }
    const Vireo::unistring& GetParam(int i) const { return m_params[i]; }

    void InsertParamText(Vireo::unistring& text) const
    {
        Vireo::Unicode::ParamText(text, m_params[0], m_params[1], m_params[2], m_params[3]);
    }

    // The title up to its first NUL.
    void DLOG_SetWindowTitle(const Vireo::unistring& title)
    {
        auto nul = title.find(char16_t(0));
        this->SetWindowText(nul == Vireo::unistring::npos ? title : title.substr(0, nul));
    }

    // Enabling an edit field also selects all its text.
    void DLOG_AbleEdit(short item, signed char enable)
    {
        this->SetCtlEnable(item, enable);
        if (!enable)
            return;
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, this->GetDlgItem(unsigned(item))))
            edit->SetSel(0, -1);
    }

    // The length of the item's text; the selection of an edit field.
    long DLOG_GetTextLen(short item, unsigned short& selStart, unsigned short& selEnd) const
    {
        selStart = selEnd = 0;
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, this->GetDlgItem(unsigned(item)))) {
            unsigned sel = edit->GetSel();
            selStart = static_cast<unsigned short>(sel & 0xFFFF);
            selEnd = static_cast<unsigned short>(sel >> 16);
        }
        return this->GetCtlTextLen(item);
    }

    // The first UTF-16 unit of the item's text, 0 when it is empty.
    char16_t DLOG_GetIUChar(short item) const
    {
        Vireo::unistring text;
        this->GetCtlText(item, text);
        return text.empty() ? char16_t(0) : text[0];
    }

    void SelectDialogItemText(short item, int start, int end)
    {
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, this->GetDlgItem(unsigned(item))))
            edit->SetSel(start, end);
    }

    void OnInitBridge()
    {
        Vireo::unistring title;
        this->GetWindowText(title);
        bool defaulted = false;
        if (title.empty()) {
            DLOG_SetWindowTitle(XGetResString(329, 1001, 2));
            defaulted = true;
        }
        if (!m_paramsSet)
            return;
        if (!defaulted) {
            InsertParamText(title);
            DLOG_SetWindowTitle(title);
        }
        this->XWndView::SetParamText(m_params[0], m_params[1], m_params[2], m_params[3]);
    }

private:
    bool m_paramsSet = false;
    Vireo::unistring m_params[4];
};
