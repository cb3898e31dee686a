#include "monkey/Monkey.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/Time.h"
#include "data/Constants.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"
#include "data/user/GameDay.h"
#include "data/user/SessionData.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/PackageSetting.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/PopupManager.h"
#include "harness/FrontPopup.h"
#include "harness/OneLaw.h"
#include "journeys/BattleJourney.h"
#include "journeys/TutorialPlayer.h"
#include "widgets/main/BottomMenuScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Testing {

namespace {

/// How many moves the failure report shows.
constexpr size_t TRAIL_LENGTH = 40;

/// A control a player could reach: what it takes, and whether it lies in the popup in front.
struct Control {
    Node* node = nullptr;
    bool front = false;
};

enum class Takes : std::uint8_t { Click, Drag, Text };

bool TakesGesture(const Node& node, Takes takes) {
    for (const auto& component : node.Components()) {
        if (const auto* selectable = dynamic_cast<const Selectable*>(component.get());
            selectable != nullptr && !selectable->IsInteractable()) {
            return false;
        }
        switch (takes) {
            case Takes::Click:
                if (dynamic_cast<const IPointerClickHandler*>(component.get()) != nullptr) {
                    return true;
                }
                break;
            case Takes::Drag:
                if (dynamic_cast<const IBeginDragHandler*>(component.get()) != nullptr) {
                    return true;
                }
                break;
            case Takes::Text:
                if (const auto* input = dynamic_cast<const TextInput*>(component.get())) {
                    return input->interactable;
                }
                break;
        }
    }
    return false;
}

/// The popup canvas in front, whose controls a tap reaches first; null when no popup is open.
Node* FrontPopupNode() {
    if (GameManager::Instance() == nullptr) {
        return nullptr;
    }
    const auto* popups = dynamic_cast<const PopupManager*>(GameManager::Instance()->popupManager());
    const PopupCanvas* top = popups != nullptr ? popups->Top() : nullptr;
    return top != nullptr ? &top->GetNode() : nullptr;
}

/// Every active node on the screen that takes the gesture, in both scenes.
std::vector<Control> Controls(Takes takes) {
    SceneDrawing::UpdateLayouts();
    Node* front = FrontPopupNode();
    std::vector<Control> found;
    WalkActiveNodes([&](Node& node) {
        if (node.IsDestroying()) {
            return false;
        }
        if (TakesGesture(node, takes) && Canvas::SCREEN.Contains(Driver::ScreenPlace(node))) {
            found.push_back({&node, front != nullptr && (&node == front || node.IsDescendantOf(*front))});
        }
        return true;
    });
    return found;
}

/// Why a gesture was not taken, shortly; empty when it was.
std::string NotTaken(const GestureResult& result) {
    if (result) {
        return {};
    }
    return " (not taken: " + result.problem.substr(0, 160) + ")";
}

std::string Describe(const Node& node) {
    const glm::vec2 at = Driver::ScreenPlace(node);
    std::string path = node.Name();
    for (const Node* up = node.Parent(); up != nullptr && path.size() < 60; up = up->Parent()) {
        path = fmt::format("{}/{}", up->Name(), path);
    }
    return fmt::format("{}@{:.0f},{:.0f}", path, at.x, at.y);
}

NetworkErrorCanvasScript* ErrorScreen() {
    GameManager* root = GameManager::Instance();
    if (root == nullptr) {
        return nullptr;
    }
    auto* screen = root->GetNode().GetComponentInChildren<NetworkErrorCanvasScript>(true);
    return screen != nullptr && screen->IsShow() && screen->GetNode().ActiveInHierarchy() ? screen : nullptr;
}

/// The outermost canvas of what covered a tap, from the driver's reason; null when nothing covered it.
Node* CoveringCanvas(const GestureResult& result, const Driver& driver) {
    const std::string mark = "is covered by '";
    const size_t at = result.problem.find(mark);
    if (result || at == std::string::npos) {
        return nullptr;
    }
    const size_t begin = at + mark.size();
    const size_t end = result.problem.find('\'', begin);
    Node* node = driver.Find(std::string_view(result.problem).substr(begin, end - begin));
    Node* canvas = nullptr;
    for (Node* up = node; up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Canvas>() != nullptr) {
            canvas = up;
        }
    }
    return canvas;
}

/// Whether a button's name says that it closes, declines or goes back.
bool LeadsOut(const Node& node) {
    std::string name = node.Name();
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"close", "cancel", "back", "ok", "no", "return", "exit"}) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The popup in front, by its template's name, for the moves' log.
std::string FrontName() {
    if (GameManager::Instance() == nullptr) {
        return "no root";
    }
    PopupScript* popup = FrontPopup();
    return popup != nullptr ? popup->GetNode().Name() : "no popup";
}

bool InMainScene() {
    const IMainScript* host = IMainScript::GetCurrentMainScript();
    return ActiveSceneName() == Constants::Scenes::MainScene && host != nullptr && host->isMainSceneLoaded();
}

int PopupCount() {
    GameManager* root = GameManager::Instance();
    return root != nullptr && root->popupManager() != nullptr ? root->popupManager()->GetPopupCount() : 0;
}

bool AtHome() {
    return InMainScene() && IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "HomePage" &&
           PopupCount() == 0 && ErrorScreen() == nullptr;
}

/// A popup in front that the tutorial did not open and that the tutorial's reader would read past: a question that
/// stands over a talk (the talk's skip asks whether to skip).
bool AskedBesideTheTutorial() {
    PopupScript* front = FrontPopup();
    if (front == nullptr || HighlightHole()) {
        return false;
    }
    const Node& node = front->GetNode();
    return node.GetComponentInChildren<CharaTalkPopupScript>() == nullptr &&
           node.GetComponentInChildren<TalkPopupScript>() == nullptr &&
           node.GetComponentInChildren<HelpImageAndTextPopupScript>() == nullptr &&
           node.GetComponentInChildren<SystemMessageWindowScript>() == nullptr &&
           (FrontMost<CharaTalkPopupScript>() != nullptr || FrontMost<TalkPopupScript>() != nullptr);
}

bool InTutorial() {
    const auto user = UserData::Instance();
    return user != nullptr && !TutorialManager::HasFinishedTutorial(*user);
}

/// Text a player might type or paste: short and long, digits, other scripts, emoji, controls and markup.
constexpr std::array<const char*, 9> TYPED = {"a",
                                              "12345",
                                              "Vesk player",
                                              "プレイヤー名前",
                                              "玩家",
                                              "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAE",
                                              "<b>bold</b>{0}%s",
                                              "line\nbreak\ttab",
                                              "0123456789012345678901234567890123456789012345678901234567890123456789"};

}  // namespace

Monkey::Monkey(GameSession& session, FlakyNetwork& network, MonkeyOptions options)
    : _session(session), _network(network), _options(std::move(options)), _random(_options.seed) {
    if (!_options.logFile.empty()) {
        _log.open(_options.logFile, std::ios::app);
        _log << fmt::format("--- seed {} {} account, {} frames\n", _options.seed, _options.richAccount ? "rich" : "new",
                            _options.frames);
    }
}

std::int64_t Monkey::Frames() const {
    return _framesBefore + Time::FrameCount();
}

int Monkey::Pick(int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(_random);
}

double Monkey::Chance() {
    return std::uniform_real_distribution<double>(0, 1)(_random);
}

void Monkey::Note(std::string move) {
    move = fmt::format("{}: {}", Frames(), move);
    if (_log.is_open()) {
        _log << move << '\n' << std::flush;
    }
    _trail.push_back(std::move(move));
    if (_trail.size() > TRAIL_LENGTH) {
        _trail.pop_front();
    }
}

std::string Monkey::Trail() const {
    std::string text;
    for (const std::string& move : _trail) {
        text += "\n    " + move;
    }
    return text;
}

void Monkey::Fail(const std::string& what) {
    _failures.push_back(fmt::format("seed {} ({} account), frame {}: {}\n  last moves:{}", _options.seed,
                                    _options.richAccount ? "rich" : "new", Frames(), what, Trail()));
    if (_log.is_open()) {
        _log << "FAILED: " << what << '\n' << std::flush;
    }
}

void Monkey::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        _session.driver().Step();
        CheckAfterLogin();
    }
}

void Monkey::CollectFaults() {
    for (std::string& fault : std::exchange(_session.faults, {})) {
        Fail("fault: " + fault);
    }
    for (const std::string& problem : _network.TakeProblems()) {
        Fail("network: " + problem);
    }
    for (const NetEvent& event : _network.TakeEvents()) {
        if (event.fault != NetFault::None) {
            ++_spoiled;
            Note(fmt::format("network: {} spoiled as {}", event.path, NetFaultName(event.fault)));
        }
    }
}

void Monkey::CheckAfterLogin() {
    const bool inMain = InMainScene();
    const bool entered = inMain && !_wasInMain;
    _wasInMain = inMain;
    if (const std::string scene = ActiveSceneName(); scene != Constants::Scenes::MainScene) {
        _sceneBeforeMain = scene;
    }
    // Only the title logs in; the main scene also opens after a battle or a scene of its own.
    if (!entered || _sceneBeforeMain != Constants::Scenes::TitleScene) {
        return;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        Fail("the main scene opened without a user state");
        return;
    }
    const std::string stored = _session.StoredShow(user->userId);
    if (stored.empty()) {
        return;
    }
    auto shown = Json::Read<Api::UsersShowApiRes>(stored);
    // The home page may already have taken a newcomer on from phase 0 to the introduction, which the server never
    // hears of.
    if (shown.coreData.tutorialProgress == 0 && Phase() == TutorialPhase::_1_INTRO_TALK) {
        shown.coreData.tutorialProgress = 1;
    }
    const bool before = ::testing::Test::HasFailure();
    Testing::ExpectSameUserState(*user, shown, Timestamp::FromUnixMilliseconds(_session.driver().UnixMilliseconds()),
                                 fmt::format("seed {} after a login", _options.seed));
    if (!before && ::testing::Test::HasFailure()) {
        Fail("after a login the client's user state is not the stored account (see above)");
    }
    Note("login checked");
}

std::vector<std::string> Monkey::Run() {
    std::int64_t nextHome = _options.homeEvery;
    while (Frames() < _options.frames && _failures.empty()) {
        Move();
        CollectFaults();
        if (_failures.empty() && Frames() >= nextHome) {
            if (!ReachHome(300)) {
                Fail("dead end: the home page could not be reached");
            }
            nextHome = Frames() + _options.homeEvery;
            CollectFaults();
        }
    }
    if (_failures.empty() && !ReachHome(300)) {
        Fail("dead end at the end of the run: the home page could not be reached");
    }
    CollectFaults();
    return _failures;
}

void Monkey::Move() {
    // While the tutorial highlights what to do, a player mostly does it.
    if (InTutorial() && (HighlightHole() || FrontMost<TutorialHandScript>() != nullptr) && Chance() < 0.75) {
        Player player(_session);
        const std::string move = player.Move();
        Note("tutorial " + move);
        Settle(SETTLE_FRAMES);
        return;
    }
    if (ErrorScreen() != nullptr && Chance() < 0.7) {
        (void)HomeMove();
        return;
    }
    const double roll = Chance();
    if (roll < 0.45) {
        TapControl();
    } else if (roll < 0.53) {
        TapAnywhere();
    } else if (roll < 0.62) {
        DragSomething();
    } else if (roll < 0.65) {
        LongPressControl();
    } else if (roll < 0.69) {
        TypeText();
    } else if (roll < 0.75) {
        Note("back key");
        _session.driver().PressBack();
        Settle(1 + Pick(20));
    } else if (roll < 0.765) {
        MinimiseAndRestore();
    } else if (roll < 0.78) {
        JumpClock();
    } else if (roll < 0.79) {
        NetworkOutage();
    } else if (roll < 0.793) {
        KillAndRestart();
    } else if (roll < 0.82) {
        (void)HomeMove();
    } else {
        Wait();
    }
}

void Monkey::TapControl() {
    std::vector<Control> controls = Controls(Takes::Click);
    if (controls.empty()) {
        TapAnywhere();
        return;
    }
    // The popup in front is what a player reads first; its controls weigh more.
    // What covered the last tap is what a player sees on top; its controls weigh most.
    Node* cover = _cover.Get();
    std::vector<double> weights;
    for (const Control& control : controls) {
        const bool covering = cover != nullptr && (control.node == cover || control.node->IsDescendantOf(*cover));
        weights.push_back(covering ? 40.0 : control.front ? 15.0 : 1.0);
    }
    const Control& chosen = controls[std::discrete_distribution<size_t>(weights.begin(), weights.end())(_random)];
    const std::string name = Describe(*chosen.node);
    const GestureResult result = _session.driver().Tap(*chosen.node);
    _cover = CoveringCanvas(result, _session.driver());
    Note("tap " + name + NotTaken(result));
    Settle(1 + Pick(30));
}

void Monkey::TapAnywhere() {
    const Rect& screen = Canvas::SCREEN;
    const glm::vec2 at{screen.x + static_cast<float>(Chance()) * screen.width,
                       screen.y + static_cast<float>(Chance()) * screen.height};
    const GestureResult result = _session.driver().TapAt(at);
    Note(fmt::format("tap at {:.0f},{:.0f}{}", at.x, at.y, result ? " -> " + result.receiver : ""));
    Settle(1 + Pick(20));
}

void Monkey::DragSomething() {
    std::vector<Control> sources = Controls(Takes::Drag);
    if (sources.empty()) {
        TapAnywhere();
        return;
    }
    Node& from = *sources[static_cast<size_t>(Pick(static_cast<int>(sources.size())))].node;
    const std::string name = Describe(from);
    glm::vec2 to;
    std::vector<Control> targets = Controls(Takes::Click);
    if (!targets.empty() && Chance() < 0.5) {
        // Onto something that takes taps: a deploy slot, a formation place, another entry of a list.
        to = Driver::ScreenPlace(*targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))].node);
    } else {
        const Rect& screen = Canvas::SCREEN;
        to = {screen.x + static_cast<float>(Chance()) * screen.width,
              screen.y + static_cast<float>(Chance()) * screen.height};
    }
    const GestureResult result = _session.driver().Drag(from, to, 2 + Pick(12));
    Note(fmt::format("drag {} to {:.0f},{:.0f}{}", name, to.x, to.y, result ? "" : " (not taken)"));
    Settle(1 + Pick(30));
}

void Monkey::LongPressControl() {
    std::vector<Control> controls = Controls(Takes::Click);
    if (controls.empty()) {
        Wait();
        return;
    }
    Node& node = *controls[static_cast<size_t>(Pick(static_cast<int>(controls.size())))].node;
    const std::string name = Describe(node);
    const double seconds = 0.3 + Chance() * 2.0;
    (void)_session.driver().LongPress(node, seconds);
    Note(fmt::format("long press {} for {:.1f} s", name, seconds));
    Settle(1 + Pick(20));
}

void Monkey::TypeText() {
    std::vector<Control> fields = Controls(Takes::Text);
    if (fields.empty()) {
        TapControl();
        return;
    }
    Node& field = *fields[static_cast<size_t>(Pick(static_cast<int>(fields.size())))].node;
    const std::string name = Describe(field);
    (void)_session.driver().Tap(field);
    const char* text = TYPED[static_cast<size_t>(Pick(static_cast<int>(TYPED.size())))];
    const bool typed = _session.driver().Type(text);
    if (typed && Chance() < 0.5) {
        constexpr std::int32_t RETURN_KEY = '\r';
        _session.driver().PressKey(RETURN_KEY);
    }
    Note(fmt::format("type into {}{}", name, typed ? "" : " (no keyboard)"));
    Settle(1 + Pick(20));
}

void Monkey::MinimiseAndRestore() {
    Driver& driver = _session.driver();
    driver.Minimise();
    const int frames = 1 + Pick(120);
    // Sometimes the game stays away for long: long enough for the pause's time-out.
    const std::int64_t away = Chance() < 0.3 ? std::int64_t{60'000} * (1 + Pick(120)) : 0;
    Note(fmt::format("minimise for {} frames and {} s more", frames, away / 1000));
    Settle(frames);
    if (away > 0) {
        driver.JumpClock(away);
    }
    driver.Restore();
    Settle(1 + Pick(30));
}

void Monkey::JumpClock() {
    Driver& driver = _session.driver();
    const std::int64_t now = driver.UnixMilliseconds();
    // Across the next change of game day, or across the end of what the account holds on a schedule.
    std::vector<std::int64_t> moments = {
        UserDataLogic::GetChangeDateTimeOffset(Timestamp::FromUnixMilliseconds(now)).ToUnixMilliseconds()};
    if (const auto user = UserData::Instance()) {
        if (user->eventData != nullptr) {
            moments.push_back(user->eventData->endTime);
            moments.push_back(user->eventData->shopEndTime);
            moments.push_back(user->eventData->secondHalfStartTime);
        }
        if (user->velmorData != nullptr) {
            moments.push_back(user->velmorData->endTime);
            moments.push_back(user->velmorData->shopEndTime);
        }
        for (const auto& campaign : user->campaignScheduleList) {
            moments.push_back(campaign.endTime);
        }
    }
    std::erase_if(moments, [now](std::int64_t moment) { return moment <= now + 2000; });
    const std::int64_t target = moments.empty() ? now + std::int64_t{3'600'000} * (1 + Pick(30))
                                                : moments[static_cast<size_t>(Pick(static_cast<int>(moments.size())))];
    // Land a moment before it, then let the change happen while the game runs.
    const std::int64_t lead = 500 + Pick(2500);
    driver.JumpClock(target - lead - now);
    Note(fmt::format("clock jumps {} s, to {} ms before a change", (target - lead - now) / 1000, lead));
    Settle(static_cast<int>(lead / 16) + 30 + Pick(60));
}

void Monkey::NetworkOutage() {
    // The server cannot be reached at all for a moment: the game's address leads nowhere, as when the network is gone.
    const std::string proxy = _network.Url();
    const std::string nowhere = "http://127.0.0.1:1";
    PackageSetting::SetLocalServerUrl(nowhere);
    if (Constants::SERVER_NAME == proxy) {
        Constants::SERVER_NAME = nowhere;
    }
    const int frames = 1 + Pick(90);
    Note(fmt::format("network gone for {} frames", frames));
    // The player goes on meanwhile.
    TapControl();
    Settle(frames);
    PackageSetting::SetLocalServerUrl(proxy);
    if (Constants::SERVER_NAME == nowhere) {
        Constants::SERVER_NAME = proxy;
    }
}

void Monkey::KillAndRestart() {
    Note("kill the game and start it again");
    _framesBefore += Time::FrameCount();
    _wasInMain = false;
    if (!_session.RestartGame()) {
        Fail("the game did not reach the title after a restart");
    }
}

void Monkey::Wait() {
    const int frames = 10 + Pick(Chance() < 0.2 ? 1200 : 120);
    Note(fmt::format("wait {} frames", frames));
    Settle(frames);
}

bool Monkey::HomeMove() {
    Driver& driver = _session.driver();
    if (NetworkErrorCanvasScript* screen = ErrorScreen()) {
        Button* ok = screen->_okButton.Get();
        const GestureResult result = ok != nullptr ? driver.Tap(ok->GetNode()) : GestureResult{};
        Note(std::string("error screen's OK") + (result ? "" : " (not taken: " + result.problem + ")"));
        Settle(10);
        return true;
    }
    const std::string scene = ActiveSceneName();
    // On the title, a popup opened from it (the language, the transfer) stands before the title's tap.
    if (scene == Constants::Scenes::TitleScene && FrontPopupNode() == nullptr) {
        if (Node* area = driver.Find("tapArea"); area != nullptr && area->ActiveInHierarchy()) {
            const GestureResult result = driver.Tap(*area);
            Note(std::string("the title's tap") + (result ? "" : " (not taken: " + result.problem + ")"));
            Settle(SETTLE_FRAMES);
            return true;
        }
    }
    if (InTutorial() && scene != Constants::Scenes::TitleScene && !AskedBesideTheTutorial()) {
        Player player(_session);
        const std::string move = player.Move();
        if (!move.empty()) {
            Note("player " + move);
            Settle(SETTLE_FRAMES);
            return true;
        }
    }
    if (Node* popup = FrontPopupNode()) {
        // The back key closes what it may; otherwise a button of the popup that leads out.
        if (Chance() < 0.4) {
            Note("back key on " + FrontName());
            driver.PressBack();
            Settle(10);
            return true;
        }
        if (_cover.Get() != nullptr || Chance() < 0.3) {
            // Something of its own may stand over the popups (the store's sheet): any control, the popup's first.
            TapControl();
            return true;
        }
        std::vector<Control> controls = Controls(Takes::Click);
        std::erase_if(controls, [](const Control& control) { return !control.front; });
        if (!controls.empty()) {
            // A player who wants out reads the buttons: those that close or decline come first.
            std::vector<double> weights;
            weights.reserve(controls.size());
            for (const Control& control : controls) {
                weights.push_back(LeadsOut(*control.node) ? 8.0 : 1.0);
            }
            Node& node = *controls[std::discrete_distribution<size_t>(weights.begin(), weights.end())(_random)].node;
            const std::string name = Describe(node);
            const GestureResult result = driver.Tap(node);
            _cover = CoveringCanvas(result, driver);
            Note("way out: tap " + name + " in " + FrontName() + NotTaken(result));
            Settle(10);
            return true;
        }
        Note("way out: tap the popup " + FrontName());
        (void)driver.Tap(*popup);
        Settle(10);
        return true;
    }
    if (InMainScene() && IMainScript::GetCurrentMainScript()->GetCurrentPageName() != "HomePage" && Chance() < 0.6) {
        if (BottomMenuScript* menu = IMainScript::GetCurrentMainScript()->GetBottomMenuScript()) {
            if (!menu->GetButtons().empty() && menu->GetButtons().front().Get() != nullptr) {
                const GestureResult result = driver.Tap(menu->GetButtons().front()->GetNode());
                Note(std::string("home tab") + (result ? "" : " (not taken)"));
                Settle(10);
                return true;
            }
        }
    }
    if (scene != Constants::Scenes::MainScene && scene != Constants::Scenes::TitleScene && Chance() < 0.5) {
        // A battle or a scene of its own: its own controls lead out of it (pause, give up, OK on its result).
        TapControl();
        return true;
    }
    Note("way out: back key");
    driver.PressBack();
    Settle(10);
    return true;
}

bool Monkey::ReachHome(int moveLimit) {
    const std::int64_t spoiledBefore = _spoiled;
    if (GoHome(moveLimit)) {
        return true;
    }
    const std::int64_t spoiled = _spoiled - spoiledBefore;
    if (spoiled == 0 || !_failures.empty()) {
        return false;
    }
    // A player whose every try meets a broken network waits for it to come right, and then tries again.
    Note(fmt::format("the network spoiled {} requests on the way home; it is sound for one more try", spoiled));
    _network.SetCalm(true);
    const bool home = GoHome(moveLimit);
    _network.SetCalm(false);
    return home;
}

bool Monkey::GoHome(int moveLimit) {
    Note("go home");
    // In the tutorial the way home is the tutorial's own road: it is played as the tutorial asks, and it is a dead
    // end only when it stands still too long.
    TutorialPhase last = Phase();
    double still = 0;
    for (int moves = 0; moves < moveLimit;) {
        if (AtHome()) {
            // Home stays home for a moment: nothing of the start-up sequence is still to open over it.
            Settle(60);
            if (AtHome()) {
                Note("at home");
                return true;
            }
        }
        if (InTutorial() && ErrorScreen() == nullptr && ActiveSceneName() != Constants::Scenes::TitleScene &&
            !AskedBesideTheTutorial()) {
            Player player(_session);
            const std::string move = player.Move();
            if (!move.empty()) {
                Note("player " + move);
                Settle(SETTLE_FRAMES);
                still += SETTLE_FRAMES * _session.driver().FrameSeconds();
            } else if (FrontPopupNode() != nullptr) {
                // A popup the tutorial did not open (the battle's pause): a player's way out of it.
                (void)HomeMove();
                ++moves;
            } else {
                Settle(2);
                still += 2 * _session.driver().FrameSeconds();
            }
            if (Phase() != last) {
                last = Phase();
                still = 0;
            }
            if (still > STRANDED_SECONDS) {
                Note(fmt::format("the tutorial stood still at phase {}", PhaseNumber()));
                return false;
            }
        } else {
            (void)HomeMove();
            ++moves;
        }
        CollectFaults();
        if (!_failures.empty()) {
            return false;
        }
    }
    return AtHome();
}

}  // namespace Vesk::Testing
