#pragma once

#include "dialogs/CTNAlertDialog.h"

class TNDocWindow;

// Asks whether a window shows its file's values in the system's formats
// (1) or in the file's own (2).
class CUseSystemFormatsDlog : public CTNAlertDialog {
public:
    static constexpr uint32_t kTemplate = 2123;
    enum : long { kUseSystem = 1, kUseFile = 2 };

    explicit CUseSystemFormatsDlog(TNDocWindow& window);

    bool OnInitDialog() override;
    // The file's name as the question shows it: at most 50 graphemes.
    static Vireo::unistring ShownFileName(const Vireo::unistring& name);

private:
    TNDocWindow& m_window;
};
