#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {
class HBFile;
}

// One file's spelling settings: the options word and the main and user
// dictionaries, stored in the file under the status.
class SpellManager {
public:
    enum : int16_t { kAsYouType = 6, kAsYouTypeMarked = 7, kOff = 8 };

    // A dictionary as three strings: volume, folder and file name. The file
    // stores only the name; the folder is the dictionary folder it was found in.
    struct DictPath {
        Vireo::unistring volume, folder, name;
        bool NamesFile() const { return !name.empty(); }
        std::string FullPath() const;
        friend bool operator==(const DictPath&, const DictPath&) = default;
    };

    virtual ~SpellManager() = default;

    int16_t& Options() { return m_options; }
    int16_t GetOptions() const { return m_options; }
    bool ChecksAsYouType() const { return (m_options | 1) == kAsYouTypeMarked; }
    DictPath& MainPath() { return m_main; }
    DictPath& UserPath() { return m_user; }
    const DictPath& MainPath() const { return m_main; }
    const DictPath& UserPath() const { return m_user; }

    // True when a stored record was read whole; names that are not bare
    // file names are dropped.
    bool Read(const Vireo::HBFile& file);
    bool Write(Vireo::HBFile& file) const;

    std::vector<uint8_t> Encode() const;
    bool Decode(const std::vector<uint8_t>& bytes);

private:
    int16_t m_options = kOff;
    DictPath m_main;
    DictPath m_user;
};
