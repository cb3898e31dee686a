// Account endpoints: creation, login, transfer to another device, and deletion.

#include <openssl/crypto.h>

#include "core/HashUtil.h"
#include "core/Json.h"
#include "data/api/AccountApi.h"
#include "server/Framing.h"
#include "server/HandlerRegistration.h"
#include "server/SecureRandom.h"

namespace Vesk::Server {

namespace {

/// User ids have at most 9 digits.
constexpr uint64_t MAX_USER_ID = 999999999;
/// Transfer codes have 12 digits, so that they can be typed and cannot be guessed in any number of tries that
/// matters.
constexpr uint64_t MIN_TRANSFER_CODE = 100000000000;
constexpr uint64_t MAX_TRANSFER_CODE = 999999999999;

// Draws codes until the store knows none like it. The code is not reserved here, so the caller has
// to put it on an account.
int64_t NewTransferCode(Store& store) {
    for (;;) {
        const auto code = static_cast<int64_t>(SecureRandom::Between(MIN_TRANSFER_CODE, MAX_TRANSFER_CODE));
        if (!store.TransferCodeTaken(code)) {
            return code;
        }
    }
}

// The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
// strings. Its running time does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Api::UsersCreateApiRes UsersCreate(RequestContext& context, const Api::UsersCreateApiReq&) {
    StoredAccount account;
    // Draws again while the id belongs to an account. The range starts at 1, and its upper end
    // fits an int32_t, so the cast loses nothing.
    do {
        account.userId = static_cast<int32_t>(SecureRandom::Between(1, MAX_USER_ID));
    } while (context.store.AccountExists(account.userId));
    account.uuid = SecureRandom::Uuid();
    account.transferCode = NewTransferCode(context.store);
    account.state = Json::Write(AccountState::NewAccount(context.now));
    context.store.InsertAccount(account);
    context.accountHandled = true;
    Api::UsersCreateApiRes answer;
    answer.userId = account.userId;
    answer.uuid = account.uuid;
    return answer;
}

Api::LoginApiRes Login(RequestContext& context, const Api::LoginApiReq& request) {
    auto account = context.store.LoadAccount(request.userId);
    // An unknown id and a wrong proof get the same refusal, so the answer does not tell which ids
    // exist. The null test has to come first, as the proof is computed from the loaded account.
    if (!account || !SameSecret(request.hash, Api::LoginApiReq::CreateHash(account->userId, account->uuid))) {
        throw Refused(401, "the user id or its proof is wrong");
    }
    auto state = Json::Read<AccountState>(account->state);
    // Values 1 and 3 are kept and all others become 2: a request with 0 or 7 is stored as 2.
    state.lang = (request.lang == 1 || request.lang == 3) ? request.lang : 2;
    account->state = Json::Write(state);
    context.store.SaveAccount(*account);

    // One session an account: a login ends the earlier ones, and their stored answers with them.
    context.store.DeleteSessionsOf(account->userId);
    Api::LoginApiRes answer;
    // Each random byte is written as two hex characters, hence half the length.
    answer.sessionId = SecureRandom::Hex(Framing::SESSION_ID_LENGTH / 2);
    // The store receives only the SHA-256 of the session id, while the client gets the id itself;
    // a lookup has to hash what the client sends.
    context.store.InsertSession(HashUtil::CreateSHA256(answer.sessionId), account->userId,
                                context.now.ToUnixMilliseconds());
    context.accountHandled = true;
    return answer;
}

Api::TransferCodeShowApiRes TransferCodeShow(RequestContext& context, const Api::TransferCodeShowApiReq&) {
    Api::TransferCodeShowApiRes answer;
    answer.transferCode = context.stored->transferCode;
    return answer;
}

Api::TransferCodeResetApiRes TransferCodeReset(RequestContext& context, const Api::TransferCodeResetApiReq&) {
    // Changes the account held by the context, without saving it here or setting accountHandled as
    // Transfer does.
    context.stored->transferCode = NewTransferCode(context.store);
    Api::TransferCodeResetApiRes answer;
    answer.transferCode = context.stored->transferCode;
    return answer;
}

/// A code serves one transfer: it is renewed once used, so that nobody who saw it can take the account again.
Api::TransferApiRes Transfer(RequestContext& context, const Api::TransferApiReq& request) {
    // Works on the account named in the request, not on context.stored.
    auto account = context.store.LoadAccount(request.userId);
    if (!account || account->transferCode != request.transferCode) {
        throw Refused(401, "the user id or the transfer code is wrong");
    }
    account->transferCode = NewTransferCode(context.store);
    context.store.SaveAccount(*account);
    context.accountHandled = true;
    Api::TransferApiRes answer;
    // The login proof is computed from the user id and this uuid, so the receiving device can now
    // log in.
    answer.uuid = account->uuid;
    return answer;
}

Api::UsersDeleteApiRes UsersDelete(RequestContext& context, const Api::UsersDeleteApiReq&) {
    context.store.DeleteAccount(context.stored->userId);
    context.accountHandled = true;
    return {};
}

// The constant exists for its initializer, which registers the handlers by request type during
// static initialization.
const bool REGISTERED = [] {
    Register<Api::UsersCreateApiReq>(&UsersCreate);
    Register<Api::LoginApiReq>(&Login);
    Register<Api::TransferCodeShowApiReq>(&TransferCodeShow);
    Register<Api::TransferCodeResetApiReq>(&TransferCodeReset);
    Register<Api::TransferApiReq>(&Transfer);
    Register<Api::UsersDeleteApiReq>(&UsersDelete);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
