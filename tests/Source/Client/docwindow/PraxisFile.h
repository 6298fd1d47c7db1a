#pragma once

#include "TempDir.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "AdminSession.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "PrimaryFileCopy.h"

#include <filesystem>

// A copy of the primary file opened as the administrator, with windows on
// its layouts by name.
class PraxisFile {
public:
    PraxisFile()
    {
        const auto copy = m_dir / "Praxis.tnp12";
        tn::test::CopySmallPractice(copy);
        if (!m_session.OpenFileUser(m_file, { copy }))
            m_fileUser = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    }
    ~PraxisFile()
    {
        if (m_file)
            m_session.CloseFileUser(m_file);
    }
    PraxisFile(const PraxisFile&) = delete;
    PraxisFile& operator=(const PraxisFile&) = delete;

    bool IsOpen() const { return m_fileUser != nullptr; }
    // A new window on the layout; null when there is no such layout.
    Vireo::TNWindowModel* OpenWindow(const char16_t* layoutName)
    {
        if (!m_fileUser)
            return nullptr;
        auto layout = m_fileUser->GetLayoutCatalog().FindLayoutByName(layoutName);
        Vireo::TNWindowModel* window = nullptr;
        if (!layout || m_session.OpenWindow(*m_fileUser, layout->GetKey(), nullptr, nullptr, 0, &window))
            return nullptr;
        return window;
    }

private:
    using AdminSession = tn::test::AdminSession;

    tn::test::TempDir m_dir;
    AdminSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fileUser = nullptr;
};
