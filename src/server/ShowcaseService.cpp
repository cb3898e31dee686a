// The tower-view showcase: its background and where the towers stand.

#include <set>

#include "data/api/ProgressApi.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

/// The background is 0 (none) or a row of its table; every tower shown is owned and shown once.
Api::ShowcaseSaveApiRes ShowcaseSave(RequestContext& context, const Api::ShowcaseSaveApiReq& request) {
    UserData& user = *context.user;
    Require(request.ViewModeBgId == 0 || ViewModeBgHolder::Instance().Find(request.ViewModeBgId, nullptr) != nullptr,
            "no such background");
    std::set<int32_t> shown;
    for (const auto& position : request.towerPositions) {
        Require(UserDataLogic::HasTower(user, position.towerId), "the tower is not owned");
        Require(shown.insert(position.towerId).second, "a tower stands twice");
    }
    auto showcase = std::make_shared<Api::UsersShowApiRes::Showcase>();
    showcase->ViewModeBgId = request.ViewModeBgId;
    showcase->towerPositions = request.towerPositions;
    user.showcase = std::move(showcase);
    return {};
}

Api::ShowcaseShowApiRes ShowcaseShow(RequestContext& context, const Api::ShowcaseShowApiReq&) {
    Api::ShowcaseShowApiRes answer;
    if (context.user->showcase) {
        answer.showcaseData = *context.user->showcase;
    }
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::ShowcaseSaveApiReq>(&ShowcaseSave);
    Register<Api::ShowcaseShowApiReq>(&ShowcaseShow);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
