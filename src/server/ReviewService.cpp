// The store-review check: the player has been asked once, and is not asked again.

#include "data/api/MissionApi.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

Api::ReviewCheckApiRes ReviewCheck(RequestContext& context, const Api::ReviewCheckApiReq&) {
    context.user->review.SetValue(true);
    return {};
}

const bool REGISTERED = [] {
    Register<Api::ReviewCheckApiReq>(&ReviewCheck);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
