#pragma once

#include "AdminSession.h"

#include "Stratum/DBData.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tn::test {

// A copy of the primary file as a small practice: its first four patients
// (Becker, Hoffmann, Schulz, Wagner) with their appointments and invoices,
// and its first two therapists. For tests that read every record or every
// value of an index.
inline void CopySmallPractice(const std::filesystem::path& to)
{
    std::filesystem::copy_file(TN_PRIMARY_FILE, to, std::filesystem::copy_options::overwrite_existing);
    AdminSession session;
    Vireo::DBFileUserPtr file;
    ASSERT_FALSE(session.OpenFileUser(file, { to }));
    Vireo::DBSchema& schema = file->GetSchema();
    struct Keep {
        const char16_t* table;
        const char16_t* field;
        double upTo;
    };
    for (Keep k : { Keep { u"Patients", u"Id", 4 }, Keep { u"Appointments", u"PatientId", 4 },
             Keep { u"Invoices", u"PatientId", 4 }, Keep { u"Therapists", u"Id", 2 } }) {
        Vireo::DBTableProxy proxy(*file, schema.FindTableAlias(k.table));
        const uint64_t field = schema.FindField(proxy.GetTable(), k.field);
        Vireo::DBRowSetPtr all;
        ASSERT_FALSE(Vireo::DBRowSet::All(proxy, all));
        std::vector<uint64_t> rows;
        ASSERT_FALSE(all->GetRows(0, all->GetRowCount(), rows));
        for (uint64_t row : rows) {
            Vireo::DBData value;
            ASSERT_FALSE(proxy.GetField(row, field, 1, value));
            if (value.GetAsText().ToUTF8() != "" && std::stod(value.GetAsText().ToUTF8()) > k.upTo) {
                ASSERT_FALSE(proxy.DeleteRecord(row));
            }
        }
    }
    session.CloseFileUser(file);
}

}
