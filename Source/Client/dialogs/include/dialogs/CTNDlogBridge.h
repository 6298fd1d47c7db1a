/*
 * Gives a dialog or tabbed page base the helpers the application's dialogs share. Texts stored
 * through ParamText wait in the object until OnInitBridge puts them into the title and hands them
 * to the view, so texts stored after that call reach neither unless it runs again. The install
 * operations get a typed control from FindOrCreate and then configure it. The other item helpers
 * look the control up by number on each call and keep no pointer to it.
 */
#pragma once

#include "dialogs/CTNCalculationEditCtl.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNRealEditCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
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
    // Forwards whatever the base constructor takes, so one bridge fits bases with different
    // parameters, and the base's own default arguments still apply.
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
        // Records that the call was made, not what it held: four empty texts still count as set
        // and are still inserted.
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
        // A title "Name", NUL, "rest" is shown as "Name"; one that starts with NUL becomes empty.
        auto nul = title.find(char16_t(0));
        this->SetWindowText(nul == Vireo::unistring::npos ? title : title.substr(0, nul));
    }

    // The install operations find the control of the item or make one of
    // their class, and set it up in one call; null when there is neither.
    CTNWholeEditCtl* DLOG_InstallWholeEdit(short item, long value, long minimum, long maximum, long textLimit)
    {
        auto* edit = FindOrCreate<CTNWholeEditCtl>(item, MAC_RUNTIME_CLASS(CTNWholeEditCtl));
        if (!edit)
            return nullptr;
        edit->SetMinMax(minimum, maximum);
        // SetValue takes 32 bits although the range may be wider; a larger number goes in through
        // SetWholeValue on the returned control.
        edit->SetValue(int32_t(value));
        edit->SetLimitText(textLimit);
        return edit;
    }

    CTNRealEditCtl* DLOG_InstallRealEdit(short item, double value, double minimum, double maximum, short digits,
        const Vireo::DBLocale& locale, bool allowZero)
    {
        auto* edit = FindOrCreate<CTNRealEditCtl>(item, MAC_RUNTIME_CLASS(CTNRealEditCtl));
        if (!edit)
            return nullptr;
        edit->SetLocale(locale);
        edit->SetMinMax(minimum, maximum, digits, allowZero);
        // Comes after the locale and the digits because it writes the text from them: with 2
        // digits, 1.5 gets two places after the separator.
        edit->SetValue(value, true);
        return edit;
    }

    // The control keeps the file and table as pointers, so both must outlive its use of them. The
    // unnamed last argument has no effect.
    CTNCalculationEditCtl* DLOG_InstallCalculationEdit(short item, const Vireo::DBFileUser* file,
        const Vireo::HBSerialKey<5>* table, Vireo::DBDataType resultType, uint32_t companionID, int textLimit,
        bool noQuoting, bool extraOption, int = 0)
    {
        auto* edit = FindOrCreate<CTNCalculationEditCtl>(item, MAC_RUNTIME_CLASS(CTNCalculationEditCtl));
        if (!edit)
            return nullptr;
        edit->SetFlags(noQuoting, extraOption);
        edit->SetContext(file, table, resultType);
        edit->SetCompanionID(companionID);
        edit->SetLimitText(textLimit);
        return edit;
    }

    CustomMenuCalculationEditCtl* DLOG_InstallCustomMenuEdit(short item, const Vireo::DBFileUser* file,
        const Vireo::HBSerialKey<5>* table, Vireo::DBDataType resultType, uint32_t companionID, int textLimit)
    {
        auto* edit = FindOrCreate<CustomMenuCalculationEditCtl>(item, MAC_RUNTIME_CLASS(CustomMenuCalculationEditCtl));
        if (!edit)
            return nullptr;
        // No SetFlags call is needed for quoting, since this class overrides GetQuotingOption to
        // answer 2 whatever the flags are.
        edit->SetContext(file, table, resultType);
        edit->SetCompanionID(companionID);
        edit->SetLimitText(textLimit);
        return edit;
    }

    CTNPopupCtl* DLOG_InstallPopUp(short item, short menuID, short initialItem, CMacMenu* menu, signed char f1,
        signed char f2, signed char keep, signed char f4)
    {
        auto* popup = FindOrCreate<CTNPopupCtl>(item, MAC_RUNTIME_CLASS(CTNPopupCtl));
        if (!popup)
            return nullptr;
        // The pop-up keeps the menu pointer without owning it. An initial item of 1 selects the
        // first entry; 0 makes no selection here.
        popup->SetPopup(item, menuID, initialItem, menu, f1, f2, keep, f4, false);
        return popup;
    }

    // An item whose control object is not the application's edit field
    // gets one.
    void SetEditTextLimit(short item, long limit)
    {
        // Number and formula fields derive from CTNEditCtl, so they pass this cast and keep their
        // class; only other controls are replaced.
        auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, this->GetDlgItem(unsigned(item)));
        if (!edit) {
            edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl,
                this->ReplaceCtlDynamic(unsigned(item), MAC_RUNTIME_CLASS(CTNEditCtl)));
            if (!edit)
                return;
            edit->AttachWndView(this);
        }
        edit->SetLimitText(limit);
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
            // Start sits in the low 16 bits and end in the high 16: 0x00050002 gives start 2 and
            // end 5. An item that is not an edit field leaves both at 0 but still reports its text
            // length.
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
        // A character outside the basic plane yields only its high surrogate, and a text that
        // begins with NUL answers 0 just as an empty one does.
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
        // A default title is used as it stands; only a title the window already had gets the
        // parameter texts inserted.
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
        // Runs for a defaulted title too, since the controls need the texts either way. The
        // qualified name calls the XWndView version directly, bypassing overrides.
        this->XWndView::SetParamText(m_params[0], m_params[1], m_params[2], m_params[3]);
    }

private:
    // An existing control of another class gives null and is left in place, unlike in
    // SetEditTextLimit, so callers must test the result. The runtime class has to be Control or
    // derived from it, or the cast of the new control fails.
    template<class Control>
    Control* FindOrCreate(short item, CMacRuntimeClass* runtimeClass)
    {
        CMacControlBase* existing = this->GetDlgItem(unsigned(item));
        if (existing)
            return dynamic_cast<Control*>(existing);
        auto* made = dynamic_cast<Control*>(this->CreateCtlDynamic(unsigned(item), runtimeClass));
        // With the window up, an item the window lacks yields nothing.
        if (!made || (this->GetRootView() && this->GetDlgItem(unsigned(item)) != made))
            return nullptr;
        // Only a control made here is attached; one that was found is returned as it is.
        made->AttachWndView(this);
        return made;
    }

    bool m_paramsSet = false;
    Vireo::unistring m_params[4];
};
