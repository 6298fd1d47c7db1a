#pragma once

#include "Plinth/unistring.h"

#include <filesystem>

namespace Vireo {

// The engine's process-wide state: the file extension of its files and its
// temporary file.
class HBEngine {
public:
    static HBEngine sEngine;

    void SetFileExtension(const unistring& ext) { m_extension = ext; }
    const unistring& GetFileExtension() const { return m_extension; }
    // A private temporary folder made on first use (0700).
    std::filesystem::path GetTemporaryFolder();
    bool HasTemporaryFile() const { return !m_temp.empty(); }
    // Deletes the temporary folder and what is in it.
    void FinishTemporaryFile();
    // Whether the network host that serves shared files runs in this process.
    bool HasNetworkHost() const { return m_networkHost; }
    void SetNetworkHost(bool running) { m_networkHost = running; }

private:
    unistring m_extension = u".tnp12";
    std::filesystem::path m_temp;
    bool m_networkHost = false;
};

}
