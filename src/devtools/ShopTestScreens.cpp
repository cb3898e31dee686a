// Endpoint screens of the purchases, login bonuses, gacha, tower shop and coin bank.

#include <fmt/format.h>

#include "core/Json.h"
#include "core/Time.h"
#include "data/api/GachaApi.h"
#include "data/api/IapApi.h"
#include "data/api/MissionApi.h"
#include "data/api/ShopApi.h"
#include "data/master/ItemType.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/LoginBonus.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "devtools/ApiTestForm.h"
#include "devtools/ApiTestSend.h"
#include "devtools/DevtoolsScenes.h"
#include "engine/ui/TextInput.h"

namespace Vesk {
namespace {

// Unix time in milliseconds, the unit the request times on these screens are given in.
int64_t Now() {
    return Clock::NowUnixMilliseconds();
}

// For requests whose answer needs no handling here. Both parameters are taken by value so that
// they live in the routine's frame across the wait; a reference would dangle once the click
// handler returned.
template <ApiRequest R>
Routine<> SendAndForget(Ref<ApiTestSceneScript> base, R req) {
    (void)co_await SendTestRequest(base, std::move(req));
}

// Sends a purchase request for either platform with a caller number typed into the form. A click
// parses the field, sets up the connection, and only then starts the request.
class IapAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _input = form.AddField("caller", "Caller");
        form.AddButton("Purchase iOS", [this] { OnIapShopIosApiButtonClicked(); });
        form.AddButton("Purchase Android", [this] { OnIapShopAndroidApiButtonClicked(); });
    }

private:
    // Gives no value, with a line logged, when the text is not a 32-bit decimal number. The
    // callers test the optional and not the number, so a caller of 0 is still sent.
    std::optional<int32_t> Caller() {
        const std::optional<int32_t> caller = ParseDecimal32(_input->Text());
        if (!caller) {
            Log::Debug("数値ではありません");
        }
        return caller;
    }
    void OnIapShopIosApiButtonClicked() {
        if (const auto caller = Caller()) {
            IapShopIosApi(*caller);
        }
    }
    void OnIapShopAndroidApiButtonClicked() {
        if (const auto caller = Caller()) {
            IapShopAndroidApi(*caller);
        }
    }
    // The receipts go out empty: the server's refusal of them is what this screen shows.
    void IapShopIosApi(int32_t caller) {
        // When the setup reports false, no request is built and no routine is started.
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Api::IapShopIosApiReq req;
            req.caller = caller;
            Start(SendAndForget(_apiTestSceneScript, std::move(req)));
        }
    }
    void IapShopAndroidApi(int32_t caller) {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Api::IapShopAndroidApiReq req;
            req.caller = caller;
            Start(SendAndForget(_apiTestSceneScript, std::move(req)));
        }
    }

    Ref<TextInput> _input;
};

// Lists the login bonuses and receives those that are open. Receiving works from the screen's user
// copy, so a users show has to come first; showing works without one.
class LoginBonusTestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        form.AddButton("Bonus show", [this] { OnLoginBonusShowApiButtonClicked(); });
        form.AddButton("Bonus receive", [this] { OnLoginBonusReceiveApiButtonClicked(); });
        // Relies on the base stored above, since the handler is set on it.
        KeepUserAndLogJewelStamina();
    }

private:
    void OnLoginBonusShowApiButtonClicked() { LoginBonusShowApi(); }
    void LoginBonusShowApi() {
        _apiTestSceneScript->SetupServerName();
        // Start runs the routine up to its first wait before it returns, so the line below is
        // logged after that part has run.
        Start(LoginBonusShowRoutine());
        Log::Debug("LoginBonus Show");
    }
    Routine<> LoginBonusShowRoutine() {
        // The routine belongs to this component and ends with it, so members can still be used
        // after the wait.
        auto yield = co_await SendTestRequest(_apiTestSceneScript, Api::LoginBonusShowApiReq{});
        if (!yield) {
            // A request that gave no answer leaves the user copy as it was.
            co_return;
        }
        for (const Api::LoginBonusData& bonus : yield->GetResult().loginBonuses) {
            Log::Debug("LoginBonus Show Success:" + bonus.ToString());
            // Without a user copy there is nowhere to keep the count; the line above still shows it.
            if (bonus.receivedCount > 0 && _userData) {
                // Replaces the kept entry with the server's count and time. A bonus with a count
                // of 0 writes nothing, so an entry already held for its id stays.
                _userData->loginBonusStatusList[bonus.id] = std::make_shared<LoginBonusInfo>(
                    Timestamp::FromUnixMilliseconds(bonus.lastReceiveTime), bonus.receivedCount);
            }
        }
    }

    void OnLoginBonusReceiveApiButtonClicked() { LoginBonusReceiveApi(); }
    void LoginBonusReceiveApi() {
        _apiTestSceneScript->SetupServerName();
        if (!HasUser()) {
            return;
        }
        // Read once, so that the open list, the check of each schedule and the time stored for a
        // first receipt share one instant.
        const int64_t now = Now();
        // This program installs no process-wide user state: the open schedules come from the screen's copy.
        for (const auto& schedule : UserDataLogic::GetLoginBonusList(*_userData, now)) {
            Log::Debug("LoginBonus Receive");
            if (UserDataLogic::CanReceiveLoginBonus(*_userData, schedule, now)) {
                // Nothing waits between schedules: with three receivable bonuses, three routines
                // are started in the same click. The id is passed by value, so a routine does not
                // depend on the list after this loop.
                Start(LoginBonusReceive(schedule.id, now));
            }
        }
    }

    Routine<> LoginBonusReceive(int32_t id, int64_t now) {
        Api::LoginBonusReceiveApiReq req;
        req.loginBonusId = id;
        if (!co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            co_return;
        }
        Log::Debug("LoginBonus Receive Success");
        // The lookup happens after the wait, so it uses the copy held when the answer arrives,
        // which a newer users show may have replaced. Indexing adds an empty pointer for an id not
        // yet in the map, so an empty one means a first receipt: it becomes a record with count 1,
        // while an existing count of 3 becomes 4.
        auto& status = _userData->loginBonusStatusList[id];
        if (status) {
            status->receivedDay.SetValue(status->receivedDay.value() + 1);
        } else {
            status = std::make_shared<LoginBonusInfo>(Timestamp::FromUnixMilliseconds(now), 1);
        }
    }
};

/// The pull counts the gacha screen's buttons are bound to.
constexpr std::array<int32_t, 2> PULL_COUNTS{1, 10};

// Pulls from a gacha by id. The click handler checks the id, the user copy, the master data and
// the jewels in that order, and a request is sent only when all four pass.
class GachaApiTestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _inputGachaId = form.AddField("gachaId", "Gacha id");
        for (const int32_t count : PULL_COUNTS) {
            // The count is captured by value because the loop variable is gone by the time a
            // button is clicked.
            form.AddButton("Gacha pull x" + std::to_string(count),
                           [this, count] { OnGachaPullApiButtonClicked(count); });
        }
        KeepUserAndLogJewelStamina();
    }

private:
    void OnGachaPullApiButtonClicked(int32_t pullCount) {
        const std::string text = _inputGachaId->Text();
        if (text.empty()) {
            Log::Debug("GachaID未入力");
            return;
        }
        const auto gachaId = ParseDecimal32(text);
        // Text that is not a number ends here without a line; a missing user copy is logged by
        // HasUser.
        if (!gachaId || !HasUser()) {
            return;
        }
        const auto series = GachaSeriesHolder::Instance().Find(*gachaId, nullptr);
        if (!series) {
            Log::Debug("ガチャデータなし gachaId:" + std::to_string(*gachaId));
            return;
        }
        // The series holds the price of one pull: at 30 jewels, ten pulls need 300, so 299 is
        // refused and 300 goes through.
        const int32_t need = pullCount * series->jewel;
        if (_userData->jewel.value() < need) {
            Log::Debug(fmt::format("ジュエル不足 currentjewel:{0}, needJewel:{1}", _userData->jewel.value(), need));
            return;
        }
        // Passes the price of one pull, not `need`, because GachaPullApi multiplies by the count
        // itself.
        GachaPullApi(*gachaId, pullCount, false, series->jewel);
    }

    void GachaPullApi(int32_t gachaId, int32_t pullCount, bool isTicket, int32_t jewel) {
        Api::GachaPullApiReq req;
        req.gachaId = gachaId;
        req.pullTime = Now();
        req.count = pullCount;
        // This is the total for the whole request, not the price of one pull. A ticket pull costs
        // no jewels; the one call above passes false.
        req.jewel = isTicket ? 0 : jewel * pullCount;
        _apiTestSceneScript->SetupServerName();
        Start(GachaPull(std::move(req)));
        Log::Debug(fmt::format("Gacha Pull gachaId:{0} pullCount:{1}", gachaId, pullCount));
    }

    Routine<> GachaPull(Api::GachaPullApiReq req) {
        auto yield = co_await SendTestRequest(_apiTestSceneScript, std::move(req));
        if (!yield) {
            co_return;
        }
        Log::Debug("Gacha Pull Success");
        int k = 0;
        // Sum of the medals from the earlier results, logged before the current one is added:
        // results of 5, 0 and 3 log 0, 5 and 5.
        int32_t happyMedalsBefore = 0;
        for (const Api::GachaPullResult& result : yield->GetResult().result) {
            Log::Debug(fmt::format("Reward{0}\nGachaResult towerId:{1}, towerId:{2}, happyMedal:{3}", ++k,
                                   result.towerId, result.towerId, happyMedalsBefore));
            happyMedalsBefore += result.happyMedal;
            // Towers the copy already holds are left untouched.
            if (!_userData->tower.contains(result.towerId)) {
                UserDataLogic::AddTower(*_userData, result.towerId);
            }
        }
    }

    Ref<TextInput> _inputGachaId;
};

// Buys a tower with medals. The price comes from the tower's rarity, and the cost is split between
// the tower's own medals and happy medals before the request is sent.
class ShopTestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _inputTowerId = form.AddField("towerId", "Tower id");
        form.AddButton("Shop tower buy", [this] { OnShopTowerBuyApiButtonClicked(); });
        KeepUserAndLogJewelStamina();
    }

private:
    void OnShopTowerBuyApiButtonClicked() {
        const auto towerId = ParseDecimal32(_inputTowerId->Text());
        if (!towerId) {
            Log::Debug("数値ではありません");
            return;
        }
        ShopTowerBuyApi(*towerId);
    }

    void ShopTowerBuyApi(int32_t towerId) {
        if (!HasUser()) {
            return;
        }
        const int64_t now = Now();
        _apiTestSceneScript->SetupServerName();
        const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
        // An unknown tower and a tower whose rarity has no row both end as a null rarity, so the
        // one test below covers both.
        const auto rarity = tower ? RarityDataHolder::Instance().Find(tower->rarity, nullptr) : nullptr;
        if (!rarity) {
            Log::Debug("タワーデータなし towerid:" + std::to_string(towerId));
            return;
        }
        const int32_t price = rarity->price_medal;
        const int32_t tm = UserDataLogic::GetTowerMedalCount(*_userData, towerId);
        const int32_t hm = UserDataLogic::GetItemCount(*_userData, ItemType::HappyMedal, 0);
        // Both kinds of medal count towards the price. Passing this test also guarantees that the
        // happy medals asked for below do not exceed the number held.
        if (tm + hm < price) {
            Log::Debug("メダル不足");
            return;
        }
        Api::ShopTowerBuyApiReq req;
        req.towerId = towerId;
        // The tower's own medals are spent first and happy medals cover the rest, so the two costs
        // add up to the price. At a price of 10, holding 4 tower medals gives 4 and 6; holding 12
        // gives 10 and 0.
        req.towerMedalCost = tm < price ? tm : price;
        req.happyMedalCost = tm < price ? price - tm : 0;
        req.buyTime = now;
        Start(ShopTowerBuy(std::move(req)));
        Log::Debug("Shop Tower Buy");
    }

    Routine<> ShopTowerBuy(Api::ShopTowerBuyApiReq req) {
        if (co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            Log::Debug("Shop Tower Buy Success");
        }
    }

    Ref<TextInput> _inputTowerId;
};

// Opens the coin bank with or without the video bonus. The amount is computed on this side from
// the user copy, so a users show is needed before either button works.
class CoinBankAPISceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        form.AddButton("Bank with video", [this] { OnCoinBankWithVideoApiButtonClicked(); });
        form.AddButton("Bank no video", [this] { OnCoinBankWithoutVideoApiButtonClicked(); });
        // Set in place of the shared handler because this screen logs the coins and the idle
        // treasure time instead of jewels and stamina. It uses `base` directly, so the scene has
        // to be registered with one.
        base->afterShowUserDebugLogAction = [this](std::shared_ptr<UserData> user) {
            Log::Debug(
                fmt::format("coin={0}, idleTreasureTime={1}", user->coin.value(), user->idleTreasureTime.ToIso8601()));
            // Moved last, since the line above still reads through `user`.
            _userData = std::move(user);
        };
    }

private:
    void OnCoinBankWithVideoApiButtonClicked() { CoinBankApi(true); }
    void OnCoinBankWithoutVideoApiButtonClicked() { CoinBankApi(false); }
    void CoinBankApi(bool videoWatched) {
        // The user copy is tested first, so without one the connection setup is not run at all.
        if (!HasUser() || !_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            return;
        }
        Start(CoinBankRoutine(videoWatched));
    }

    Routine<> CoinBankRoutine(bool videoWatched) {
        // The amount is worked out as the request is built, so its line follows the request's start.
        Log::Debug(StringExtension::LogFrameCount("通信開始"));
        Api::CoinBankOpenApiReq req;
        // One instant serves both the amount and the receive time, so the two values sent agree
        // with each other.
        const int64_t now = Now();
        // Watching the video doubles the amount: 150 coins become 300.
        req.coin = UserDataLogic::CalcCoinBankCoinCount(*_userData, now) * (videoWatched ? 2 : 1);
        req.receiveTime = now;
        req.videoWatched = videoWatched;
        Log::Debug(fmt::format("coin={0}, receiveTime={1}", req.coin, req.receiveTime));
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req), StartLine::Logged);
    }
};

}  // namespace

// Each name is both the button's label and the key LoadScene is given, so it has to be unique
// across all groups. The entries keep the default of having a base, which these screens use
// without testing for null. The order here does not matter, as the list is sorted by name.
void AddShopTestScenes(std::vector<DevtoolsScene>& scenes) {
    scenes.push_back(MakeDevtoolsScene<IapAPITestSceneScript>("Iap"));
    scenes.push_back(MakeDevtoolsScene<LoginBonusTestSceneScript>("LoginBonus"));
    scenes.push_back(MakeDevtoolsScene<GachaApiTestSceneScript>("Gacha"));
    scenes.push_back(MakeDevtoolsScene<ShopTestSceneScript>("ShopTowerBuy"));
    scenes.push_back(MakeDevtoolsScene<CoinBankAPISceneScript>("CoinBank"));
}

}  // namespace Vesk
