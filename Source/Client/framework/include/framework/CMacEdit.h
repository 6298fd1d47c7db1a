#pragma once

#include "framework/CMacControlBase.h"

#include "Plinth/unistring.h"

// An edit field of a dialog (a text field or text view of the nib) with a
// length limit, a character filter and validation.
class CMacEdit : public CMacControlBase {
    MAC_DECLARE_DYNCREATE(CMacEdit)
public:
    CMacEdit() = default;
    ~CMacEdit() override;

    bool SetupControl(XWndView* view, unsigned id) override;
    virtual bool Validate() { return true; }
    virtual bool FilterChar(char16_t) { return true; }

    void SetLimitText(long limit);
    long GetLimitText() const { return m_limit; }
    // Start in the low 16 bits, end in the high 16 bits.
    unsigned GetSel() const;
    void SetSel(int start, int end);
    void SelectLine(int line);
    void InsertText(const Vireo::unistring& text);
    NSView* GetField() const { return m_field; }

private:
    NSView* m_field = nullptr;
    long m_limit = 32000;
};

class XEditCtl : public CMacEdit, public XWndViewAttachment {
    MAC_DECLARE_DYNCREATE(XEditCtl)
public:
    XEditCtl() = default;
    void PostNcDestroy() override;
    bool Validate() override { return true; }
    bool FilterChar(char16_t) override { return true; }

private:
    bool m_deleteOnDestroy = true;
};
