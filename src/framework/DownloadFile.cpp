/*
 * Runs one HTTP GET as a routine: it sends the request, moves the loading gauge once a frame while
 * the transfer goes on, then checks the outcome, the status and the decoding in that order. A
 * failure at any of these sets the error flag and ends the routine with the results left empty.
 * Text and bytes are filled only at the very end, so callers test IsError() first.
 */
#include "framework/DownloadFile.h"

#include <cmath>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "core/StringExtension.h"
#include "data/master/MasterDownload.h"
#include "engine/net/HttpClient.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/ILoadingProgressBlockerManager.h"

namespace Vesk {

DownloadFile::DownloadFile(std::string url, bool useDecrypt, bool useDecompress, int32_t startProgress,
                           int32_t progressDiff)
    : _url(std::move(url)),
      _useDecrypt(useDecrypt),
      _useDecompress(useDecompress),
      _startProgress(startProgress),
      _progressDiff(progressDiff) {}

Routine<> DownloadFile::Run() {
    HttpClient* http = FrameworkServices::Current().http;
    if (http == nullptr) {
        FrameworkDebug::Log("サーバー接続エラー。" + _url);
        _error = true;
        co_return;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = _url;
    // A transfer that stops sending would otherwise hold the loading screen for ever.
    request.stallSeconds = stallSeconds;
    // Held in the routine's frame until the end, since the body is later read by reference from
    // the transfer.
    const std::shared_ptr<HttpTransfer> transfer = http->Send(std::move(request));

    // The gauge follows the transfer, each value set once.
    ILoadingProgressBlockerManager* gauge = nullptr;
    if (GameManager* root = GameManager::Instance()) {
        gauge = root->loadingProgressBlockerManager();
    }
    int32_t shown = 0;
    // The fraction is cut, not rounded: a span of 30 at progress 0.55 gives 16, and with a start
    // of 10 the gauge shows 26.
    auto step = [&] { return static_cast<int32_t>(std::trunc(transfer->Progress() * _progressDiff)); };
    while (transfer->KeepWaiting()) {
        const int32_t value = step();
        // A value equal to the last one is skipped, so small advances cause neither a log line nor
        // a gauge update.
        if (gauge != nullptr && value != shown) {
            FrameworkDebug::Log(
                fmt::format("Login progressDiff:{0} progress: {1}", _progressDiff, transfer->Progress()));
            gauge->SetProgressPercent(_startProgress + value);
            shown = value;
        }
        co_await NextFrame{};
        if (GameManager* root = GameManager::Instance()) {
            gauge = root->loadingProgressBlockerManager();
        }
    }
    FrameworkDebug::Log(fmt::format("Login progressDiff:{0} progress: {1}", _progressDiff, transfer->Progress()));
    if (gauge != nullptr) {
        // The loop may end before the last advance was shown, so the gauge is set once more from
        // the final progress.
        gauge->SetProgressPercent(_startProgress + step());
    }

    const HttpOutcome outcome = transfer->Outcome();
    // These outcomes are tested before the status is read, so httpStatus() stays 0 for them.
    if (outcome == HttpOutcome::ConnectionFailed || outcome == HttpOutcome::TimedOut ||
        outcome == HttpOutcome::Stalled) {
        FrameworkDebug::Log("サーバー接続エラー。" + _url);
        _error = true;
        co_return;
    }
    _httpStatus = transfer->Status();
    if (_httpStatus != 200) {
        FrameworkDebug::Log(fmt::format("通信エラー。httpstatus={}/{}", _httpStatus, _url));
        _error = true;
        co_return;
    }
    // A status of 200 is not enough: the transfer must also have ended as a proper response.
    if (outcome != HttpOutcome::Response) {
        FrameworkDebug::Log(fmt::format("原因不明な通信エラー。httpstatus={}/{}", _httpStatus, _url));
        _error = true;
        co_return;
    }
    const std::string& body = transfer->Body();
    std::string error;
    std::optional<std::string> text = MasterDownload::DecodeFile(AsBytes(body), _useDecrypt, _useDecompress, &error);
    if (!text) {
        // A body that cannot be decoded is a failed fetch, never a table of nothing.
        FrameworkDebug::Log(fmt::format("原因不明な通信エラー。httpstatus={}/{} {}", _httpStatus, _url, error));
        _error = true;
        co_return;
    }
    _resultText = std::move(*text);
    // The bytes are made from the decoded text, so resultBin() is not the body as it was received.
    _resultBin = StringExtension::ToUtf8(_resultText);
}

}  // namespace Vesk
