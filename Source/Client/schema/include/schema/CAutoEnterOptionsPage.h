#pragma once

#include "dialogs/CTNPropertyPage.h"
#include "framework/XWndObserver.h"

class XMenu;
namespace Vireo {
class DBField;
}

// The first page of the field options: what a new record's field gets by
// itself.
class CAutoEnterOptionsPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(CAutoEnterOptionsPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5001;
    enum Control : short {
        kCreation = 100, kSerial = 101, kPrevious = 102, kData = 103, kModification = 104, kCalc = 105,
        kLookup = 106, kCreationMenu = 107, kCalcButton = 108, kLookupButton = 109, kLocked = 110,
        kSerialLabel = 111, kIncrementLabel = 112, kNextValue = 113, kIncrement = 114, kDataText = 115,
        kModificationMenu = 117, kGenerateLabel = 118, kOnCreation = 119, kOnCommit = 120, kDontReplace = 121
    };

    explicit CAutoEnterOptionsPage(Vireo::DBField& field);
    ~CAutoEnterOptionsPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnDestroy() override;
    void DoDataExchange(CMacDataExchange* exchange) override;

private:
    void AbleItems();
    void AutoEnterSave();
    void AutoEnterCalc();
    void RunLookup(bool restoreTo);
    void Uncheck(std::initializer_list<short> ids);
    void DestroyMenus();
    XMenu* BuildValueMenu(int firstEntryVariable);

    void OnCreationCheckbox();
    void OnCreationMenu();
    void OnModificationCheckbox();
    void OnModificationMenu();
    void OnSerialCheckbox();
    void OnPreviousCheckbox();
    void OnDataCheckbox();
    void OnCalcCheckBox();
    void OnCalcButton();
    void OnLookUpCheckBox();
    void OnLookUpButton();
    void OnRefresh() { AbleItems(); }

    Vireo::DBField& m_field;
    XMenu* m_creationMenu = nullptr;
    XMenu* m_modificationMenu = nullptr;
    XCheckRadioGroup m_valueGroup { kCreation, kModification };
    XCheckRadioGroup m_calcGroup { kCalc, kLookup };
    bool m_notContainer = true;
    bool m_serialAllowed = true;
};
