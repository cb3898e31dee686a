// The notice: where its page is, and whether the game must show it now. The server serves the page itself.

#include "data/api/MissionApi.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

/// The page is forced once: at the first fetch after the tutorial has ended.
Api::NoticeShowApiRes NoticeShow(RequestContext& context, const Api::NoticeShowApiReq&) {
    Api::NoticeShowApiRes answer;
    answer.url = context.services.baseAddress + NOTICE_PATH;
    if (context.user->tutorialPhase.value() == TutorialPhase::_100_COMPLETE && !context.state.noticeDisplayed) {
        answer.display = true;
        context.state.noticeDisplayed = true;
    }
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::NoticeShowApiReq>(&NoticeShow);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
