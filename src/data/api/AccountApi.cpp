/*
 * Derives the login hash from the account's id and uuid.
 */
#include "data/api/AccountApi.h"

#include <algorithm>

#include "core/HashUtil.h"

namespace Vesk::Api {

std::string LoginApiReq::CreateHash(int32_t userId, std::string_view uuid) {
    std::string text = std::to_string(userId);
    // Id 120 with uuid ab gives 021ab.
    std::ranges::reverse(text);
    text += uuid;
    return HashUtil::CreateSHA256(text);
}

}  // namespace Vesk::Api
