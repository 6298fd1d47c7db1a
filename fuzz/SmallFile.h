/*
 * Builds a database once per process and shares it between inputs through Get(). The constructor
 * works in dependency order: tables, their fields, the relationship that joins two of those
 * fields, then records. Engine calls return a value that tests true on failure, hence the negated
 * checks, and a failed step aborts the run. Targets address the data through the stored ids, and a
 * target that changes the first invoice can call ResetFirstRecord() before the next input.
 */
#pragma once

// A small engine file for the formula and find targets: an invoice table
// with text, number, date and time fields, a related line-item table and a
// few records.
#include "FuzzSupport.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"

namespace tn::fuzz {

struct SmallFile {
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    // Fields are created on the plain table ids, while the relationship and the record proxies
    // take the TO ids, so the two kinds must not be swapped.
    uint64_t invoices = 0, invoicesTO = 0, lines = 0, linesTO = 0, rel = 0;
    uint64_t customer = 0, due = 0, number = 0, at = 0, lineInvoice = 0, amount = 0;
    uint64_t rid = 0;

    SmallFile()
    {
        using namespace Vireo;
        std::filesystem::path path = ScratchFolder() / "Small.tnp12";
        TN_FUZZ_CHECK(!session.CreateFileUser(user, path, DBAuthenticationInfo(u"Admin", u"secret")));
        DBSchema& schema = user->GetSchema();
        TN_FUZZ_CHECK(!schema.CreateTable(u"Invoices", invoices, &invoicesTO));
        TN_FUZZ_CHECK(!schema.CreateTable(u"Line Items", lines, &linesTO));
        DBFieldDefinition text, num, date, time;
        num.dataType = DBDataType::kNumber;
        date.dataType = DBDataType::kDate;
        time.dataType = DBDataType::kTime;
        TN_FUZZ_CHECK(!schema.CreateField(invoices, u"Customer", text, customer));
        TN_FUZZ_CHECK(!schema.CreateField(invoices, u"Due Date", date, due));
        TN_FUZZ_CHECK(!schema.CreateField(invoices, u"Number", num, number));
        TN_FUZZ_CHECK(!schema.CreateField(invoices, u"At", time, at));
        TN_FUZZ_CHECK(!schema.CreateField(lines, u"InvoiceNumber", num, lineInvoice));
        TN_FUZZ_CHECK(!schema.CreateField(lines, u"Amount", num, amount));
        TN_FUZZ_CHECK(!schema.CreateRelationship(
            { invoicesTO, linesTO, { { number, DBRelationPredicate::kEqual, lineInvoice } } }, rel));
        DBTableProxy inv(*user, invoicesTO);
        // One value with embedded quotes, one plain and one empty.
        const char16_t* names[] = { u"Acme \"Tools\"", u"Zeta", u"" };
        for (int i = 0; i < 3; ++i) {
            DBRowKey r;
            TN_FUZZ_CHECK(!inv.NewRecord(r));
            // Only the first record's key is kept; ResetFirstRecord() writes to that one.
            if (i == 0)
                rid = r.Value();
            DBData d;
            TN_FUZZ_CHECK(!d.SetAsText(u"3/31/2024", DBDataType::kDate));
            TN_FUZZ_CHECK(!inv.SetField(r.Value(), customer, 1, DBData::Text(names[i])));
            TN_FUZZ_CHECK(!inv.SetField(r.Value(), due, 1, d));
            TN_FUZZ_CHECK(!inv.SetField(r.Value(), number, 1, DBData::Number(7 + i)));
            // The three invoices get numbers 7, 8 and 9 and times 0, 3600.5 and 7201 seconds, so
            // one has a fractional second.
            TN_FUZZ_CHECK(!inv.SetField(r.Value(), at, 1, DBData::Time(3600.5 * i)));
        }
        DBTableProxy li(*user, linesTO);
        DBRowKey l;
        TN_FUZZ_CHECK(!li.NewRecord(l));
        // The value 7 matches the first invoice's number, so that invoice has one related line and
        // the other two have none.
        TN_FUZZ_CHECK(!li.SetField(l.Value(), lineInvoice, 1, DBData::Number(7)));
        TN_FUZZ_CHECK(!li.SetField(l.Value(), amount, 1, DBData::Number(120.5)));
    }

    // Puts the first invoice's values back, so that each input starts from
    // the same file.
    void ResetFirstRecord()
    {
        using namespace Vireo;
        DBTableProxy inv(*user, invoicesTO);
        DBData d;
        d.SetAsText(u"3/31/2024", DBDataType::kDate);
        // These values must stay equal to what the constructor writes for i = 0, or the first
        // input would see a different record from later ones.
        TN_FUZZ_CHECK(!inv.SetField(rid, customer, 1, DBData::Text(u"Acme \"Tools\"")));
        TN_FUZZ_CHECK(!inv.SetField(rid, due, 1, d));
        TN_FUZZ_CHECK(!inv.SetField(rid, number, 1, DBData::Number(7)));
        TN_FUZZ_CHECK(!inv.SetField(rid, at, 1, DBData::Time(0)));
    }

    static SmallFile& Get()
    {
        // Kept to the end: the session closes files the leak check would
        // otherwise report at exit.
        static SmallFile* file = new SmallFile;
        return *file;
    }
};

}
