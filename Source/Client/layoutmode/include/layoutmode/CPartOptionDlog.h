#pragma once

#include "dialogs/CTNDialog.h"
#include "layoutmode/PART.h"

#include "Stratum/DBSchema.h"
#include "Trellis/LayoutPart.h"

#include <cstdint>
#include <memory>

class CMacListCtrl;
struct MacNMHDR;
class TNDocWindow;
class TNFieldListData;
class TNFieldListMediator;

// Defines one part: its type, its page breaks and output options and, for a
// sub-summary, its break field; whether a sub-summary leads or trails the
// body is settled on OK. In edit mode OK writes the part back into the
// layout's list; otherwise the caller adds the part it gave.
class CPartOptionDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5030;
    enum Control : short {
        kTopNavigation = 100, kTitleHeader = 101, kHeader = 102, kLeadingGrand = 103, kBody = 104, kSubSummary = 105,
        kTrailingGrand = 106, kFooter = 107, kTitleFooter = 108, kBottomNavigation = 109, kEveryCount = 110,
        kBreakBefore = 111, kBreakAfter = 112, kRestartPages = 113, kAllowBreak = 114, kDiscardRest = 115,
        kTablePopup = 116, kEveryLabel = 117, kFieldList = 118, kAltRows = 119, kCurrentRow = 120
    };
    static constexpr short kTableMenu = 5030;
    // The radio of each type 0 to 13; 0 for none.
    static short RadioOfType(Vireo::LayoutPart::PartType type);

    CPartOptionDlog(TNDocWindow& window, TPartMode mode, Vireo::LayoutPart& part, int16_t index);
    ~CPartOptionDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

private:
    void Set_DlogItems();
    void Set_AllowItems();
    void AllowPartSelection();
    bool Get_NextPart(int16_t index, bool forward, bool adjust, int& type) const;
    void OnTypeClicked(unsigned id);
    void Hit_Radios(short id);
    void OnBreakBeforeClick();
    void OnBreakAfterClick();
    void OnBreakClick();
    void OnListClick();
    void OnListDoubleClick(MacNMHDR* header, int64_t* result);
    void Hit_RelationMenu();
    void Hit_Edit();
    bool Set_PartOptions();
    bool Get_PartType(Vireo::LayoutPart::PartType& type);
    bool Get_ValidFieldType();
    bool Get_DuplicatedField(Vireo::LayoutPart::PartType type) const;
    // 3 leading, 5 trailing, -1 cancelled.
    int Get_SubSumChoice() const;
    int ResolveEditSubSum() const;
    int ResolveDragSubSum() const;
    bool HasBody() const;
    Vireo::unistring BreakFieldName() const;
    void ClearBreakField();
    CMacListCtrl* FieldList() const;
    void EnableOK();

    TNDocWindow& m_window;
    TPartMode m_mode;
    short m_radio = 0;
    std::unique_ptr<TNFieldListData> m_fields;
    std::unique_ptr<TNFieldListMediator> m_mediator;
    // The break field: its field key and its occurrence.
    uint64_t m_fieldKey = 0;
    uint64_t m_aliasKey = 0;
    int16_t m_index;
    Vireo::LayoutPart& m_part;
};
