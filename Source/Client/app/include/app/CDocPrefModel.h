#pragma once

#include "framework/XModel.h"

#include <cstdint>

class TNAppFileUser;

// The values the file preferences dialog edits for one open file.
class CDocPrefModel : public XModel {
public:
    enum : int16_t { kSpellAsYouType = 6, kSpellAsYouTypeMarked = 7, kSpellOff = 8 };
    enum : uint16_t { kVisualSpellingOff = 0x10 };

    // The spelling mode is the file's own, edited in place; the options
    // word is copied and written back on OK.
    CDocPrefModel(TNAppFileUser& file, int16_t& spellingMode, uint16_t& fileOptions);
    ~CDocPrefModel() override;

    // Stores the edited values in the file; a read-only file is left as it is.
    void WriteDirtyPrefs();

    TNAppFileUser& m_file;
    int16_t& m_spellingMode;
    uint16_t& m_fileOptionsOfFile;
    uint16_t m_fileOptions;
    bool m_visualSpelling;
};
