// The whole user state, and the master files the client is to load.

#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/UsersShowApi.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

Api::UsersShowApiRes UsersShow(RequestContext& context, const Api::UsersShowApiReq&) {
    WriteBack(*context.user, context.state.show);
    Api::UsersShowApiRes answer = context.state.show;
    answer.message.clear();
    return answer;
}

Api::MasterJsonMetadataApiRes MasterJsonMetadataShow(RequestContext& context, const Api::MasterJsonMetadataApiReq&) {
    Api::MasterJsonMetadataApiRes answer;
    answer.masterJsonList = context.services.masterList();
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::UsersShowApiReq>(&UsersShow);
    Register<Api::MasterJsonMetadataApiReq>(&MasterJsonMetadataShow);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
