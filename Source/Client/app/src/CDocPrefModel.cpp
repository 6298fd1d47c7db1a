#include "app/CDocPrefModel.h"

#include "app/TNAppFileUser.h"
#include "text/SPELL.h"

CDocPrefModel::CDocPrefModel(TNAppFileUser& file, int16_t& spellingMode, uint16_t& fileOptions)
    : m_file(file)
    , m_spellingMode(spellingMode)
    , m_fileOptionsOfFile(fileOptions)
    , m_fileOptions(fileOptions)
    , m_visualSpelling(file.GetVisualSpellingOption())
{
}

CDocPrefModel::~CDocPrefModel() = default;

void CDocPrefModel::WriteDirtyPrefs()
{
    if (m_file.IsReadOnly())
        return;
    m_file.SetVisualSpellingOption(m_visualSpelling);
    m_fileOptions &= uint16_t(~kVisualSpellingOff);
    if (!m_visualSpelling)
        m_fileOptions |= kVisualSpellingOff;
    m_fileOptionsOfFile = m_fileOptions;
    m_file.SavePreferences();
    SpellManager& spelling = m_file.GetSpellManager();
    spelling.Write(m_file.GetHBFile());
    SPELL_Activate(spelling, m_visualSpelling);
    SetSpellDefaults(spelling);
}
