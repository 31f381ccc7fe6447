#pragma once

// Keeps the first failure of a command sequence that goes on after it (End is still sent after
// a failed chunk, for instance), so the sequence reports what went wrong first.

#include "transport/TransportResult.h"

namespace dw {

class FirstFailure {
public:
    void Note(int code)
    {
        if (result_ == result::kSuccess && code != result::kSuccess) {
            result_ = code;
        }
    }
    int Result() const { return result_; }

private:
    int result_ = result::kSuccess;
};

}  // namespace dw
