#pragma once

// The phone's small bridges: the browser, the share sheet, and the store's in-app review. Answers come on the main
// thread, after the call that caused them has returned.

#include <functional>
#include <string>

namespace Vesk {

class IBrowserService {
public:
    virtual ~IBrowserService() = default;
    /// Opens an absolute http or https address; false when it is refused or cannot be opened.
    virtual bool OpenURL(const std::string& url) = 0;
};

class IShareService {
public:
    virtual ~IShareService() = default;
    virtual void ShareText(const std::string& text) = 0;
};

/// The store's in-app review: a flow is requested, then launched.
class IReviewService {
public:
    struct Result {
        bool ok = false;
        int errorCode = 0;
    };
    virtual ~IReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(Result)> done) = 0;
    virtual void LaunchReviewFlow(std::function<void(Result)> done) = 0;
};

}  // namespace Vesk
