#pragma once

#include "dialogs/CTNDialog.h"

#include "Trellis/TNStyle.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class TNLayout;
}

// How table view looks: grid lines, header and footer, column headers,
// row height. OK writes the choices into the layout.
class CTablePropertiesDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5026;
    enum Control : short {
        kHorizontalGrid = 100, kVerticalGrid = 101, kOption102 = 102, kOption103 = 103, kColumnHeaders = 104,
        kResizable = 105, kReorderable = 106, kGridColor = 108, kGridStyle = 109, kCustomHeight = 111,
        kRowHeight = 112, kUnits = 113, kOption114 = 114, kOption115 = 115
    };
    // The starting word for a layout's 0 word, and the bits the dialog owns.
    static constexpr uint32_t kDefaultTableFlags = 0x800801, kTableFlags = 0x617F0000;

    CTablePropertiesDlog(TNDocWindow& window, Vireo::TNLayout& layout);

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info) override;
    bool IsWPF() const override { return false; }

    // Units pop-up items from 1: inches, centimetres, points.
    static int16_t MenuIndexToUnits(int index);
    static int UnitsToMenuIndex(int16_t units);
    // The grid style pop-up's item for a stored style, and back.
    static int StyleToMenuIndex(int style);
    static int MenuIndexToStyle(int index);

    int16_t GetUnits() const { return m_units; }
    const Vireo::TNStyle::Color& GetGridColor() const { return m_gridColor; }

private:
    void AllowItems();
    void OnCheckboxClick();
    void OnChangeGridLineStyle();
    void OnChangeUnits();
    void OnSetGridLineColorWithColor(const float* rgba);
    void InstallRowHeight(double value);
    int ReadItems();

    TNDocWindow& m_window;
    Vireo::TNLayout& m_layout;
    int m_gridStyle = 1;
    Vireo::TNStyle::Color m_gridColor;
    int16_t m_units = 0;
};
