#pragma once

// One fetch of a file by HTTP GET, such as a master file at login: the body is decrypted with the master-download key
// and inflated when asked, then read as UTF-8. While it runs, the loading gauge (when the root has one) moves from
// the start value over the given span as the transfer advances. A fetch that cannot connect, gets another status
// than 200, stalls (no data for STALL_SECONDS) or has a body that cannot be decoded ends failed, with one log line;
// nothing is retried here. Create, run, read and drop: one object serves one fetch.

#include <cstdint>
#include <string>

#include "core/Bytes.h"
#include "engine/Routine.h"

namespace Vesk {

class DownloadFile {
public:
    /// A fetch that gets no data for this long has failed.
    static constexpr double STALL_SECONDS = 15.0;
    /// The stall limit in use; tests shorten it.
    static inline double stallSeconds = STALL_SECONDS;

    DownloadFile(std::string url, bool useDecrypt, bool useDecompress, int32_t startProgress, int32_t progressDiff);

    /// Performs the fetch; the caller awaits it and then reads the results. The object must outlive the routine.
    Routine<> Run();

    bool IsError() const { return _error; }
    int32_t httpStatus() const { return _httpStatus; }
    const Bytes& resultBin() const { return _resultBin; }
    const std::string& resultText() const { return _resultText; }

private:
    bool _error = false;
    std::string _url;
    bool _useDecrypt;
    bool _useDecompress;
    int32_t _startProgress;
    int32_t _progressDiff;
    int32_t _httpStatus = 0;
    Bytes _resultBin;
    std::string _resultText;
};

}  // namespace Vesk
