#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include <cstdint>
#include <vector>

namespace Vireo {

class HBPosition;

// One find request: criteria on fields, all of which a record must meet;
// an omit request takes the records it matches out of the result.
struct DBFindRequest {
    struct Criterion {
        uint64_t field = 0;
        int16_t repetition = 1;
        unistring text;
        // The table occurrence the field is taken from: 0 for the find's
        // own; another one is met when a related record meets the text.
        uint64_t occurrence = 0;
        friend bool operator==(const Criterion&, const Criterion&) = default;
    };
    bool omit = false;
    std::vector<Criterion> criteria;

    DBFindRequest& Add(uint64_t field, unistring text, int16_t repetition = 1, uint64_t occurrence = 0)
    {
        criteria.push_back({ field, repetition, std::move(text), occurrence });
        return *this;
    }
};

// The requests of a find, in order.
class DBRequestCursor {
public:
    DBRequestCursor() = default;
    explicit DBRequestCursor(std::vector<DBFindRequest> requests) : m_requests(std::move(requests)) {}

    size_t GetRequestCount() const { return m_requests.size(); }
    DBFindRequest& AddRequest(bool omit = false)
    {
        m_requests.push_back({ omit, {} });
        return m_requests.back();
    }
    const std::vector<DBFindRequest>& GetRequests() const { return m_requests; }
    // The request at i for editing, or null.
    DBFindRequest* GetRequest(size_t i) { return i < m_requests.size() ? &m_requests[i] : nullptr; }
    bool GetOmitState(size_t i) const { return i < m_requests.size() && m_requests[i].omit; }
    void SetOmitState(size_t i, bool omit)
    {
        if (i < m_requests.size())
            m_requests[i].omit = omit;
    }
    // Error 3 for a request that does not exist.
    DBError DeleteRequest(size_t i);
    // Appends a copy of request i.
    DBError CopyRequest(size_t i);
    // The criterion of request i on the field and repetition (of the
    // occurrence, 0 the find's own) becomes text (in place when there is
    // one, else appended); an empty text removes it.
    DBError SetCriterion(size_t i, uint64_t field, int16_t repetition, const unistring& text, uint64_t occurrence = 0);
    // The index of the request's criterion on the field and repetition; -1 for none.
    int FindCriterion(size_t i, uint64_t field, int16_t repetition, uint64_t occurrence = 0) const;

    // Writes the requests, made on table occurrence alias, as the tree at
    // node + KRequests (replacing what was there).
    DBError Store(HBPosition& node, uint64_t alias) const;
    // Reads them back. A damaged tree loads what it can: unreadable
    // requests and criteria are left out and counts and texts are read
    // within their limits. Error 100 when the node holds no requests.
    DBError Load(const HBPosition& node, uint64_t& alias);
    static constexpr size_t kMaxRequests = 1000;
    static constexpr size_t kMaxCriteria = 1000;
    static constexpr size_t kMaxText = 0x40000;

private:
    std::vector<DBFindRequest> m_requests;
};

}
