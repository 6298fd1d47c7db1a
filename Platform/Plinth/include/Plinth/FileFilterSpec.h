#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// What a file chooser offers when files go into a container: named filters,
// each with its extensions ("*" or an empty one lets every file through),
// and how the file is kept: storage 0 the user chooses, 1 always as a
// reference, 2 never; compression 0 the user chooses, 1 never, 2 always;
// display 0 every file goes in as a file, 1 as its type says.
class FileFilterSpec {
public:
    struct Entry {
        unistring name;
        std::vector<unistring> extensions;
    };

    void AddFilter(unistring name, std::vector<unistring> extensions)
    {
        m_entries.push_back({ std::move(name), std::move(extensions) });
    }
    int GetFilterCount() const { return int(m_entries.size()); }
    unistring GetFilterName_Solved(int index) const { return Valid(index) ? m_entries[size_t(index)].name : unistring(); }
    // Null for an index out of range.
    const std::vector<unistring>* GetFilterExtensions(int index) const
    {
        return Valid(index) ? &m_entries[size_t(index)].extensions : nullptr;
    }

    int16_t GetStorageSetting() const { return m_storage; }
    void SetStorageSetting(int16_t setting) { m_storage = setting; }
    int16_t GetCompressSetting() const { return m_compress; }
    void SetCompressSetting(int16_t setting) { m_compress = setting; }
    int16_t GetDisplaySetting() const { return m_display; }
    void SetDisplaySetting(int16_t setting) { m_display = setting; }
    // The panel's title as it reads; empty for the panel's own.
    const unistring& GetDialogTitle_Solved() const { return m_title; }
    void SetDialogTitleSolvedText(unistring title) { m_title = std::move(title); }

private:
    bool Valid(int index) const { return index >= 0 && size_t(index) < m_entries.size(); }

    std::vector<Entry> m_entries;
    int16_t m_storage = 0;
    int16_t m_compress = 0;
    int16_t m_display = 1;
    unistring m_title;
};

}
