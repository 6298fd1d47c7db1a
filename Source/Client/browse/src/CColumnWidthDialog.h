#pragma once

#include "dialogs/CTNDialog.h"
#include "Plinth/CommandIds.h"

#include <cstdint>

class TNDocWindow;
class XMenu;

// The width of the selected table columns: one number in a unit of the
// pop-up (inches, centimetres, points), handed back in whole points. The
// unit chosen becomes the window's ruler units.
class CColumnWidthDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5517;
    enum : short { kCountText = 100, kWidthEdit = 101, kUnitPopup = 102 };

    CColumnWidthDialog(TNDocWindow& window, int16_t width, int16_t count);
    ~CColumnWidthDialog() override;

    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }
    int16_t GetColumnWidth() const { return m_width; }

    void OnChangeUnits();

private:
    int16_t ChosenUnits() const;
    void InstallWidth(double points);

    TNDocWindow& m_window;
    int16_t m_units;
    XMenu* m_unitMenu = nullptr;
    int16_t m_width;
    int16_t m_count;
};

// The command: the dialog over the selected columns; a width confirmed
// goes to every selected column when it differs from the first one's or
// the widths were mixed.
void TABLE_ColumnWidth(TNDocWindow& window);
