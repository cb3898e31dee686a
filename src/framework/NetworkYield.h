#pragma once

// The wait object of one server request, and `INetworkManager::Send`. This header brings in the JSON library (as
// core/Json.h does): include it from .cpp files.
//
// A request runs once its turn comes: it is framed (JSON, then raw deflate, then AES-128 CFB under the session's key)
// and posted with the app's headers and a 15-second time-out; after a connection failure or a time-out it is sent
// once more, marked as a resend, with the same serial number. The reply's version headers are judged by the session's
// network status whatever the status code. It then ends in exactly one way: a connection error (status 0), a status
// with a parsed record, a 503 with its maintenance reply, or a status with nothing parsed. Anything but a 200 with a
// readable record is an error. The pipeline never shows anything and never changes the user state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Json.h"
#include "data/api/NetworkRecord.h"
#include "data/api/NetworkStatus.h"
#include "engine/Routine.h"
#include "framework/INetworkManager.h"

namespace Vesk {

class HttpTransfer;
struct HttpRequest;

class INetworkYield {
public:
    virtual ~INetworkYield() = default;
    virtual Routine<> RunRequest(int32_t no) = 0;
};

class NetworkYieldBase : public INetworkYield {
public:
    /// Both sends failed to connect, or a connection failure and then no answer.
    bool IsConnectionError() const { return _isConnectionError; }
    /// True unless a 200 came with a record that could be read.
    bool IsError() const;
    bool KeepWaiting() const { return _keepWaiting; }
    bool keepWaiting() const { return _keepWaiting; }
    /// Whether a record was parsed from the reply.
    bool HasResult() const { return _parsed; }

    int32_t GetStatusCode() const { return _statusCode; }
    int32_t GetErrorCode() const { return _errorCode; }
    int32_t GetMasterJsonVersion() const { return _masterJsonVersion; }
    const std::string& GetRequireClientVersion() const { return _requireClientVersion; }
    const MaintenanceResponse& GetMaintenanceResponse() const { return _maintenanceResponse; }
    /// The exchange in flight, for its progress; empty before the first send and after the end.
    const std::shared_ptr<HttpTransfer>& asyncOperation() const { return _asyncOperation; }
    const RequestParam& Param() const { return _param; }

    /// The named reply header as a decimal int32; 0 when it is missing, empty or not such a number.
    static int32_t GetHeaderIntValue(const HttpTransfer& webRequest, std::string_view key);

    Routine<> RunRequest(int32_t no) override;

protected:
    explicit NetworkYieldBase(RequestParam param) : _param(param) {}

    /// The request record's JSON text with its serial number set to `no`.
    virtual std::string WriteRequest(int32_t no) = 0;
    /// Parses the reply record; false, with the reason, when the text is not one.
    virtual bool ReadResult(std::string_view text, std::string* error) = 0;
    virtual std::string ResultMessage() const = 0;

private:
    HttpRequest CreateRequest(const std::string& uri, int32_t no, bool resend);
    void ReadReply(const HttpTransfer& reply);

    RequestParam _param;
    bool _isConnectionError = false;
    bool _keepWaiting = true;
    bool _parsed = false;
    bool _unreadable = false;  // a 200 whose body could not be read as the record
    std::shared_ptr<HttpTransfer> _asyncOperation;
    int32_t _statusCode = 0;
    MaintenanceResponse _maintenanceResponse;
    int32_t _masterJsonVersion = 0;
    std::string _requireClientVersion;
    int32_t _errorCode = 0;
};

template <class T>
class NetworkYield final : public NetworkYieldBase {
public:
    template <ApiRequest R>
    explicit NetworkYield(R req)
        : NetworkYieldBase(R::REQUEST_PARAM),
          _request(std::make_shared<R>(std::move(req))),
          _writer([](NetworkRequest* request, int32_t no) {
              R& record = *static_cast<R*>(request);
              record.no = no;
              return StringExtension::ToJson(record);
          }) {}

    /// The parsed reply; the record's defaults when none was parsed.
    T GetResult() const { return _resultObj.value_or(T{}); }

protected:
    std::string WriteRequest(int32_t no) override { return _writer(_request.get(), no); }
    bool ReadResult(std::string_view text, std::string* error) override {
        _resultObj = Json::TryRead<T>(text, error);
        return _resultObj.has_value();
    }
    std::string ResultMessage() const override { return _resultObj ? _resultObj->message : std::string(); }

private:
    std::shared_ptr<NetworkRequest> _request;
    std::string (*_writer)(NetworkRequest*, int32_t);
    std::optional<T> _resultObj;
};

template <ApiRequest R>
std::shared_ptr<NetworkYield<typename R::Response>> INetworkManager::Send(R req) {
    auto yield = std::make_shared<NetworkYield<typename R::Response>>(std::move(req));
    Enqueue(yield);
    return yield;
}

}  // namespace Vesk
