/*
 * Carries one server request from its JSON text to a posted body, and turns the HTTP answer back
 * into the fields the waiting caller reads. RunRequest drives it: it builds each send through
 * CreateRequest and hands an answer to ReadReply, while the derived template supplies the record
 * types through WriteRequest and ReadResult. The body steps mirror each other: compress then
 * encrypt on the way out, decrypt then inflate on the way in, switched by the same request
 * parameters. The session singleton is shared: its id goes out in a header, and its network status
 * and last result message are updated from the reply.
 */
#include "framework/NetworkYield.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "core/Bytes.h"
#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "data/api/PackageUtil.h"
#include "data/user/SessionData.h"
#include "engine/net/HttpClient.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"
#include "framework/NetworkManager.h"

namespace Vesk {

namespace {

bool IsConnectionFailure(HttpOutcome outcome) {
    return outcome == HttpOutcome::ConnectionFailed || outcome == HttpOutcome::TimedOut;
}

// A view of the shared key, taken anew at each call, so a key replaced at login applies to the
// next body encrypted or decrypted.
ByteView CryptKey() {
    return {NetworkManager::CRYPT_KEY.data(), NetworkManager::CRYPT_KEY.size()};
}

/// The body's text: decrypted and inflated as the endpoint frames it. None when a step fails.
std::optional<std::string> DecodeBody(const std::string& body, const RequestParam& param, std::string& error) {
    Bytes data(body.begin(), body.end());
    if (param.crypt) {
        data = CryptUtil::Decrypt(data, CryptKey(), CryptUtil::AES_DEFAULT_IV());
    }
    if (param.compress) {
        std::optional<Bytes> inflated = CompressExtension::Decompress(data, &error);
        if (!inflated) {
            return std::nullopt;
        }
        data = std::move(*inflated);
    }
    std::string text = StringExtension::FromUtf8(data);
    // Zero padding of an uncompressed, encrypted body stays behind the text.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

}  // namespace

// The status starts at 0, so a request that has not been answered yet also counts as an error. A
// 503 is one by its status alone, even when its maintenance reply was read.
bool NetworkYieldBase::IsError() const {
    return _isConnectionError || _statusCode != 200 || _unreadable;
}

int32_t NetworkYieldBase::GetHeaderIntValue(const HttpTransfer& webRequest, std::string_view key) {
    const std::string_view text = webRequest.Header(key);
    int32_t value = 0;
    // from_chars accepts no leading space or plus sign and stops at the first character that is no
    // digit. So "12a" yields 12 but stops short of the end and gives 0, and "3000000000" is out of
    // range and gives 0 too. A caller cannot tell a real 0 from a missing header.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size()) {
        return 0;
    }
    return value;
}

HttpRequest NetworkYieldBase::CreateRequest(const std::string& uri, int32_t no, bool resend) {
    HttpRequest request;
    request.method = "POST";
    request.url = uri;
    if (resend) {
        request.headers.emplace_back(Constants::HeaderName::RETRY, "true");
    }
    const std::string json = WriteRequest(no);
    if (_param.useSession) {
        request.headers.emplace_back(Constants::HeaderName::SESSION_ID, SessionData::Instance().sessionId);
    }
    request.headers.emplace_back(Constants::HeaderName::APP_VERSION, PackageUtil::GetAppVersion());
    request.headers.emplace_back(Constants::HeaderName::PLATFORM,
                                 std::to_string(PackageUtil::GetZuboQxPlatformNumber()));
    request.headers.emplace_back(Constants::HeaderName::CLIENT, "true");

    Bytes body = StringExtension::ToUtf8(json);
    // Compression has to come before encryption: encrypted bytes hardly shrink, and DecodeBody
    // undoes the two steps in the opposite order.
    if (_param.compress) {
        body = CompressExtension::Compress(body);
    }
    if (_param.crypt) {
        body = CryptUtil::Encrypt(body, CryptKey(), CryptUtil::AES_DEFAULT_IV());
    }
    request.body.assign(body.begin(), body.end());
    request.timeoutSeconds = NetworkManager::timeoutSeconds;
    return request;
}

// Sends the request, waits, and sends it once more if no connection came about. With the default
// time-out the caller may wait for two sends of 15 seconds each.
Routine<> NetworkYieldBase::RunRequest(int32_t no) {
    // However the routine ends, the waiting caller resumes at its next check.
    struct End {
        NetworkYieldBase& yield;
        ~End() {
            yield._asyncOperation.reset();
            yield._keepWaiting = false;
        }
    } end{*this};

    HttpClient* http = FrameworkServices::Current().http;
    if (http == nullptr) {
        FrameworkDebug::LogError("通信できません: HTTP client missing");
        _isConnectionError = true;
        co_return;
    }
    const std::string address = Constants::SERVER_NAME + std::string(_param.path);
    FrameworkDebug::Log(fmt::format("通信開始:{}", _param.path));

    _asyncOperation = http->Send(CreateRequest(address, no, false));
    co_await _asyncOperation;
    // Only these two outcomes lead to a second send. A server that answers with, say, a 500 goes
    // straight on to ReadReply.
    if (IsConnectionFailure(_asyncOperation->Outcome())) {
        FrameworkDebug::Log("通信のコネクション失敗。再度通信します");
        _asyncOperation = http->Send(CreateRequest(address, no, true));
        co_await _asyncOperation;
        if (IsConnectionFailure(_asyncOperation->Outcome())) {
            FrameworkDebug::Log("再度通信もコネクション失敗");
            // ReadReply does not run on this path, so the status code stays 0.
            _isConnectionError = true;
            co_return;
        }
    }
    // The transfer stays alive during this call because _asyncOperation still holds it; End lets
    // go of it only when the routine finishes.
    ReadReply(*_asyncOperation);
}

void NetworkYieldBase::ReadReply(const HttpTransfer& reply) {
    if (reply.Outcome() != HttpOutcome::Response || reply.Status() != 200) {
        FrameworkDebug::Log(fmt::format("コネクション接続は成功したがエラー:{}", OutcomeName(reply.Outcome())));
    }
    _statusCode = reply.Status();
    FrameworkDebug::Log(fmt::format("通信終了:httpstatus={}", _statusCode));
    _masterJsonVersion = GetHeaderIntValue(reply, Constants::HeaderName::MASTER_JSON_VERSION);
    _requireClientVersion = std::string(reply.Header(Constants::HeaderName::REQUIRE_CLIENT_VERSION));
    _errorCode = GetHeaderIntValue(reply, Constants::HeaderName::ERROR_CODE);

    SessionData& session = SessionData::Instance();
    // Validate is given this object, so the status, version and error fields have to be filled in
    // first. The body has not been read yet: the maintenance reply and the result still hold their
    // defaults.
    session.networkStatus.Validate(*this);

    const std::string& body = reply.Body();
    if (body.empty()) {
        FrameworkDebug::Log("通信結果にボディがありません");
        // An empty body needs the flag only with a 200; with another status IsError is true
        // already.
        _unreadable = _statusCode == 200;
        return;
    }
    // The maintenance reply is read as plain JSON, neither decrypted nor inflated, whatever the
    // request's parameters say. This branch returns before _parsed is set, so HasResult stays
    // false.
    if (_statusCode == 503) {
        std::string error;
        std::optional<MaintenanceResponse> maintenance =
            Json::TryRead<MaintenanceResponse>(StringExtension::FromUtf8(AsBytes(body)), &error);
        if (!maintenance) {
            FrameworkDebug::LogError("メンテナンス応答を読めません:" + error);
            return;
        }
        _maintenanceResponse = std::move(*maintenance);
        FrameworkDebug::Log(fmt::format("メンテナンス中 url:{0}, firstRelease:{1}", _maintenanceResponse.maintenanceUrl,
                                        _maintenanceResponse.firstRelease));
        session.networkStatus.Maintenance = _maintenanceResponse;
        return;
    }

    std::string error;
    std::optional<std::string> text = DecodeBody(body, _param, error);
    if (!text) {
        FrameworkDebug::LogError("通信結果を復号できません:" + error);
    }
    // Only the path, the status and the length: the reply may carry the uuid, the session or a transfer code.
    FrameworkDebug::Log(fmt::format("通信結果:{} status={} length={}", _param.path, _statusCode, body.size()));
    if (_statusCode == 200) {
        // A 200 whose body cannot be read is no success: its caller would apply an empty answer.
        if (!text || !ReadResult(*text, &error)) {
            FrameworkDebug::LogError("通信結果を読めません:" + error);
            _unreadable = true;
            return;
        }
    } else if (!ReadResult(text ? *text : std::string("{}"), &error)) {
        FrameworkDebug::LogError("通信結果を読めません:" + error);
        return;
    }
    _parsed = true;
    // Reached only with a parsed record; the earlier returns leave the previous request's message
    // in place.
    session.lastConnectionResult = ResultMessage();
}

}  // namespace Vesk
