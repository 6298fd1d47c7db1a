#pragma once

#include "TempDir.h"

#include "Plinth/unistring.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class DSDocPreviewControllerBase;
struct TPagePartRec;

namespace tn::test {

// A window that keeps what printing asked of it: every measuring
// override in turn, and how often its views were prepared for drawing.
class PrintWindow : public Vireo::TNWindowModel {
public:
    using Vireo::TNWindowModel::TNWindowModel;
    IGraphics* GetReferenceContext() override { return m_override; }
    void SetPrintingOverrideReferenceContext(IGraphics* graphics) override
    {
        m_override = graphics;
        m_overrides.push_back(graphics);
    }
    void OnLayoutHierarchyPrepareForPrinting(IView* view) override { m_prepared += view != nullptr; }

    IGraphics* m_override = nullptr;
    std::vector<IGraphics*> m_overrides;
    int m_prepared = 0;
};

class PrintSession : public Vireo::TNSession {
public:
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override;
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNFileUser& fileUser,
        const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override
    {
        return Vireo::MakeRefCounted<PrintWindow>(fileUser, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
    }
};

// A window on the appointments of a copy of the primary file, whose
// layout's parts each test sets.
class PrintFixture : public ::testing::Test {
protected:
    struct PartSpec {
        Vireo::LayoutPart::PartType type;
        int16_t height;
        uint32_t flags = 0;
        Vireo::unistring breakField = {};
        int16_t every = 0;
    };

    void SetUp() override;
    void TearDown() override;

    void SetParts(std::initializer_list<PartSpec> parts);
    // New appointments of the given patients, after the file's five (patients 1, 1, 2, 3, 4).
    void AddAppointments(std::initializer_list<int> patients);
    void SortBy(std::initializer_list<const char16_t*> fields);
    uint64_t Field(const char16_t* name) const;
    int PatientOf(uint64_t rid) const;

    // Each page's parts as "part@y", the part a letter of its type with the
    // record's patient and, for a slice of a broken part, "+offset".
    std::vector<std::string> Pages(DSDocPreviewControllerBase& controller, uint32_t lastPage) const;
    // Every part placed as "part left,y".
    std::vector<std::string> Placements(DSDocPreviewControllerBase& controller, uint32_t lastPage) const;

    TempDir m_dir;
    PrintSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    Vireo::TNWindowModel* m_window = nullptr;
    uint64_t m_alias = 0;

private:
    std::string Label(const TPagePartRec& rec) const;
};

}
