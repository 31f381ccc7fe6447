#pragma once

// Keeps the first failure of a command sequence that goes on after it (End is still sent after
// a failed chunk, for instance), so the sequence reports what went wrong first.

#include "transport/TransportResult.h"

namespace dw {

class FirstFailure {
public:
    void Note(int code)
    {
        if (m_result == result::kSuccess && code != result::kSuccess) {
            m_result = code;
        }
    }
    int Result() const { return m_result; }

private:
    int m_result = result::kSuccess;
};

}  // namespace dw
