// Field values as a damaged or foreign-written file holds them: any SQLite
// value (whole or real number, NaN, text that is not UTF-8, bytes) in the
// column of a text, number, date or time field, read back, shown as text,
// listed from the index, sorted and calculated with.
#include "SmallFile.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSortSpec.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstring>

using namespace Vireo;

// The input picks a field, a kind of value and the value itself, which plain SQL writes into the
// record without the engine's own checks. The engine then reads it by each route below. It may
// answer with an error there; only the SQL steps and the parsing of the formulas must succeed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tn::fuzz::SmallFile& f = tn::fuzz::SmallFile::Get();
    // The file is shared by all runs, so the record is reset first; otherwise a result would
    // depend on earlier inputs.
    f.ResetFirstRecord();
    FuzzedDataProvider in(data, size);
    const uint64_t fields[] = { f.customer, f.due, f.number, f.at };
    // Once the data runs out the provider gives the lowest value of a range. An empty input thus
    // picks index 0, the customer field, then kind 0, and writes the smallest int64.
    uint64_t field = fields[in.ConsumeIntegralInRange<int>(0, 3)];
    int kind = in.ConsumeIntegralInRange<int>(0, 4);
    sqlite3* db = Vireo::DBLocalFileHandle(f.user->GetFile());
    // SQL cannot bind table or column names, so they are joined into the text; the value and the
    // record id are bound.
    std::string sql = "UPDATE " + DBSchema::TableName(f.invoices) + " SET " + DBSchema::ColumnName(field)
        + " = ?1 WHERE rid = ?2";
    sqlite3_stmt* st = nullptr;
    TN_FUZZ_CHECK(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK);
    std::string bytes;
    switch (kind) {
    case 0: sqlite3_bind_int64(st, 1, in.ConsumeIntegral<int64_t>()); break;
    case 1: {
        // Taking the raw bits reaches infinities, subnormals and NaN, which SQLite stores as NULL.
        uint64_t raw = in.ConsumeIntegral<uint64_t>();
        double v;
        std::memcpy(&v, &raw, sizeof v);
        sqlite3_bind_double(st, 1, v);
        break;
    }
    case 2:
        bytes = in.ConsumeRemainingBytesAsString();
        // The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite
        // take its own copy.
        sqlite3_bind_text(st, 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    case 3:
        bytes = in.ConsumeRemainingBytesAsString();
        sqlite3_bind_blob(st, 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    default: sqlite3_bind_null(st, 1); break;
    }
    sqlite3_bind_int64(st, 2, int64_t(f.rid));
    TN_FUZZ_CHECK(sqlite3_step(st) == SQLITE_DONE);
    sqlite3_finalize(st);

    DBTableProxy proxy(*f.user, f.invoicesTO);
    DBData value;
    // An error converts to true, so the conversions run only on a value that was read.
    if (!proxy.GetField(f.rid, field, 1, value)) {
        value.GetAsText();
        value.AsNumber();
        for (DBDataType t : { DBDataType::kText, DBDataType::kNumber, DBDataType::kDate, DBDataType::kTime,
                 DBDataType::kTimestamp })
            value.ConvertTo(t).GetAsText();
    }
    std::vector<unistring> listed;
    proxy.GetIndexValues(field, 1, listed);

    DBRowSetPtr all;
    if (!DBRowSet::All(proxy, all)) {
        DBSortSpec spec;
        spec.AddEntry({ field, DBSortSpec::kDescending });
        all->Sort(spec);
        DBData summary;
        all->GetSummary(field, 1, summary);
    }
    // Each of the four fields occurs in at least two formulas, so whichever was overwritten is
    // calculated with.
    static const char16_t* const kFormulas[] = { u"Customer & Number & ${Due Date} & At", u"${Due Date} + Number",
        u"At + Number", u"Left ( Customer ; Number ) & Day ( ${Due Date} ) & Hour ( At )",
        u"GetAsText ( ${Due Date} - 1 ) & Round ( Number ; 2 ) & Timestamp ( ${Due Date} ; At )" };
    for (const char16_t* text : kFormulas) {
        DBCalcFormula formula;
        DBError parsed = formula.Parse(text, f.invoicesTO, f.user->GetSchema());
        if (parsed)
            fprintf(stderr, "%s: error %d\n", unistring(text).ToUTF8().c_str(), int(parsed.Code()));
        // The formulas are fixed, so a parse error never comes from the input; evaluation may fail
        // on the stored value.
        TN_FUZZ_CHECK(!parsed);
        DBData out;
        if (!formula.Evaluate(*f.user, f.rid, out))
            out.GetAsText();
    }
    return 0;
}
