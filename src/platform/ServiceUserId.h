#pragma once

// The user id as the attribution and analytics services know it: the decimal id on the production server, "stg_" and
// the id on staging, "dev_" and the id on any other server. It goes to those services and never to the log.

#include <cstdint>
#include <string>

namespace Vesk {

std::string ServiceUserId(int32_t userId);

}  // namespace Vesk
