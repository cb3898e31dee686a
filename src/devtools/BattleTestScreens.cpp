// Endpoint screens that play battles by hand: the battle screen, the theme-event screen, the tower-growth screen,
// the stamina screen and the ranking screen. The first three share the battle buttons and the run record a start
// leaves; they differ in what a reward adds to the user copy and whether a skip sends a start first.

#include <array>
#include <optional>

#include <fmt/format.h>

#include "core/Json.h"
#include "core/Random.h"
#include "core/Time.h"
#include "data/api/BattleApi.h"
#include "data/api/EventApi.h"
#include "data/api/ProgressApi.h"
#include "data/master/ItemType.h"
#include "data/master/MasterContent.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/EventState.h"
#include "data/user/FormationSelection.h"
#include "data/user/ItemLedger.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "devtools/ApiTestForm.h"
#include "devtools/ApiTestSend.h"
#include "devtools/DevtoolsScenes.h"
#include "engine/Template.h"
#include "engine/ui/TextInput.h"

namespace Vesk {
namespace {

// The one clock of these screens, in Unix milliseconds, so the start and end times of a run can be
// compared.
int64_t Now() {
    return Clock::NowUnixMilliseconds();
}

/// The run record a battle start leaves, for the win, lose and skip after it.
struct BattleStageInfo {
    // The same value the start request carried; the win or lose repeats it, and a reward is booked
    // under it.
    int64_t startTime = 0;
    int32_t stageId = 0;
    int32_t shieldPoint = 0;
    // One id for each gap between two waves, so it is empty for a stage with a single wave.
    std::vector<int32_t> senninIds;
    // Held in the shape the end request takes. The random parts are drawn once, when the record is
    // made, so a win sent again after a failure reports the same formation.
    std::vector<Api::TowerForBattleEnd> formation;
    // Zero until StampBattleEnd sets it. Pressing win or lose again after a failed request stamps
    // a later time.
    int64_t endTime = 0;

    std::string ToString() const {
        std::string text = fmt::format(
            "stageId:{0}, startTime:{1}, shieldPoint:{2}, senninIds:{3}, endTime:{4},\n formation:", stageId, startTime,
            shieldPoint, StringExtension::ToJson(senninIds), endTime);
        for (const Api::TowerForBattleEnd& tower : formation) {
            text += fmt::format("\ntowerId:{0}, level:{1}, powerUp:{2}, rarity:{3}, skil:{4}", tower.towerId,
                                tower.level, tower.powerUp, tower.rarity, tower.skil);
        }
        return text;
    }
};

/// A battle's end request from its run record: the win and the lose carry the same fields.
template <class Request>
Request EndRequest(const BattleStageInfo& info) {
    // The user id is not set here, because SendTestRequest fills it in for request types that have
    // one. The template relies only on the member names below, so any request type with these
    // fields can be built by it.
    Request req;
    req.startTime = info.startTime;
    req.stageId = info.stageId;
    req.formation = info.formation;
    req.shieldPoint = info.shieldPoint;
    req.endTime = info.endTime;
    req.senninIds = info.senninIds;
    return req;
}

std::string RewardLine(const Api::BattleReward& reward) {
    // A doubled brace is fmt's way to write a literal one, so the medal part prints as
    // medal:{towerid:3, amount:2}.
    return fmt::format("BattleReward coin:{0}, medal:{{towerid:{1}, amount:{2}}}, xp:{3}, perfectJewel:{4}",
                       reward.coin, reward.medal.towerId, reward.medal.amount, reward.xp, reward.perfectJewel);
}

/// The towers of a formation in slot order, empty slots left out; none, with a line logged, when the formation or
/// one of its towers is missing from the user copy.
std::optional<std::vector<std::shared_ptr<UserDataTower>>> FormationTowers(const UserData& user,
                                                                           std::shared_ptr<GroupingInfo> grouping) {
    // Formation0 and SelectedTowers pass null for a formation the user does not have, so this is
    // the one place that logs it for both.
    if (!grouping) {
        Log::Debug("編成がありません");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<UserDataTower>> towers;
    for (const int32_t id : grouping->towerIds) {
        // An id of zero or less marks an empty slot: ids 3, 0, 7 give towers 3 and 7, in that
        // order. A formation made of empty slots gives an empty list rather than none, and callers
        // go on with it.
        if (id <= 0) {
            continue;
        }
        const auto found = user.tower.find(id);
        if (found == user.tower.end()) {
            Log::Debug("所持していないタワー towerid:" + std::to_string(id));
            return std::nullopt;
        }
        // The pointer is shared with the user copy, not a snapshot: a level or rarity booked into
        // the record later is seen through this list too.
        towers.push_back(found->second);
    }
    return towers;
}

// Takes formation 0 whichever formation the user has selected; the ranking screen goes by
// selectedFormationIdx instead. The null for a missing formation is meant for FormationTowers,
// which logs it and returns none.
std::shared_ptr<GroupingInfo> Formation0(const UserData& user) {
    const auto found = user.groupings.find(0);
    return found != user.groupings.end() ? found->second : nullptr;
}

std::vector<Api::TowerForBattleStart> StartFormation(const std::vector<std::shared_ptr<UserDataTower>>& towers) {
    std::vector<Api::TowerForBattleStart> formation;
    formation.reserve(towers.size());
    for (const auto& tower : towers) {
        // Designated initialisers must follow the order in which the struct declares its members,
        // or the code does not compile. Keep the order when adding a field.
        formation.push_back(
            {.level = tower->towerLv.value(), .rarity = tower->rarity.value(), .towerId = tower->towerId.value()});
    }
    return formation;
}

/// The towers as a battle's end reports them, with a drawn skill count and power-up level each.
std::vector<Api::TowerForBattleEnd> EndFormation(const std::vector<std::shared_ptr<UserDataTower>>& towers) {
    std::vector<Api::TowerForBattleEnd> formation;
    formation.reserve(towers.size());
    for (const auto& tower : towers) {
        // No battle is really fought, so the power-up level and skill count are drawn at random.
        // Each call draws anew, so a caller that needs the same numbers twice has to keep the
        // result, as the run record does.
        formation.push_back({.level = tower->towerLv.value(),
                             .powerUp = Random::Range(0, 3),
                             .rarity = tower->rarity.value(),
                             .skil = Random::Range(0, 10),
                             .towerId = tower->towerId.value()});
    }
    return formation;
}

/// The number of waves of a stage's layout; none when the layout does not load.
std::optional<int> LayoutWaveCount(int32_t stageId) {
    // Integer division picks the folder: stage 1001 is read from W1/StageData_1001 and stage 12003
    // from W12/StageData_12003.
    const std::string address = fmt::format("Local/StageDataVariant/W{0}/StageData_{1}", stageId / 1000, stageId);
    Log::Debug(address + ".json");
    const std::optional<std::string> text = MasterContent::ReadText(address + ".json");
    // An unreadable file becomes empty text, which like broken JSON parses to a discarded value
    // instead of throwing. Both cases are then caught by the one test below.
    const nlohmann::json layout = nlohmann::json::parse(text.value_or(std::string()), nullptr, false);
    // The order of the tests matters. On a const JSON value, operator[] with a missing key is
    // undefined, so contains has to come before the two uses of "waves", and is_object before
    // contains.
    if (!layout.is_object() || !layout.contains("waves") || !layout["waves"].is_array()) {
        Log::Debug("ステージデータを読み込めません stageId:" + std::to_string(stageId));
        return std::nullopt;
    }
    return static_cast<int>(layout["waves"].size());
}

/// What the battle screens share: the stage input, the start, win, lose and skip buttons and the run record.
class BattleButtonsScript : public ApiTestEndpointScript {
protected:
    /// How the screen's skip goes: whether it sends a battle start first.
    virtual bool SkipSendsStart() const { return true; }
    /// Books a win's or a skipped play's reward into the user copy, for the stage and time given.
    virtual void BookReward(const Api::BattleReward& /*reward*/, int32_t /*points*/, int32_t /*stageId*/,
                            int64_t /*startTime*/) {}

    void AddBattleButtons(ApiTestFormScript& form, bool withLose, std::vector<int32_t> skipCounts) {
        _inputStageId = form.AddField("stageId", "Stage id");
        form.AddButton("Battle start", [this] { OnBattleStartApiButtonClicked(); });
        form.AddButton("Battle win", [this] { OnBattleWinApiButtonClicked(); });
        if (withLose) {
            form.AddButton("Battle lose", [this] { OnBattleLoseApiButtonClicked(); });
        }
        for (const int32_t count : skipCounts) {
            // The count is captured by value. The loop variable is gone long before a press, so a
            // reference to it would dangle.
            form.AddButton("Battle skip x" + std::to_string(count),
                           [this, count] { OnBattleSkipApiButtonClicked(count); });
        }
    }

    /// Reward bookkeeping common to the screens that keep one: experience, coins, jewels, medals and stamina.
    void BookBasics(const Api::BattleReward& reward, int32_t stageId) {
        // The caller must have checked that _userData is set. BattleSkipRoutine books once per
        // result, so a skip that returns three results for a stage costing 5 stamina takes 15 in
        // all.
        UserData& user = *_userData;
        user.xp.SetValue(user.xp.value() + reward.xp);
        user.coin.SetValue(user.coin.value() + reward.coin);
        user.jewel.SetValue(user.jewel.value() + reward.perfectJewel);
        // A tower id of zero or less is taken as a reward without a medal. Without this test such
        // a reward would be booked under an id that belongs to no tower.
        if (reward.medal.towerId > 0) {
            user.towerMedal[reward.medal.towerId] += reward.medal.amount;
        }
        // When the stage has no master row the rewards above stay booked, and only the stamina
        // cost is left out.
        if (const auto stage = StageDataHolder::Instance().Find(stageId, nullptr)) {
            user.stamina.SetValue(user.stamina.value() - stage->stamina);
        } else {
            Log::Debug("ステージデータなし stageId:" + std::to_string(stageId));
        }
    }

    // Filled by BattleStartRoutine after the server has accepted a start and the stage layout has
    // been read. It is not emptied when the battle ends, so its presence alone does not mean that
    // a battle is running; StampBattleEnd asks for _isBattleStart as well.
    std::optional<BattleStageInfo> _battleStageInfo;
    bool _isBattleStart = false;

private:
    std::optional<int32_t> ReadStage() {
        // An empty field and a field that is not a number both give none; they differ only in the
        // line that is logged.
        const std::string text = _inputStageId->Text();
        if (text.empty()) {
            Log::Debug("StageID未入力");
            return std::nullopt;
        }
        std::optional<int32_t> stage = ParseDecimal32(text);
        if (!stage) {
            Log::Debug("数値ではありません");
        }
        return stage;
    }

    void OnBattleStartApiButtonClicked() {
        // ReadStage comes first, so a bad stage id is logged even while no user is loaded. HasUser
        // has to come before BattleStartApi, which dereferences _userData at once.
        if (const auto stage = ReadStage(); stage && HasUser()) {
            BattleStartApi(*stage);
        }
    }

    bool BattleStartApi(int32_t stageId) {
        // The formation is resolved before anything else happens, so a false result means that
        // nothing was sent. True means only that the routine was started; whether the server
        // accepted the battle is known later, inside BattleStartRoutine.
        auto towers = FormationTowers(*_userData, Formation0(*_userData));
        if (!towers) {
            return false;
        }
        // Read once and passed on, so that the start request and the run record hold the same
        // start time.
        const int64_t now = Now();
        // Renews the server name only. The session id and the payload key stay as the last full
        // set-up left them, such as the one UsersShowApiClick does.
        _apiTestSceneScript->SetupServerName();
        Start(BattleStartRoutine(stageId, now, *towers));
        Log::Debug("stage id = " + std::to_string(stageId));
        return true;
    }

    // The parameters are taken by value because the coroutine outlives the call that starts it,
    // and references to the caller's locals would dangle after the first wait. The shared pointers
    // also keep the tower records alive until the reply is handled.
    Routine<> BattleStartRoutine(int32_t stageId, int64_t now, std::vector<std::shared_ptr<UserDataTower>> towers) {
        Api::BattleStartApiReq req;
        req.startTime = now;
        req.stageId = stageId;
        req.formation = StartFormation(towers);
        if (!co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            co_return;
        }
        Log::Debug("Battle Start Success");
        _isBattleStart = true;
        const std::optional<int> waves = LayoutWaveCount(stageId);
        if (!waves) {
            co_return;
        }
        BattleStageInfo info;
        info.stageId = stageId;
        info.startTime = now;
        const auto boons = SenninDataHolder::Instance().FindAll();
        // Takes the first rows of the table, one per gap between waves and no more than there are.
        // With 3 waves and 5 rows, i runs over 0 and 1 and two ids are recorded; with 3 waves and
        // 1 row there is one id; a single wave gives none.
        for (int i = 0; i + 1 < *waves && i < static_cast<int>(boons.size()); ++i) {
            info.senninIds.push_back(boons[static_cast<std::size_t>(i)]->id);
        }
        info.shieldPoint = BattleLogic::GetBattleMaxHp(*_userData, 0, false);
        info.formation = EndFormation(towers);
        _battleStageInfo = info;
    }

    void OnBattleWinApiButtonClicked() {
        if (StampBattleEnd()) {
            BattleWinApi();
        }
    }
    void OnBattleLoseApiButtonClicked() {
        if (StampBattleEnd()) {
            BattleLoseApi();
        }
    }
    /// Whether a started battle has its run record; stamps its end time when it has.
    bool StampBattleEnd() {
        // Both are needed: the flag says that a battle is open, and the record holds what its end
        // request is built from. The record is dereferenced right after this test.
        if (!_isBattleStart || !_battleStageInfo) {
            Log::Debug("バトル開始前");
            return false;
        }
        _battleStageInfo->endTime = Now();
        return true;
    }
    void BattleWinApi() {
        _apiTestSceneScript->SetupServerName();
        // The routine receives its own copy of the record, end time included. A later press that
        // stamps the member again does not change the request already on its way.
        Start(BattleWinRoutine(*_battleStageInfo));
        Log::Debug(_battleStageInfo->ToString());
    }
    void BattleLoseApi() {
        _apiTestSceneScript->SetupServerName();
        Start(BattleLoseRoutine(*_battleStageInfo));
        Log::Debug(_battleStageInfo->ToString());
    }

    Routine<> BattleWinRoutine(BattleStageInfo info) {
        auto req = EndRequest<Api::BattleWinApiReq>(info);
        auto yield = co_await SendTestRequest(_apiTestSceneScript, std::move(req));
        // On a failure the flag stays set and nothing is booked, so the win can be pressed again
        // with the same run record and a new end time.
        if (!yield) {
            co_return;
        }
        const Api::BattleWinApiRes res = yield->GetResult();
        Log::Debug("Battle Win Success");
        Log::Debug(RewardLine(res.battleReward));
        Log::Debug("clearEvaluation:" + std::to_string(res.clearEvaluation));
        Log::Debug("eventPoint:" + std::to_string(res.eventPoint));
        // The reward is logged in any case; booking needs a user copy, because the BookReward
        // overrides dereference it.
        if (_userData) {
            // Stage and time come from the routine's own copy. A new start may have replaced
            // _battleStageInfo while this request was on its way, and the reward belongs to the
            // battle that was reported.
            BookReward(res.battleReward, res.eventPoint, info.stageId, info.startTime);
        }
        _isBattleStart = false;
    }

    Routine<> BattleLoseRoutine(BattleStageInfo info) {
        auto req = EndRequest<Api::BattleLoseApiReq>(info);
        // A lose closes the battle only when the server has accepted it, as a win does. BookReward
        // is not called, so the user copy stays as it was.
        if (co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            Log::Debug("Battle Lose Success");
            _isBattleStart = false;
        }
    }

    void OnBattleSkipApiButtonClicked(int32_t skipCount) {
        const auto stage = ReadStage();
        // Both tests stand before the branch on SkipSendsStart, so they hold for a skip sent alone
        // as well as for one that follows a start.
        if (!stage || !HasUser()) {
            return;
        }
        // The theme-event screen answers false here and sends the skip alone. On the other screens
        // the start is set off first, and the skip follows without waiting for the start's reply.
        // A formation that cannot be resolved stops both.
        if (SkipSendsStart() && !BattleStartApi(*stage)) {
            return;
        }
        BattleSkipApi(*stage, skipCount);
    }

    void BattleSkipApi(int32_t stageId, int32_t skipCount) {
        const int64_t now = Now();
        _apiTestSceneScript->SetupServerName();
        Start(BattleSkipRoutine(stageId, skipCount, now));
        Log::Debug(fmt::format("Battle Skip stageId:{0} skipCount:{1}", stageId, skipCount));
    }

    Routine<> BattleSkipRoutine(int32_t stageId, int32_t skipCount, int64_t now) {
        Api::BattleSkipApiReq req;
        req.startTime = now;
        req.stageId = stageId;
        req.skipCount = skipCount;
        auto yield = co_await SendTestRequest(_apiTestSceneScript, std::move(req));
        if (!yield) {
            co_return;
        }
        Log::Debug("Battle Skip Success");
        // Raised before it is printed, so the first result reads Reward1.
        int k = 0;
        // Without a run record the skip's own stage and time stand in for it.
        const int32_t bookStage = _battleStageInfo ? _battleStageInfo->stageId : stageId;
        const int64_t bookTime = _battleStageInfo ? _battleStageInfo->startTime : now;
        for (const Api::SkipResult& result : yield->GetResult().skipResult) {
            const Api::BattleReward& reward = result.battleReward;
            Log::Debug(
                fmt::format("Reward{0}\nBattleReward coin:{1}, medal:{{towerid:{2}, amount:{3}}}, xp:{4}, "
                            "perfectJewel:{5}, \neventPoint:{6}",
                            ++k, reward.coin, reward.medal.towerId, reward.medal.amount, reward.xp, reward.perfectJewel,
                            result.eventPoint));
            if (_userData) {
                BookReward(reward, result.eventPoint, bookStage, bookTime);
            }
        }
    }

    Ref<TextInput> _inputStageId;
};

// Inherits the empty BookReward, so wins and skips on this screen log their rewards and book none
// of them into the user copy. SkipSendsStart stays true, so a skip is preceded by a start.
class BattleApiTestSceneScript final : public BattleButtonsScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        AddBattleButtons(form, true, {3});
        KeepUserAndLogJewelStamina();
    }
};

// Adds the start, shop purchase and end of an event to the battle buttons. The points link them
// through eventPoint in the user copy: wins and skips add to it, a purchase takes from it, and the
// end request reports what it holds.
class ThemeEventApiTestSceneScript final : public BattleButtonsScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        AddBattleButtons(form, true, {3});
        _inputEventItemId = form.AddField("eventItemId", "Event shop id");
        form.AddButton("Event start", [this] { OnEventStartApiButtonClicked(); });
        form.AddButton("Event buy", [this] { OnEventBuyApiButtonClicked(); });
        form.AddButton("Event end", [this] { OnEventEndApiButtonClicked(); });
        KeepUserAndLogJewelStamina();
    }

protected:
    bool SkipSendsStart() const override { return false; }
    // This program installs no process-wide user state: which event is held, or has its shop open, is read from the
    // screen's own copy, as the login-bonus screen reads its schedules.
    void BookReward(const Api::BattleReward& reward, int32_t points, int32_t stageId, int64_t startTime) override {
        BookBasics(reward, stageId);
        // The event is looked up for the battle's start time, not for the moment the reply came
        // in. When no event has its shop open at that time, the points are dropped while the
        // basics above remain booked.
        if (const auto event = UserDataLogic::GetHeldEventShopData(*_userData, startTime)) {
            _userData->eventPoint[event->id] += points;
        }
    }

private:
    void OnEventStartApiButtonClicked() {
        if (!HasUser()) {
            return;
        }
        // The same reading picks the event and goes out as startTime, so the request names a
        // moment at which the event was found to be held.
        const int64_t now = Now();
        const auto event = UserDataLogic::GetHeldEventData(*_userData, now);
        if (!event) {
            Log::Debug("開催中イベントなし");
            return;
        }
        _apiTestSceneScript->SetupServerName();
        Api::EventStartApiReq req;
        req.eventId = event->id;
        req.startTime = now;
        Start(EventStartApi(std::move(req)));
        Log::Debug("Event Start eventId:" + std::to_string(event->id));
    }

    void OnEventBuyApiButtonClicked() {
        const std::string text = _inputEventItemId->Text();
        if (text.empty()) {
            Log::Debug("EventItemID未入力");
            return;
        }
        const std::optional<int32_t> shopId = ParseDecimal32(text);
        if (!shopId || !HasUser()) {
            return;
        }
        const int64_t now = Now();
        const auto event = UserDataLogic::GetHeldEventShopData(*_userData, now);
        if (!event) {
            Log::Debug("イベント未開催");
            return;
        }
        const auto row = EventShopHolder::Instance().Find(*shopId, nullptr);
        if (!row) {
            Log::Debug("EventItemIDに対応したデータがない");
            return;
        }
        // An event without an entry counts as zero points. Using find keeps this check from
        // changing the user copy, where operator[] would insert an entry.
        const auto held = _userData->eventPoint.find(event->id);
        const int32_t points = held != _userData->eventPoint.end() ? held->second : 0;
        // Having exactly the price is enough: 50 points buy a row of 50 and leave 0, while 49 are
        // refused before anything is sent.
        if (points < row->point) {
            Log::Debug(
                fmt::format("イベントポイントが足りない needEventPoint:{0}, eventPoint:{1}", row->point, points));
            return;
        }
        _apiTestSceneScript->SetupServerName();
        // The price travels with the routine, so the points taken off after the reply are the ones
        // checked here, and the row need not be looked up again.
        Start(EventBuyApi(event->id, *shopId, now, row->point));
        Log::Debug("Event Buy");
    }

    Routine<> EventBuyApi(int32_t eventId, int32_t shopId, int64_t now, int32_t cost) {
        Api::EventBuyApiReq req;
        req.eventId = eventId;
        req.eventShopId = shopId;
        req.buyTime = now;
        if (co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            Log::Debug("Event Buy Success");
            // Subtracted from the points held when the reply arrives, not from those seen at the
            // press, so points booked in the meantime are kept.
            _userData->eventPoint[eventId] -= cost;
        }
    }

    void OnEventEndApiButtonClicked() {
        if (!HasUser()) {
            return;
        }
        const int64_t now = Now();
        int32_t eventId = 0;
        int32_t points = 0;
        const auto ended = UserDataLogic::GetEndEventData(*_userData, now);
        // Points still waiting from an event go first, and the first entry of the map is the one
        // reported. Only when there are none is the ended event used, and only if the user copy
        // has an entry for it. Testing `ended` before contains keeps a null event from being
        // dereferenced.
        if (!_userData->unprocessedEventPoint.empty()) {
            std::tie(eventId, points) = *_userData->unprocessedEventPoint.begin();
        } else if (!ended || !_userData->eventPoint.contains(ended->id)) {
            Log::Debug("終了イベントなし");
            return;
        } else {
            eventId = ended->id;
            // The contains test in the branch above guarantees that this find succeeds, so its
            // result is used directly.
            points = _userData->eventPoint.find(ended->id)->second;
        }
        _apiTestSceneScript->SetupServerName();
        Start(EventEndApi(eventId, points, now));
        Log::Debug("Event End eventId:" + std::to_string(eventId));
    }

    Routine<> EventEndApi(int32_t eventId, int32_t points, int64_t now) {
        Api::EventEndApiReq req;
        req.eventId = eventId;
        req.point = points;
        req.endTime = now;
        if (auto yield = co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            Log::Debug("Event End Success coin:" + std::to_string(yield->GetResult().coin));
        }
    }

    Routine<> EventStartApi(Api::EventStartApiReq req) {
        if (co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            Log::Debug("Event Start Success");
        }
    }

    Ref<TextInput> _inputEventItemId;
};

/// The tower ids and the skip count the tower-growth screen's buttons are bound to.
constexpr std::array<int32_t, 2> GROWTH_TOWERS{1, 2};

// Its growth actions share one pattern. A press checks level and cost against the user copy and
// works out the new values, the routine sends the request, and the copy is written only after the
// server has accepted it. A refused request therefore leaves the copy unchanged.
class TowerLevelupTestSceneScript final : public BattleButtonsScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        AddBattleButtons(form, false, {3});
        form.AddButton("User levelup", [this] { OnUserLevelupApiButtonClicked(); });
        for (const int32_t tower : GROWTH_TOWERS) {
            form.AddButton("Tower levelup " + std::to_string(tower),
                           [this, tower] { OnTowerLevelupApiButtonClicked(tower); });
            form.AddButton("Tower awake " + std::to_string(tower),
                           [this, tower] { OnTowerAwakeApiButtonClicked(tower); });
        }
        KeepUserAndLogJewelStamina();
    }

protected:
    void BookReward(const Api::BattleReward& reward, int32_t /*points*/, int32_t stageId,
                    int64_t /*startTime*/) override {
        BookBasics(reward, stageId);
    }

private:
    void OnUserLevelupApiButtonClicked() {
        if (!HasUser()) {
            return;
        }
        // The row of a level holds the experience needed to reach it, so the lookup is for the
        // current level plus one. No row means there is no further level to go to.
        const auto next = LevelDataHolder::Instance().Find(_userData->playerLv.value() + 1, nullptr);
        if (!next) {
            Log::Debug("レベルデータなし level:" + std::to_string(_userData->playerLv.value() + 1));
            return;
        }
        if (_userData->xp.value() < next->xp) {
            Log::Debug("Xp不足 needXp:" + std::to_string(next->xp));
            return;
        }
        const int64_t now = Now();
        _apiTestSceneScript->SetupServerName();
        Log::Debug(fmt::format("User Levelup currentLevel:{0} currentXp:{1}", _userData->playerLv.value(),
                               _userData->xp.value()));
        const int32_t newLevel = _userData->playerLv.value() + 1;
        // With 120 experience and a next row asking for 100, the routine gets 20 as the new amount
        // and 100 as the amount used. Exactly 100 passes the check above and leaves 0.
        Start(UserLevelupApi(newLevel, _userData->xp.value() - next->xp, next->xp, next->stamina, now));
    }

    Routine<> UserLevelupApi(int32_t newLevel, int32_t newXp, int32_t useXp, int32_t stamina, int64_t now) {
        Api::UsersLevelupApiReq req;
        req.newLevel = newLevel;
        req.levelUpTime = now;
        if (!co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            co_return;
        }
        _userData->playerLv.SetValue(newLevel);
        _userData->xp.SetValue(newXp);
        // The row's stamina is added to what the copy holds at the time of the reply, whereas
        // level and experience are set to the values worked out at the press.
        _userData->stamina.SetValue(_userData->stamina.value() + stamina);
        Log::Debug(fmt::format("User Levelup Success newLevel:{0} currentXp:{1}, currentStamina:{2}, useXp{3}",
                               _userData->playerLv.value(), _userData->xp.value(), _userData->stamina.value(), useXp));
    }

    // A result that is not null tells the caller three things: _userData is set, it holds this
    // tower, and TowerDataHolder has a row for the id. The level-up and awake handlers rely on the
    // first without testing it again, and the awake handler on the last as well.
    std::shared_ptr<UserDataTower> HeldTower(int32_t towerId) {
        if (!HasUser()) {
            return nullptr;
        }
        const auto found = _userData->tower.find(towerId);
        if (found == _userData->tower.end()) {
            Log::Debug("所持していないタワー towerid:" + std::to_string(towerId));
            return nullptr;
        }
        if (!TowerDataHolder::Instance().Find(towerId, nullptr)) {
            Log::Debug("タワーデータなし towerid:" + std::to_string(towerId));
            return nullptr;
        }
        return found->second;
    }

    void OnTowerLevelupApiButtonClicked(int32_t towerId) {
        const auto tower = HeldTower(towerId);
        if (!tower) {
            return;
        }
        // A tower may reach the player's level but not pass it. At player level 10 a tower of
        // level 9 can go to 10, and one of level 10 is refused.
        if (tower->towerLv.value() >= _userData->playerLv.value()) {
            Log::Debug(fmt::format("プレイヤーレベル不足 playerLv:{0} towerLv:{1}", _userData->playerLv.value(),
                                   tower->towerLv.value()));
            return;
        }
        const int32_t need = TowerDataLogic::GetTowerLvUpCoin(*_userData, towerId);
        if (_userData->coin.value() < need) {
            Log::Debug(fmt::format("コイン不足 currentCoin:{0} needCoin:{1}", _userData->coin.value(), need));
            return;
        }
        const int64_t now = Now();
        _apiTestSceneScript->SetupServerName();
        Log::Debug(fmt::format("Tower Levelup currentLevel:{0} currentCoin:{1}", tower->towerLv.value(),
                               _userData->coin.value()));
        // With level 4, 500 coins and a cost of 120, the request asks for level 5 at 120 coins,
        // and 380 is what the copy gets on success.
        Start(TowerLevelupApi(towerId, tower->towerLv.value() + 1, need, _userData->coin.value() - need, now));
    }

    Routine<> TowerLevelupApi(int32_t towerId, int32_t newLevel, int32_t useCoin, int32_t newCoin, int64_t now) {
        Api::TowerLevelupApiReq req;
        req.id = towerId;
        req.newLevel = newLevel;
        req.coinCost = useCoin;
        req.levelUpTime = now;
        if (!co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            co_return;
        }
        const auto tower = _userData->tower.find(towerId);
        // The tower is looked up again after the wait instead of being carried across it. If the
        // copy no longer has it, the level is skipped and the coins are still booked.
        if (tower != _userData->tower.end()) {
            tower->second->towerLv.SetValue(newLevel);
        }
        _userData->coin.SetValue(newCoin);
        Log::Debug(fmt::format("Tower Levelup Success newLevel:{0} currentCoin:{1}, useCoin{2}", newLevel,
                               _userData->coin.value(), useCoin));
    }

    void OnTowerAwakeApiButtonClicked(int32_t towerId) {
        const auto tower = HeldTower(towerId);
        if (!tower) {
            return;
        }
        // This Find is given no fallback and its result is dereferenced at once. That depends on
        // HeldTower, which returns a tower only when the row exists.
        if (tower->rarity.value() >= TowerDataHolder::Instance().Find(towerId)->rarity_max) {
            Log::Debug("最大覚醒済み towerid:" + std::to_string(towerId));
            return;
        }
        // The tower's own maximum does not show that the rarity table reaches that far, so the row
        // of the next rarity is checked separately.
        if (!RarityDataHolder::Instance().Find(tower->rarity.value() + 1, nullptr)) {
            Log::Debug("レアリティデータなし rarity:" + std::to_string(tower->rarity.value() + 1));
            return;
        }
        const int32_t tm = UserDataLogic::GetItemCount(*_userData, ItemType::TowerMedal, towerId);
        const int32_t hm = UserDataLogic::GetItemCount(*_userData, ItemType::HappyMedal, 0);
        const int32_t c = UserDataLogic::GetItemCount(*_userData, ItemType::Coin, 0);
        const int32_t needMedal = TowerDataLogic::GetTowerAwakeMedal(*_userData, towerId);
        const int32_t needCoin = TowerDataLogic::GetTowerAwakeCoin(*_userData, towerId);
        if (c < needCoin) {
            Log::Debug(fmt::format("コイン不足 currentCoin:{0}, needCoin:{1}", c, needCoin));
            return;
        }
        // Happy medals can stand in for missing tower medals, so it is the sum that has to cover
        // the need.
        if (tm + hm < needMedal) {
            Log::Debug(fmt::format("メダル不足 currentTowerMedal:{0}, currentHappyMedal:{1}, needMedal:{2}", tm, hm,
                                   needMedal));
            return;
        }
        const int64_t now = Now();
        // Tower medals are spent first and happy medals fill the gap. With a need of 10, 7 tower
        // medals and 5 happy medals, needHappyMedal is 3 and towerMedalCost is 7. With 12 tower
        // medals they are 0 and 10.
        const int32_t needHappyMedal = std::max(needMedal - tm, 0);
        const int32_t towerMedalCost = needHappyMedal > 0 ? tm : needMedal;
        _apiTestSceneScript->SetupServerName();
        Log::Debug(
            fmt::format("Tower Awake currentRarity:{0}, currentTowerMedal:{1}, currentHappyMedal:{2}, needMedal:{3}",
                        tower->rarity.value(), tm, hm, towerMedalCost));
        Api::TowerAwakeApiReq req;
        req.id = towerId;
        req.newRarity = tower->rarity.value() + 1;
        req.coinCost = needCoin;
        req.happyMedalCost = needHappyMedal;
        req.towerMedalCost = towerMedalCost;
        req.awakeTime = now;
        // The balances are worked out here and booked only on success. Continuing with a need of
        // 10, 7 tower medals and 5 happy medals, tm - needMedal is -3, which std::max raises to 0,
        // and 2 happy medals remain. With 12 tower medals, 2 are left and the happy medals are
        // untouched.
        Start(TowerAwakeApi(std::move(req), c - needCoin, std::max(tm - needMedal, 0), hm - needHappyMedal));
    }

    Routine<> TowerAwakeApi(Api::TowerAwakeApiReq req, int32_t newCoin, int32_t newMedal, int32_t newHappyMedal) {
        // These are copied out first because the request is moved into SendTestRequest below and
        // must not be read after that, while all three are needed once the reply is in.
        const int32_t towerId = req.id;
        const int32_t newRarity = req.newRarity;
        const int32_t needCoin = req.coinCost;
        if (!co_await SendTestRequest(_apiTestSceneScript, std::move(req))) {
            co_return;
        }
        const auto tower = _userData->tower.find(towerId);
        if (tower != _userData->tower.end()) {
            tower->second->rarity.SetValue(newRarity);
        }
        _userData->coin.SetValue(newCoin);
        _userData->towerMedal[towerId] = newMedal;
        _userData->happyMedal.SetValue(newHappyMedal);
        Log::Debug(
            fmt::format("Tower Awake Success newRarity:{0} currentCoin:{1}, useCoin:{2}, currentTowerMedal:{3}, "
                        "currentHappyMedal:{4}",
                        newRarity, _userData->coin.value(), needCoin, _userData->towerMedal[towerId],
                        _userData->happyMedal.value()));
    }
};

// The two heals send their request and drop the answer, so they leave the user copy alone. The
// level-up is different: it plays test battles until there is enough experience, books each of
// them, and only then asks for the new level.
class StaminaHealAPISceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        form.AddButton("Heal by jewels", [this] { OnStaminaHealJewelApiButtonClicked(); });
        form.AddButton("Heal by video", [this] { OnStaminaHealVideoApiButtonClicked(); });
        form.AddButton("User levelup", [this] { OnUserLevelupApiButtonClicked(); });
        KeepUserAndLogJewelStamina();
    }

private:
    // Goes through the rows in order and takes the first with this key. A missing key is logged
    // here, so callers only need to test the result.
    static std::optional<int32_t> Setting(std::string_view key) {
        for (const SettingData& row : SettingUtil::FindAll()) {
            if (row.key == key) {
                return row.int_value;
            }
        }
        Log::Debug("設定なし " + std::string(key));
        return std::nullopt;
    }

    void OnStaminaHealJewelApiButtonClicked() { StaminaHealJewelApi(); }
    void StaminaHealJewelApi() {
        const auto amount = Setting("stamina_heal_amount_by_jewel");
        const auto cost = Setting("stamina_heal_jewel_cost");
        // Both settings have been looked up by now, so each missing one gets its log line. The
        // set-up stands last in the condition because it writes process-wide state, which should
        // not change for a request that cannot be built.
        if (!amount || !cost || !_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            return;
        }
        Api::StaminaHealJewelApiReq req;
        req.healAmount = *amount;
        req.healTime = Now();
        req.jewelCost = *cost;
        Start(Discard(std::move(req)));
    }

    void OnStaminaHealVideoApiButtonClicked() { StaminaHealVideoApi(); }
    void StaminaHealVideoApi() {
        // The player's level is read from the user copy below, so this press needs a loaded user,
        // unlike the heal by jewels.
        if (!HasUser()) {
            return;
        }
        const auto setting = Setting("stamina_heal_amount_by_video");
        const auto level = LevelDataHolder::Instance().Find(_userData->playerLv.value(), nullptr);
        if (!level) {
            Log::Debug("レベルデータなし level:" + std::to_string(_userData->playerLv.value()));
        }
        if (!setting || !level || !_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            return;
        }
        Api::StaminaHealVideoApiReq req;
        // Heals a quarter of the level's stamina, rounded down, but at least the amount set. With
        // a setting of 10, a level with 50 stamina heals 12 and one with 30 heals 10, since 30 / 4
        // is 7.
        req.healAmount = std::max(*setting, level->stamina / 4);
        req.watchTime = Now();
        Start(Discard(std::move(req)));
    }

    // Turns SendTestRequest into a routine without a result, for requests whose answer changes
    // nothing here. A failure still reaches the log and the error screen, as SendTestRequest sees
    // to both.
    template <ApiRequest R>
    Routine<> Discard(R req) {
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req));
    }

    void OnUserLevelupApiButtonClicked() {
        if (!HasUser() || !_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            return;
        }
        // Takes the time of the press. The routine sends it as levelUpTime even when test battles
        // run in between.
        Start(UserLevelupApi(Now()));
    }

    Routine<> UserLevelupApi(int64_t clickTime) {
        Log::Debug(StringExtension::LogFrameCount("通信開始"));
        const int32_t newLevel = _userData->playerLv.value() + 1;
        const auto level = LevelDataHolder::Instance().Find(newLevel, nullptr);
        if (!level) {
            Log::Debug("レベルデータなし level:" + std::to_string(newLevel));
            co_return;
        }
        const int32_t needXp = level->xp;
        // Each won battle books its experience into the copy, which moves this condition forward.
        // With 40 held, 100 needed and 25 a battle, three battles are played (65, 90, 115). With
        // enough experience at the start none is played.
        while (_userData->xp.value() < needXp) {
            Log::Debug("Xp不足 needXp:" + std::to_string(needXp));
            // Without an end here a battle that fails or earns nothing would be played forever.
            if (!co_await BattleStartAndWin()) {
                Log::Debug("テストバトルで経験値を得られないため中止します");
                co_return;
            }
        }
        Api::UsersLevelupApiReq req;
        req.newLevel = _userData->playerLv.value() + 1;
        req.levelUpTime = clickTime;
        // The start line came first, before the test battles.
        if (!co_await SendTestRequest(_apiTestSceneScript, std::move(req), StartLine::Logged)) {
            co_return;
        }
        _userData->playerLv.SetValue(newLevel);
        // The amount is read after the battles, so what they earned beyond the need is kept: 115
        // held and 100 needed leave 15.
        _userData->xp.SetValue(_userData->xp.value() - needXp);
        _userData->stamina.SetValue(_userData->stamina.value() + level->stamina);
        Log::Debug(fmt::format("User Levelup Success newLevel:{0} currentXp:{1}, currentStamina:{2}, useXp{3}",
                               _userData->playerLv.value(), _userData->xp.value(), _userData->stamina.value(), needXp));
    }

    /// One battle of stage 1001 played and won; whether it earned any experience.
    Routine<bool> BattleStartAndWin() {
        constexpr int32_t STAGE = 1001;
        const auto towers = FormationTowers(*_userData, Formation0(*_userData));
        const auto stage = StageDataHolder::Instance().Find(STAGE, nullptr);
        const auto boons = SenninDataHolder::Instance().FindAll();
        // Everything the two requests and the bookkeeping need is checked before the start goes
        // out. Further down boons.front() is undefined on an empty list, and `towers` and `stage`
        // are dereferenced without another test.
        if (!towers || !stage || boons.empty()) {
            Log::Debug("テストバトルのデータがありません");
            co_return false;
        }
        Api::BattleStartApiReq start;
        start.startTime = Now();
        start.stageId = STAGE;
        start.formation = StartFormation(*towers);
        // Kept aside because `start` is moved into Send below, and the win has to carry the same
        // start time.
        const int64_t startTime = start.startTime;
        start.userId = _apiTestSceneScript->GetUserId().value_or(0);
        auto started = GameManager::Instance()->networkManager()->Send(std::move(start));
        co_await started;
        // These requests go straight to the network manager, so the error log and the error screen
        // that SendTestRequest would provide are written out here. A failed start also ends the
        // attempt before a win is sent.
        if (started->IsError()) {
            Log::Debug("通信エラー status:" + std::to_string(started->GetStatusCode()));
            GameManager::Instance()->StartRoutine(GameManager::Instance()->ShowNetworkError());
            co_return false;
        }
        Api::BattleWinApiReq win;
        win.userId = _apiTestSceneScript->GetUserId().value_or(0);
        win.startTime = startTime;
        win.stageId = STAGE;
        win.formation = EndFormation(*towers);
        win.shieldPoint = BattleLogic::GetBattleMaxHp(*_userData, 0, false);
        win.endTime = Now();
        win.senninIds = {boons.front()->id};
        auto won = GameManager::Instance()->networkManager()->Send(std::move(win));
        co_await won;
        Log::Debug(StringExtension::LogFrameCount("通信終了"));
        if (won->IsError()) {
            Log::Debug("通信エラー status:" + std::to_string(won->GetStatusCode()));
            GameManager::Instance()->StartRoutine(GameManager::Instance()->ShowNetworkError());
            co_return false;
        }
        const Api::BattleReward reward = won->GetResult().battleReward;
        // Books the same things as BookBasics, which this class cannot call because it does not
        // derive from BattleButtonsScript. A change to the bookkeeping there has to be considered
        // here too.
        _userData->xp.SetValue(_userData->xp.value() + reward.xp);
        _userData->coin.SetValue(_userData->coin.value() + reward.coin);
        _userData->jewel.SetValue(_userData->jewel.value() + reward.perfectJewel);
        if (reward.medal.towerId > 0) {
            _userData->towerMedal[reward.medal.towerId] += reward.medal.amount;
        }
        _userData->stamina.SetValue(_userData->stamina.value() - stage->stamina);
        // False makes the caller stop its loop. The reward is booked by this point, so a win with
        // coins but no experience still shows in the copy.
        co_return reward.xp > 0;
    }
};

// Lets a ranking battle be initialised, started and lost. Each of these sets up server name,
// session id and key in full before it sends, and the start and the lose also need a user copy,
// from which they take the selected formation.
class RankingAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _rankingIdInputProgress = form.AddField("rankingScheduleId", "Ranking schedule");
        form.AddButton("Ranking initialize", [this] { OnRankingBattleInitializeApiButtonClicked(); });
        form.AddButton("Ranking start", [this] { OnRankingBattleStartApiButtonClicked(); });
        form.AddButton("Ranking lose", [this] { OnRankingBattleLoseApiButtonClicked(); });
        base->afterShowUserDebugLogAction = [this](std::shared_ptr<UserData> user) {
            _userData = std::move(user);
            // A user without a ranking status gives 0. The field is overwritten at each users
            // show, so an id typed by hand lasts only until the next one.
            const int32_t id = _userData->rankingBattleStatus ? _userData->rankingBattleStatus->rankingScheduleId : 0;
            _rankingIdInputProgress->SetText(std::to_string(id));
        };
    }

    /// The towers of the formation chosen for battles, in slot order; none, with a line logged, when the formation
    /// or one of its towers is missing from the user copy.
    static std::optional<std::vector<Api::TowerForBattleStart>> CreateRankingBattleStartApiReqFormationList(
        const UserData& userData) {
        return SelectedFormation(userData, &CreateRankingBattleStartApiReqFormation);
    }
    static Api::TowerForBattleStart CreateRankingBattleStartApiReqFormation(int32_t towerId, const UserData& userData) {
        // The tower must be in the user copy, as the result of find is dereferenced untested.
        // SelectedFormation meets this by resolving the whole formation first; a new caller has to
        // do the same.
        const UserDataTower& tower = *userData.tower.find(towerId)->second;
        return {.level = tower.towerLv.value(), .rarity = tower.rarity.value(), .towerId = towerId};
    }
    static std::optional<std::vector<Api::TowerForBattleEnd>> CreateRankingBattleLoseApiReqFormationList(
        const UserData& userData) {
        return SelectedFormation(userData, &CreateRankingBattleLoseApiReqFormation);
    }
    static Api::TowerForBattleEnd CreateRankingBattleLoseApiReqFormation(int32_t towerId, const UserData& userData) {
        const UserDataTower& tower = *userData.tower.find(towerId)->second;
        // The power-up level and skill count are fixed at 1, where EndFormation draws them, so the
        // same formation is reported the same way each time.
        return {.level = tower.towerLv.value(),
                .powerUp = 1,
                .rarity = tower.rarity.value(),
                .skil = 1,
                .towerId = towerId};
    }

private:
    static std::optional<std::vector<std::shared_ptr<UserDataTower>>> SelectedTowers(const UserData& user) {
        // An index without a formation is passed on as null, which FormationTowers logs and
        // answers with none.
        const auto found = user.groupings.find(user.selectedFormationIdx.value());
        return FormationTowers(user, found != user.groupings.end() ? found->second : nullptr);
    }
    /// Each tower of the formation chosen for battles as `each` describes it, in slot order; none when the
    /// formation or one of its towers is missing.
    template <class Tower>
    static std::optional<std::vector<Tower>> SelectedFormation(const UserData& userData,
                                                               Tower (*each)(int32_t, const UserData&)) {
        const auto towers = SelectedTowers(userData);
        if (!towers) {
            return std::nullopt;
        }
        std::vector<Tower> formation;
        formation.reserve(towers->size());
        for (const auto& tower : *towers) {
            // `each` gets the id and finds the tower again in the user copy. That find succeeds as
            // long as a record's towerId equals the key it is stored under, the key by which
            // FormationTowers has just found it.
            formation.push_back(each(tower->towerId.value(), userData));
        }
        return formation;
    }

private:
    std::optional<int32_t> Schedule() {
        std::optional<int32_t> id = ParseDecimal32(_rankingIdInputProgress->Text());
        if (!id) {
            Log::Debug("数値ではありません");
        }
        return id;
    }

    void OnRankingBattleInitializeApiButtonClicked() { RankingBattleInitializeApi(); }
    void RankingBattleInitializeApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(RankingBattleInitializeRoutine());
        }
    }
    Routine<> RankingBattleInitializeRoutine() {
        // The start line is written before the schedule id is read, so it appears in the log even
        // when the id does not parse and nothing is sent. StartLine::Logged below keeps it from
        // being written twice.
        Log::Debug(StringExtension::LogFrameCount("通信開始"));
        const auto id = Schedule();
        if (!id) {
            co_return;
        }
        Api::RankingBattleInitializeApiReq req;
        req.initializeTime = Now();
        req.rankingScheduleId = *id;
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req), StartLine::Logged);
    }

    void OnRankingBattleStartApiButtonClicked() {
        // Here the id is read before the routine exists, so a bad one ends the press without a
        // start line; SendTestRequest writes that line itself for this request.
        if (const auto id = Schedule()) {
            RankingBattleStartApi(*id);
        }
    }

    void RankingBattleStartApi(int32_t progress) {
        if (!HasRankingUser()) {
            return;
        }
        auto formation = CreateRankingBattleStartApiReqFormationList(*_userData);
        // The formation is tested first, so a missing tower leaves the process-wide session id and
        // key as they were.
        if (!formation || !_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            return;
        }
        Api::RankingBattleStartApiReq req;
        req.startTime = Now();
        req.rankingScheduleId = progress;
        req.formation = std::move(*formation);
        Start(Discard(std::move(req)));
    }

    void OnRankingBattleLoseApiButtonClicked() { RankingBattleLoseApi(); }

    void RankingBattleLoseApi() {
        if (!HasRankingUser()) {
            return;
        }
        auto formation = CreateRankingBattleLoseApiReqFormationList(*_userData);
        if (!formation || !_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            return;
        }
        // The formation is fixed at the press and moved into the routine, while the schedule id is
        // read from its field when the routine runs.
        Start(RankingBattleLoseRoutine(std::move(*formation)));
    }

    Routine<> RankingBattleLoseRoutine(std::vector<Api::TowerForBattleEnd> formation) {
        Log::Debug(StringExtension::LogFrameCount("通信開始"));
        const auto id = Schedule();
        if (!id) {
            co_return;
        }
        Api::RankingBattleLoseApiReq req;
        req.endTime = Now();
        req.rankingScheduleId = *id;
        // Durability and sennin ids are constants, independent of the user copy; only the
        // formation reflects the loaded user.
        req.durability = 10;
        req.senninIds = {1, 2, 3};
        req.formation = std::move(formation);
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req), StartLine::Logged);
    }

    // Every use of _userData in the start and the lose depends on this test coming first. The copy
    // is set by the hook installed in Init, so it is null until a users show has succeeded.
    bool HasRankingUser() const {
        if (!_userData) {
            Log::Debug("ユーザーデータなし: 先にユーザー情報を取得してください");
        }
        return _userData != nullptr;
    }

    template <ApiRequest R>
    Routine<> Discard(R req) {
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req));
    }

    Ref<TextInput> _rankingIdInputProgress;
    // Hides the inherited member of the same name that the other screens use. The hook in Init
    // fills this one, which is why the class checks it with HasRankingUser instead of HasUser.
    std::shared_ptr<UserData> _userData;
};

}  // namespace

// The screen classes are local to this source, so this function is the way to reach them. It
// appends to the list and keeps the entries already there; a new battle screen has to be added
// here to be listed.
void AddBattleTestScenes(std::vector<DevtoolsScene>& scenes) {
    scenes.push_back(MakeDevtoolsScene<BattleApiTestSceneScript>("Battle"));
    scenes.push_back(MakeDevtoolsScene<ThemeEventApiTestSceneScript>("ThemeEvent"));
    scenes.push_back(MakeDevtoolsScene<TowerLevelupTestSceneScript>("TowerLevelup"));
    scenes.push_back(MakeDevtoolsScene<StaminaHealAPISceneScript>("StaminaHeal"));
    scenes.push_back(MakeDevtoolsScene<RankingAPITestSceneScript>("Ranking"));
}

}  // namespace Vesk
