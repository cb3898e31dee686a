// Endpoint screens of the account, formation, mailbox, stamina, mission, tower-check, tutorial and master-file
// requests. Each builds its request itself, sends it through the base and logs what came back.

#include <sstream>

#include "core/Json.h"
#include "core/Time.h"
#include "data/api/AccountApi.h"
#include "data/api/BattleApi.h"
#include "data/api/KeptRecords.h"
#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/MissionApi.h"
#include "data/api/ProgressApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/SettingUtil.h"
#include "data/master/TowerTables.h"
#include "data/user/LoginSync.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "devtools/ApiTestForm.h"
#include "devtools/ApiTestSend.h"
#include "devtools/DevtoolsScenes.h"
#include "devtools/TutorialPhaseName.h"
#include "engine/ui/TextInput.h"
#include "framework/DownloadFile.h"

namespace Vesk {
namespace {

int64_t Now() {
    return Clock::NowUnixMilliseconds();
}

/// Reads a field as a decimal number; none, with a line logged, when it is not one.
std::optional<int32_t> ReadNumber(const Ref<TextInput>& input) {
    // A missing input is read as empty text, so the field is not dereferenced when it is null.
    std::optional<int32_t> value = ParseDecimal32(input ? input->Text() : std::string());
    if (!value) {
        Log::Debug("数値ではありません");
    }
    return value;
}

// Tries the formation requests. Create, rename and select all send the same FormationUpdateApiReq
// and differ only in the fields they fill, so a field that is not meant to change must stay unset.
// The second input serves two purposes: a comma-separated list of tower ids for create, and the
// new name for rename.
class FormationAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _formationIdxInput = form.AddField("formationIdx", "Formation idx");
        _formationValueInput = form.AddField("formationValue", "Towers / name");
        // The button callbacks capture this, so the screen has to live as long as its buttons can
        // be pressed.
        form.AddButton("Formation buy", [this] { OnFormationBuyApiButtonClicked(); });
        form.AddButton("Formation create", [this] { OnFormationCreateApiButtonClicked(); });
        form.AddButton("Formation name", [this] { OnFormationRenameApiButtonClicked(); });
        form.AddButton("Formation select", [this] { OnFormationSelectApiButtonClicked(); });
        // Replaces whatever action the base held before. The lambda captures nothing and works on
        // the user state it is handed, so it does not depend on this screen being alive.
        base->afterShowUserDebugLogAction = [](std::shared_ptr<UserData> user) {
            Log::Debug("selecting idx=" + std::to_string(user->selectedFormationIdx.value()));
            for (const auto& [idx, grouping] : user->groupings) {
                Log::Debug("------------------");
                Log::Debug("idx=" + std::to_string(idx) + " :groupName=" + grouping->groupName.value());
                Log::Debug(StringExtension::ToJson(grouping->towerIds));
            }
        };
    }

private:
    // Common path of the buttons on this screen: the base must first accept the server name,
    // session id and crypt key, and when it does not, the request is dropped here without being
    // started.
    template <ApiRequest R>
    void Send(R req) {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(Discard(_apiTestSceneScript, std::move(req)));
        }
    }
    // Static, with both arguments taken by value, so the coroutine frame owns the request and its
    // own reference to the base. A reference parameter to the request would dangle, because Send
    // returns while the coroutine may still be waiting.
    template <ApiRequest R>
    static Routine<> Discard(Ref<ApiTestSceneScript> base, R req) {
        (void)co_await SendTestRequest(base, std::move(req));
    }

    void OnFormationBuyApiButtonClicked() { FormationBuyApi(); }
    void FormationBuyApi() { Send(Api::FormationBuyApiReq{}); }

    // Reads everything before anything is sent: one piece that is not a number abandons the whole
    // request, so "1,x,3" sends nothing rather than a formation of two towers.
    void OnFormationCreateApiButtonClicked() {
        const std::optional<int32_t> idx = ReadNumber(_formationIdxInput);
        if (!idx) {
            return;
        }
        std::vector<int32_t> towerIds;
        std::string piece;
        // The added comma closes the last piece. "5,7" becomes "5,7," and yields "5" and "7".
        // Empty text becomes "," and yields one empty piece, which goes to the parser; without the
        // comma the loop would not run and an empty tower list would be sent.
        std::stringstream value(_formationValueInput->Text() + ",");
        while (std::getline(value, piece, ',')) {
            const std::optional<int32_t> id = ParseDecimal32(piece);
            if (!id) {
                Log::Debug("数値ではありません");
                return;
            }
            towerIds.push_back(*id);
        }
        FormationCreateApi(*idx, std::move(towerIds));
    }
    // The name is left unset. The number of towers is not compared with GroupingInfo::SLOT_COUNT,
    // so a list of any length goes out as typed, which allows trying lengths other than 8.
    void FormationCreateApi(int32_t idx, std::vector<int32_t> towerIds) {
        Api::FormationUpdateApiReq::FormationUpdateInfo info;
        info.idx = idx;
        info.towerIds = std::move(towerIds);
        Api::FormationUpdateApiReq req;
        req.formations = std::vector{info};
        Send(std::move(req));
    }
    void OnFormationRenameApiButtonClicked() {
        const std::optional<int32_t> idx = ReadNumber(_formationIdxInput);
        if (!idx) {
            return;
        }
        FormationRenameApi(*idx, _formationValueInput->Text());
    }
    // Leaves towerIds unset, the counterpart of FormationCreateApi. The name is passed on
    // unchecked, an empty one included.
    void FormationRenameApi(int32_t idx, std::string newName) {
        Api::FormationUpdateApiReq::FormationUpdateInfo info;
        info.idx = idx;
        info.name = std::move(newName);
        Api::FormationUpdateApiReq req;
        req.formations = std::vector{info};
        Send(std::move(req));
    }
    void OnFormationSelectApiButtonClicked() {
        const std::optional<int32_t> idx = ReadNumber(_formationIdxInput);
        if (!idx) {
            return;
        }
        FormationSelectApi(*idx);
    }
    // Fills only selectedIdx and leaves formations unset, so the request carries no formation
    // contents.
    void FormationSelectApi(int32_t selectIdx) {
        Api::FormationUpdateApiReq req;
        req.selectedIdx = selectIdx;
        Send(std::move(req));
    }

    Ref<TextInput> _formationIdxInput;
    Ref<TextInput> _formationValueInput;
};

// Tries the account transfer. One input works in both directions: Transfer reads the code from it,
// and a successful show or reset writes the code it got back into it, so a shown code can be sent
// straight on without retyping.
class TransferApiTestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _inputTransferCode = form.AddField("transferCode", "Transfer code");
        form.AddButton("Transfer", [this] { OnTransferApiButtonClicked(); });
        form.AddButton("Code show", [this] { OnTransferCodeShowApiButtonClicked(); });
        form.AddButton("Code reset", [this] { OnTransferCodeResetApiButtonClicked(); });
    }

private:
    void OnTransferApiButtonClicked() {
        // Read as 64 bits, unlike the ids on the other screens, so ReadNumber with its 32-bit
        // result cannot be used here.
        const std::optional<int64_t> code = ParseDecimal64(_inputTransferCode->Text());
        if (!code) {
            Log::Debug("数値ではありません");
            return;
        }
        TransferApi(*code);
    }
    // Sets up only the server name, where show and reset also need the session id and crypt key.
    // There is no result to test, so the routine starts in any case.
    void TransferApi(int64_t transferCode) {
        _apiTestSceneScript->SetupServerName();
        Start(TransferRoutine(transferCode));
    }
    void OnTransferCodeShowApiButtonClicked() { TransferCodeShowApi(); }
    void TransferCodeShowApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(CodeRoutine(Api::TransferCodeShowApiReq{}));
        }
    }
    void OnTransferCodeResetApiButtonClicked() { TransferCodeResetApi(); }
    void TransferCodeResetApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(CodeRoutine(Api::TransferCodeResetApiReq{}));
        }
    }
    Routine<> TransferRoutine(int64_t transferCode) {
        Api::TransferApiReq req;
        req.transferCode = transferCode;
        auto yield = co_await SendTestRequest(_apiTestSceneScript, req);
        if (yield) {
            Log::Debug("Transfer Success");
            // Puts the uuid of the transferred account into the base's own input, replacing what
            // stood there. When the request fails the input keeps its old text.
            _apiTestSceneScript->inputUuid->SetText(yield->GetResult().uuid);
        }
    }
    // Shared by show and reset, so both results must have a transferCode member. It uses the
    // screen's members after the wait, which means that the screen must still exist when the
    // answer arrives.
    template <ApiRequest R>
    Routine<> CodeRoutine(R req) {
        auto yield = co_await SendTestRequest(_apiTestSceneScript, std::move(req));
        if (yield) {
            _inputTransferCode->SetText(std::to_string(yield->GetResult().transferCode));
        }
    }

    Ref<TextInput> _inputTransferCode;
};

// Tries the three mailbox requests. The id input matters to receive alone; show and history send
// just the current time.
class MailboxAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _mailboxIdInput = form.AddField("mailboxId", "Mailbox id");
        form.AddButton("Mailbox show", [this] { OnMailboxShowApiButtonClicked(); });
        form.AddButton("Mailbox receive", [this] { OnMailboxReceiveApiButtonClicked(); });
        form.AddButton("Mailbox history", [this] { OnMailboxHistoryApiButtonClicked(); });
    }

private:
    void OnMailboxShowApiButtonClicked() { MailboxShowApi(); }
    void MailboxShowApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(MailboxShowRoutine());
        }
    }
    void OnMailboxReceiveApiButtonClicked() {
        // The id is checked before the base is asked for its setup, so a bad number ends with the
        // logged line and nothing else happens.
        if (const std::optional<int32_t> id = ReadNumber(_mailboxIdInput)) {
            MailboxReceiveApi(*id);
        }
    }
    void MailboxReceiveApi(int32_t mailboxId) {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(MailboxReceiveRoutine(mailboxId));
        }
    }
    void OnMailboxHistoryApiButtonClicked() { MailboxHistoryApi(); }
    void MailboxHistoryApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(MailboxHistoryRoutine());
        }
    }
    Routine<> MailboxShowRoutine() {
        Api::MailboxShowApiReq req;
        req.showTime = Now();
        auto yield = co_await SendTestRequest(_apiTestSceneScript, req);
        if (yield) {
            Log::Debug("Print Mailboxs");
            for (const Api::Mailbox& mail : yield->GetResult().mailboxs) {
                mail.Print();
            }
        }
    }
    Routine<> MailboxReceiveRoutine(int32_t mailboxId) {
        Api::MailboxReceiveApiReq req;
        // The request takes a list, but this screen sends one mail at a time. Only the id comes
        // from the input; type is fixed at 0, so mails that need another type cannot be received
        // from here.
        req.mailboxIds = std::vector{Api::Mailbox::MailboxId{.id = mailboxId, .type = 0}};
        req.receiveTime = Now();
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req));
    }
    Routine<> MailboxHistoryRoutine() {
        Api::MailboxHistoryShowApiReq req;
        req.showTime = Now();
        (void)co_await SendTestRequest(_apiTestSceneScript, req);
    }

    Ref<TextInput> _mailboxIdInput;
};

// Tries showing missions and receiving the reward of one. Both requests carry the device clock in
// Unix milliseconds, read when the routine runs and not when the screen is built.
class MissionAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _missionIdInput = form.AddField("missionId", "Mission id");
        form.AddButton("Mission show", [this] { OnMissionShowApiButtonClicked(); });
        form.AddButton("Mission receive", [this] { OnMissionReceiveApiButtonClicked(); });
    }

private:
    void OnMissionShowApiButtonClicked() { MissionShowApi(); }
    void MissionShowApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(MissionShowRoutine());
        }
    }
    void OnMissionReceiveApiButtonClicked() {
        if (const std::optional<int32_t> id = ReadNumber(_missionIdInput)) {
            MissionReceiveApi(*id);
        }
    }
    void MissionReceiveApi(int32_t missionId) {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(MissionReceiveRoutine(missionId));
        }
    }
    Routine<> MissionShowRoutine() {
        Api::MissionShowApiReq req;
        req.showTime = Now();
        auto yield = co_await SendTestRequest(_apiTestSceneScript, req);
        if (yield) {
            // One result held in a local variable serves both loops, so the daily and the normal
            // list come from the same answer.
            const Api::MissionShowApiRes res = yield->GetResult();
            Log::Debug("Print daily missions");
            for (const Api::Mission& mission : res.daily) {
                mission.Print();
            }
            Log::Debug("Print normal missions");
            for (const Api::Mission& mission : res.normal) {
                mission.Print();
            }
        }
    }
    // The id goes out as typed, without testing whether that mission is cleared, so refusals can
    // be tried as well. On success the missions that follow the received one are printed.
    Routine<> MissionReceiveRoutine(int32_t missionId) {
        Api::MissionReceiveApiReq req;
        req.missionId = missionId;
        req.receiveTime = Now();
        auto yield = co_await SendTestRequest(_apiTestSceneScript, req);
        if (yield) {
            Log::Debug("next mission");
            for (const Api::Mission& mission : yield->GetResult().nextMissions) {
                mission.Print();
            }
        }
    }

    Ref<TextInput> _missionIdInput;
};

// Tries the tower check for one id at a time, although the request takes a list.
class TowerCheckAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _inputProgress = form.AddField("towerId", "Tower id");
        form.AddButton("Tower check", [this] { OnTowerCheckApiButtonClicked(); });
        // Lists the isNew flag of each tower the user state holds. This takes the place of any
        // action set on the base earlier.
        base->afterShowUserDebugLogAction = [](std::shared_ptr<UserData> user) {
            for (const auto& [id, tower] : user->tower) {
                Log::Debug("towerId=" + std::to_string(id) + " :isNew=" + (tower->isNew.value() ? "True" : "False"));
            }
        };
    }

private:
    void OnTowerCheckApiButtonClicked() {
        if (const std::optional<int32_t> id = ReadNumber(_inputProgress)) {
            TowerCheckApi(*id);
        }
    }
    void TowerCheckApi(int32_t towerId) {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(TowerCheckRoutine(towerId));
        }
    }
    Routine<> TowerCheckRoutine(int32_t towerId) {
        Api::TowerCheckApiReq req;
        req.towerIds = std::vector{towerId};
        (void)co_await SendTestRequest(_apiTestSceneScript, std::move(req));
    }

    // Holds the tower id typed by the developer.
    Ref<TextInput> _inputProgress;
};

// Sends a tutorial progress and then reads the user back, so that the value entered can be
// compared in the log with the one the server returns.
class TutorialCompleteAPITestSceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        _inputProgress = form.AddField("progress", "Tutorial phase");
        form.AddButton("Tutorial complete", [this] { OnTutorialCompleteApiButtonClicked(); });
    }

private:
    void OnTutorialCompleteApiButtonClicked() {
        if (const std::optional<int32_t> progress = ReadNumber(_inputProgress)) {
            TutorialCompleteApi(*progress);
        }
    }
    void TutorialCompleteApi(int32_t progress) {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            // The time is read once here and passed along, so the show request and the applied
            // user state refer to the same instant, even if the first request takes long.
            Start(TutorialCompleteRoutine(progress, Now()));
        }
    }
    // The order matters: the user is requested only after the completion has succeeded, otherwise
    // the log would show a state without the change. If either request fails the routine ends
    // before the two comparison lines.
    Routine<> TutorialCompleteRoutine(int32_t progress, int64_t now) {
        Api::TutorialCompleteApiReq req;
        req.progress = progress;
        if (!co_await SendTestRequest(_apiTestSceneScript, req)) {
            co_return;
        }
        Api::UsersShowApiReq show;
        show.showTime = now;
        auto yield = co_await SendTestRequest(_apiTestSceneScript, show);
        if (!yield) {
            co_return;
        }
        // A local user state, filled only to read the phase from it and dropped at the end.
        UserData user;
        UserDataLogic::ApplyUserShowApiRes(user, yield->GetResult(), Timestamp::FromUnixMilliseconds(now));
        // The first line prints the number as entered, the second the name of the phase, so
        // comparing them means matching a number with its name.
        Log::Debug("更新入力したprogress=" + std::to_string(progress));
        Log::Debug("ユーザデータ情報のprogress=" + TutorialPhaseName(user.tutorialPhase.value()));
    }

    Ref<TextInput> _inputProgress;
};

// Requests the list of master files and prints its entries; it needs no input of its own.
class MasterJsonMetadataAPISceneScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* base) override {
        _apiTestSceneScript = base;
        form.AddButton("Master list", [this] { OnMasterJsonMetadataApiButtonClicked(); });
    }

private:
    void OnMasterJsonMetadataApiButtonClicked() { MasterJsonMetadataApi(); }
    void MasterJsonMetadataApi() {
        if (_apiTestSceneScript->SetupServerNameSessionIdCryptKey()) {
            Start(MasterJsonMetadataRoutine());
        }
    }
    Routine<> MasterJsonMetadataRoutine() {
        auto yield = co_await SendTestRequest(_apiTestSceneScript, Api::MasterJsonMetadataApiReq{});
        if (yield) {
            yield->GetResult().PrintAssetDatas();
        }
    }
};

// Fetches one address and logs the text that came back. It does not go through the request base:
// Init ignores the base it is given, so _apiTestSceneScript is not set by this class and code
// added here must not rely on it.
class JsonDownloadTestScript final : public ApiTestEndpointScript {
public:
    void Init(ApiTestFormScript& form, ApiTestSceneScript* /*base*/) override {
        _urlInput = form.AddField("url", "URL");
        form.AddButton("Download", [this] { OnClick(); });
    }

private:
    // The address goes as typed: fetching whatever a developer names is this screen's job.
    void OnClick() { Start(Download(_urlInput->Text())); }
    // Static, with the address taken by value, so nothing in it refers to the screen and the text
    // survives the wait in the coroutine frame. The shared pointer likewise keeps the download
    // alive until its result has been logged.
    static Routine<> Download(std::string url) {
        auto download = std::make_shared<DownloadFile>(url, false, false, 0, 0);
        co_await download->Run();
        // The error test comes first, so resultText is read only after a download without error.
        if (download->IsError()) {
            Log::Debug("通信エラーなので何もしません");
        } else {
            Log::Debug("通信結果:" + download->resultText());
        }
    }

    Ref<TextInput> _urlInput;
};

}  // namespace

// Appends to the list and leaves the scenes already in it alone. A new endpoint screen in this
// group becomes reachable by adding its line here.
void AddAccountTestScenes(std::vector<DevtoolsScene>& scenes) {
    scenes.push_back(MakeDevtoolsScene<FormationAPITestSceneScript>("Formation"));
    scenes.push_back(MakeDevtoolsScene<TransferApiTestSceneScript>("Transfer"));
    scenes.push_back(MakeDevtoolsScene<MailboxAPITestSceneScript>("Mailbox"));
    scenes.push_back(MakeDevtoolsScene<MissionAPITestSceneScript>("Mission"));
    scenes.push_back(MakeDevtoolsScene<TowerCheckAPITestSceneScript>("TowerCheck"));
    scenes.push_back(MakeDevtoolsScene<TutorialCompleteAPITestSceneScript>("TutorialComplete"));
    scenes.push_back(MakeDevtoolsScene<MasterJsonMetadataAPISceneScript>("MasterJsonMetadata"));
    // The one scene here that passes false, and also the one whose script makes no use of the
    // base.
    scenes.push_back(MakeDevtoolsScene<JsonDownloadTestScript>("JsonDownload", false));
}

}  // namespace Vesk
