/*
 * Builds tabbed dialogs and wizards out of pages. The sheet holds its pages in a vector and hands
 * them out by int index, and creation goes through the virtual CreatePropertySheet to the base
 * dialog's CreateDialog. The X classes add XWndView as a second base to both sheet and page, and
 * the X sheet also carries a model.
 */
#pragma once

#include "framework/CMacDialog.h"
#include "framework/CMacPropertyPage.h"
#include "framework/XWndView.h"

#include <vector>

class CMacWnd;
class XModel;

// A dialog whose nib window holds one tab view, one tab a page. Pages are
// owned by whoever makes the sheet and outlive its window.
class CMacPropertySheet : public CMacDialog {
    MAC_DECLARE_DYNAMIC(CMacPropertySheet)
    MAC_DECLARE_MESSAGE_MAP()
public:
    CMacPropertySheet(Vireo::unistring caption, CMacCmdTarget* parent, unsigned initialPage, unsigned templateId,
        signed char unused = 0);

    bool PreTranslateKeyDownEvent(CMacKeyDownEvent* event) override;
    bool OnInitDialog() override;
    void OnDestroy() override;
    virtual bool ConfirmOK() { return true; }
    virtual bool ConfirmCancel() { return true; }
    virtual void DoCommandHelp() {}
    virtual int CreatePropertySheet() { return CreateDialog(); }

    void AddPage(CMacPropertyPage* page);
    int SetActivePage(int index);
    CMacPropertyPage* GetActivePage() const;
    int GetPageCount() const { return int(m_pages.size()); }
    CMacPropertyPage* GetPage(int index) const;
    void SetDialogCaption(const Vireo::unistring& caption);

    void DoOK();
    void DoCancel();
    void DoWizardBack();
    void DoWizardNext();
    void DoWizardFinish();
    // Not virtual itself, but the call inside is, so a subclass changes the help by overriding
    // DoCommandHelp.
    void DoCommandHelpCmd() { DoCommandHelp(); }

private:
    bool CreatePane(CMacPropertyPage* page);
    int IndexOf(const CMacPropertyPage* page) const;

    // Destroying the vector deletes no page, and a page deleted while still listed here would
    // leave a dangling pointer.
    std::vector<CMacPropertyPage*> m_pages;
    Vireo::unistring m_caption;
    // Passed in as unsigned but kept as int, the type SetActivePage and GetPage take for an index.
    int m_initialPage;
    bool m_panesCreated = false;
};

class XPropertySheet : public CMacPropertySheet, public XWndView {
    MAC_DECLARE_DYNAMIC(XPropertySheet)
public:
    XPropertySheet(const Vireo::unistring& caption, XModel* model, CMacWnd* parent, unsigned initialPage,
        unsigned templateId, signed char unused = 0);
    XModel* GetModel() const { return m_model; }

private:
    // A plain pointer in a class that declares no destructor, so the model is not deleted with the
    // sheet.
    XModel* m_model;
};

class XPropertyPage : public CMacPropertyPage, public XWndView {
    MAC_DECLARE_DYNAMIC(XPropertyPage)
public:
    explicit XPropertyPage(unsigned templateId = 0);
    bool OnInitDialog() override;
    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info) override;
    Vireo::unistring GetHelpContextID() const override { return {}; }
    virtual long OnWndMsg(unsigned, unsigned long, long, long*) { return 0; }
    XModel* GetModel() const;
    void SetInitialFocus(int id) { SetCtlFocus(id); }
};

class XWizardPage : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(XWizardPage)
public:
    using XPropertyPage::XPropertyPage;
};

// Inherits the sheet's constructor, so a wizard takes the same caption, model, parent, initial
// page and template id.
class XWizard : public XPropertySheet {
    MAC_DECLARE_DYNAMIC(XWizard)
public:
    using XPropertySheet::XPropertySheet;
};
