// What a transfer reports to the job that runs it. Called on the job's worker
// thread; each operation does nothing unless overridden.
#pragma once

#include <string>

class CurlDownDelegate {
public:
    // Only the failed size probe is reported (code 1); the job cannot start.
    enum ErrorCode { ERROR_PROBE = 1 };

    virtual ~CurlDownDelegate() = default;

    virtual void onError(ErrorCode /*code*/) {}
    // Share of the whole file on disk during an attempt, 0 to 100.
    virtual void onProgress(double /*percent*/, void* /*transfer*/, std::string /*url*/) {}
    // The complete file is at `path`.
    virtual void onSuccess(std::string /*path*/) {}
};
