/*
 * Asks the player for a store review in two steps and then has the server told. ReviewStart skips
 * users already marked as reviewed and runs Review, which requests the flow, launches it, and
 * calls ReviewCheck when both succeed. ReviewCheck starts the routine given earlier to
 * SetReviewCheck.
 */
#include "platform/StoreReviewUtil.h"

#include <memory>

#include "data/user/NoticeAndShowcase.h"
#include "data/user/UserData.h"
#include "framework/FrameworkDebug.h"
#include "framework/StaticRoutineRunner.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformServices.h"

namespace Vesk::Util::StoreReviewUtil {
namespace {

std::function<Routine<>()>& ReviewCheckRoutine() {
    static std::function<Routine<>()> routine;
    return routine;
}

/// The answer of one review call, waited on by the routine.
struct Answer {
    bool done = false;
    IReviewService::Result result;
    bool KeepWaiting() const { return !done; }
};

}  // namespace

void SetReviewCheck(std::function<Routine<>()> reviewCheck) {
    ReviewCheckRoutine() = std::move(reviewCheck);
}

void ReviewStart() {
    const auto user = UserData::Instance();
    if (user && UserDataLogic::IsReview(*user)) {
        return;
    }
    FrameworkDebug::Log("Open Review Popup.");
    (void)StaticRoutineRunner::StartStaticRoutine(Review());
}

void ReviewCheck() {
    // Calling an empty std::function would throw, so a check that was not set is logged instead.
    if (!ReviewCheckRoutine()) {
        FrameworkDebug::LogError("StoreReviewUtil: nothing tells the server of a review");
        return;
    }
    (void)StaticRoutineRunner::StartStaticRoutine(ReviewCheckRoutine()());
}

Routine<> Review() {
    IReviewService& service = *PlatformServices::Current().review;
    // Shared with the callback, so a late answer still has somewhere to write if the routine has
    // ended.
    const auto request = std::make_shared<Answer>();
    service.RequestReviewFlow([request](IReviewService::Result result) {
        // Stored before done is set, since done is what ends the wait.
        request->result = result;
        request->done = true;
    });
    co_await request;
    if (!request->result.ok) {
        FrameworkDebug::Log("レビュー依頼エラー {}", request->result.errorCode);
        co_return;
    }
    const auto launch = std::make_shared<Answer>();
    service.LaunchReviewFlow([launch](IReviewService::Result result) {
        launch->result = result;
        launch->done = true;
    });
    co_await launch;
    if (!launch->result.ok) {
        FrameworkDebug::Log("レビュー依頼エラー {}", launch->result.errorCode);
        co_return;
    }
    ReviewCheck();
}

}  // namespace Vesk::Util::StoreReviewUtil
