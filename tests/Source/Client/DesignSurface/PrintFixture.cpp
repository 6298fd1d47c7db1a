#include "PrintFixture.h"

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/PaginationRecords.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "PrimaryFileCopy.h"

#include <filesystem>

namespace tn::test {

Vireo::DBError PrintSession::Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
    Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int)
{
    if (error)
        return Vireo::DBError(1);
    info.SetToUserNamePassword(u"Admin", u"");
    return {};
}

void PrintFixture::SetUp()
{
    auto copy = m_dir / "Praxis.tnp12";
    tn::test::CopySmallPractice(copy);
    ASSERT_FALSE(m_session.OpenFileUser(m_file, { copy }));
    m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    ASSERT_NE(m_fu, nullptr);
    auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Appointments");
    ASSERT_TRUE(layout);
    ASSERT_FALSE(m_session.OpenWindow(*m_fu, layout->GetKey(), nullptr, nullptr, 0, &m_window));
    m_alias = m_fu->GetSchema().FindTableAlias(u"Appointments");
    ASSERT_NE(m_alias, 0u);
}

void PrintFixture::TearDown()
{
    if (m_file)
        m_session.CloseFileUser(m_file);
}

void PrintFixture::SetParts(std::initializer_list<PartSpec> parts)
{
    Vireo::LayoutPartList& list = m_window->GetLayout()->GetPartList();
    while (list.Count())
        list.RemovePart(list.Count() - 1);
    for (const PartSpec& p : parts) {
        Vireo::LayoutPart part(p.type, p.height, p.flags);
        part.SetBreakField(p.breakField);
        part.SetPageBreakEvery(p.every);
        ASSERT_FALSE(list.AddPart(std::move(part)));
    }
}

uint64_t PrintFixture::Field(const char16_t* name) const
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    return schema.FindField(schema.GetAliasTable(m_alias), name);
}

void PrintFixture::AddAppointments(std::initializer_list<int> patients)
{
    Vireo::DBTableProxy proxy(*m_fu, m_alias);
    for (int patient : patients) {
        Vireo::DBRowKey rid;
        ASSERT_FALSE(proxy.NewRecord(rid));
        ASSERT_FALSE(proxy.SetField(rid.GetSerialKeyValue(), Field(u"PatientId"), 1, Vireo::DBData::Number(patient)));
        ASSERT_FALSE(proxy.SetField(rid.GetSerialKeyValue(), Field(u"Method"), 1, Vireo::DBData::Text(u"Group")));
    }
}

void PrintFixture::SortBy(std::initializer_list<const char16_t*> fields)
{
    Vireo::DBSortSpec spec;
    for (const char16_t* f : fields)
        spec.AddEntry(Vireo::DBSortSpec::Entry(Field(f)));
    ASSERT_FALSE(m_window->GetDataEntryModel().SortRecords(spec));
    ASSERT_FALSE(m_window->GotoRecord(0));
}

int PrintFixture::PatientOf(uint64_t rid) const
{
    Vireo::DBData value;
    Vireo::DBTableProxy(*m_fu, m_alias).GetField(rid, Field(u"PatientId"), 1, value);
    return int(value.GetNumber());
}

std::string PrintFixture::Label(const TPagePartRec& rec) const
{
    if (rec.partIndex < 0)
        return "_";
    static const char kLetters[] = "THGLBSGFf";
    const auto type = m_window->GetLayout()->GetPartList().GetPart(size_t(rec.partIndex)).GetType();
    std::string label(1, type <= 8 ? kLetters[type] : '?');
    if (type == Vireo::LayoutPart::kTitleHeader || type == Vireo::LayoutPart::kHeader
        || type == Vireo::LayoutPart::kFooter || type == Vireo::LayoutPart::kTitleFooter)
        return label;
    uint64_t rid = 0;
    for (int i = 1; i <= 8; ++i)
        rid = (rid << 8) | rec.rowKey[i];
    label += std::to_string(PatientOf(rid));
    if (rec.offsetIntoPart > 0)
        label += "+" + std::to_string(int(rec.offsetIntoPart));
    return label;
}

std::vector<std::string> PrintFixture::Pages(DSDocPreviewControllerBase& controller, uint32_t lastPage) const
{
    std::vector<std::string> pages;
    for (uint32_t page = 1; page <= lastPage; ++page) {
        std::string s;
        TPagePartRec rec;
        for (int16_t part = 1; controller.ReadPagePartRecord(page, part, rec); ++part)
            s += (s.empty() ? "" : " ") + Label(rec) + "@" + std::to_string(int(rec.verticalPosition));
        pages.push_back(s);
    }
    return pages;
}

std::vector<std::string> PrintFixture::Placements(DSDocPreviewControllerBase& controller, uint32_t lastPage) const
{
    std::vector<std::string> out;
    for (uint32_t page = 1; page <= lastPage; ++page) {
        TPagePartRec rec;
        for (int16_t part = 1; controller.ReadPagePartRecord(page, part, rec); ++part)
            out.push_back(Label(rec) + " " + std::to_string(int(rec.partRect[0])) + ","
                + std::to_string(int(rec.verticalPosition)));
    }
    return out;
}

}
