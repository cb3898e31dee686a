// The real game in this process, on the shipped content against the real server program, driven by taps as a player
// drives it: from the splash to the title, a tap on the title to the home page, each page and a sample of popups of
// the home side, the battle a stage popup starts, and fifty trips from the home page to a battle and back with the
// memory of the game and its server after each.
//
// Why in this process and not the game program: here the case knows the frame in which a screen is shown, and taps
// through the engine's own input and hit test, where from outside it could only guess at both. The driver steps
// frames of a fixed 1/60 s; in "home" they are not drawn, so the wall time of a step is the game's own work for that
// frame plus any wait for the server or the disk, and in "home-drawn" each is also drawn in a software picture of
// 1920 x 1080 pixels. A player's frame lasts at least 1/60 s, so the time a player would see is the sum over the
// frames of the longer of the two; the timed waits the game holds on purpose (the splash's logo, the title chain's
// two seconds) are game time that the steps also pass through, and are taken off.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/GameStart.h"
#include "battle/BattleManager.h"
#include "bench/BenchCase.h"
#include "bench/Programs.h"
#include "data/Constants.h"
#include "data/user/SessionData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/main/MainScript.h"
#include "server/ServerHarness.h"
#include "stage/world/WorldPageScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Bench {
namespace {

using Testing::FrontPopup;
using Testing::GameSession;

constexpr double FRAME = 1.0 / 60.0;
/// The splash's one logo: a pause of 0.5 s, then 0.75 s of fading in, holding and fading out.
constexpr double SPLASH_WAITS = 0.5 + 0.75;
/// The title chain's wait before the later outside services.
constexpr double CHAIN_WAITS = 2.0;
constexpr double TITLE_TARGET = 0.3;
constexpr double HOME_TARGET = 1.5;
/// The stage popup closes the screen to black over this long before the battle's scene is loaded.
constexpr double BLACK_OUT_WAITS = 0.75;
constexpr double SCREEN_TARGET_MS = 50.0;
constexpr double BATTLE_TARGET_MS = 300.0;
constexpr int TRIPS = 50;
constexpr int32_t STAGE = 1002;

/// Frames stepped one at a time, each timed on the wall clock.
struct Span {
    int frames = 0;
    double wall = 0;    // seconds of work
    double player = 0;  // seconds a player would wait: each frame at least 1/60 s
    bool reached = false;
    std::vector<double> each;

    void Add(double seconds) {
        each.push_back(seconds);
        ++frames;
        wall += seconds;
        player += std::max(seconds, FRAME);
    }
};

/// Steps until `shown` holds after a frame (that frame included), at most `limit` seconds of game time.
void StepUntil(Driver& driver, Span& span, const std::function<bool()>& shown, double limit) {
    for (int i = 0; i < static_cast<int>(limit / FRAME) && !shown(); ++i) {
        const double start = WallSeconds();
        driver.Step();
        span.Add(WallSeconds() - start);
    }
    span.reached = shown();
}

/// A tap and the frames until `shown`, timed from the press.
Span TapUntil(Driver& driver, const std::function<GestureResult(Driver&)>& tap, const std::function<bool()>& shown,
              std::string& problem, double limit = 5) {
    Span span;
    const double start = WallSeconds();
    const GestureResult result = tap(driver);
    // The press and the release are a frame apart, and each is a frame.
    span.frames = 2;
    span.wall = WallSeconds() - start;
    span.player = std::max(span.wall, 2 * FRAME);
    span.each.push_back(span.wall);  // the press and the release together
    // A button that replaces its own page acts in the frame the tap lands and is gone at the release, so the
    // gesture cannot name a taker: the screen it opened is what tells.
    if (!result && !shown()) {
        problem = result.problem.empty() ? "the tap was not taken" : result.problem;
        return span;
    }
    StepUntil(driver, span, shown, limit);
    return span;
}

std::string ActiveScene() {
    return Engine::Instance().ActiveScene().Name();
}

std::string PageName() {
    const IMainScript* host = IMainScript::GetCurrentMainScript();
    return host != nullptr && host->isMainSceneLoaded() ? host->GetCurrentPageName() : std::string();
}

bool PageShown(std::string_view page) {
    const IMainScript* host = IMainScript::GetCurrentMainScript();
    const Node* current = host != nullptr ? host->CurrentPage() : nullptr;
    return current != nullptr && current->ActiveInHierarchy() && PageName().ends_with(page);
}

std::vector<PopupScript*> OpenPopups() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->GetNode().GetComponentsInChildren<PopupScript>() : std::vector<PopupScript*>{};
}

/// The taps of a run kept to be played again in the game program (see "trips-game"), in order: where each landed or
/// the back key, each after a picture of the screen it was made on, and a last picture of where the run ended.
struct Move {
    enum class Kind { Tap, Back, Picture };
    Kind kind = Kind::Tap;
    glm::vec2 point{};
    std::filesystem::path picture;
};

struct Recording {
    std::string name;
    std::filesystem::path pictures;
    std::vector<Move> moves;
};

/// The recording the taps go to; none while nothing is recorded.
Recording* recording = nullptr;

/// While recording, the picture of the screen as it stands, for the game program's run to be compared with.
void Picture(Driver& driver) {
    if (recording == nullptr) {
        return;
    }
    const std::filesystem::path file =
        recording->pictures / fmt::format("{}-{}.png", recording->name, recording->moves.size());
    std::string error;
    if (!driver.SavePicture(file, error)) {
        std::printf("  the picture %s was not saved: %s\n", file.c_str(), error.c_str());
    }
    recording->moves.push_back({.kind = Move::Kind::Picture, .point = {}, .picture = file});
}

/// Every tap of the cases goes through here, so that a recording sees it.
GestureResult Press(Driver& driver, Node& node) {
    if (recording != nullptr) {
        Picture(driver);
        SceneDrawing::UpdateLayouts();
        recording->moves.push_back({.kind = Move::Kind::Tap, .point = Driver::ScreenPlace(node), .picture = {}});
    }
    return driver.Tap(node);
}

void PressBack(Driver& driver) {
    if (recording != nullptr) {
        Picture(driver);
        recording->moves.push_back({.kind = Move::Kind::Back, .point = {}, .picture = {}});
    }
    driver.PressBack();
}

/// Taps through whatever opens by itself (the day's login bonus, news) until no popup is left: the front popup's
/// button that reads on when it shows one, else the popup itself.
void TapAwayPopups(Driver& driver) {
    for (int i = 0; i < 40 && !OpenPopups().empty(); ++i) {
        if (PopupScript* popup = FrontPopup()) {
            Node& front = popup->GetNode();
            Node* next = front.FindDeep("proceed");
            if (next == nullptr || !next->ActiveInHierarchy()) {
                next = front.FindDeep("ok");
            }
            (void)Press(driver, next != nullptr && next->ActiveInHierarchy() ? *next : front);
        }
        driver.StepSeconds(0.5);
    }
}

/// Whether nothing stands between a tap and the page: the main scene's start-up is over, no popup is open and no
/// blocker is up.
bool Quiet(Driver& driver) {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    const IBlockerManager* blocker = GameManager::Instance()->blockerManager();
    (void)driver;
    return host != nullptr && host->isStartUpSessionEnd() && OpenPopups().empty() &&
           (blocker == nullptr || (blocker->GetKeyCount() == 0 && !blocker->IsShowBlackOut()));
}

/// Steps until the screen is quiet, tapping through what opens by itself.
void WaitQuiet(Driver& driver) {
    for (int i = 0; i < 20 && !Quiet(driver); ++i) {
        TapAwayPopups(driver);
        (void)driver.StepUntil([&] { return Quiet(driver); }, 0.5);
    }
}

/// Closes the popup in front, or reads it on: its close button when it shows one, else its button that reads on, else
/// a tap on it (a talk goes on by taps).
void CloseFront(Driver& driver) {
    PopupScript* front = FrontPopup();
    for (const char* name : {"PanelClose", "proceed", "ok"}) {
        Node* close = front != nullptr ? front->GetNode().FindDeep(name) : nullptr;
        if (close != nullptr && close->ActiveInHierarchy()) {
            (void)Press(driver, *close);
            driver.StepSeconds(0.6);
            return;
        }
    }
    if (front != nullptr) {
        (void)Press(driver, front->GetNode());
    } else {
        PressBack(driver);
    }
    driver.StepSeconds(0.6);
}

/// Whether a stage popup is in front, once what opens over it by itself (a first look's explanation) is read away.
bool StagePopupInFront(Driver& driver) {
    const auto inFront = [] {
        return FrontPopup() != nullptr && FrontPopup()->GetNode().FindDeep("battleSkipTab") != nullptr;
    };
    for (int i = 0; i < 5 && FrontPopup() != nullptr && !inFront(); ++i) {
        CloseFront(driver);
    }
    return inFront();
}

/// Back on the home page with nothing in front of it.
bool GoHome(Driver& driver) {
    if (ActiveScene() != Constants::Scenes::MainScene) {
        return false;
    }
    // A popup is closed by its own close button where it has one, and a back key that reaches the home page asks
    // whether to go back to the title.
    for (int i = 0; i < 40 && !OpenPopups().empty(); ++i) {
        CloseFront(driver);
    }
    WaitQuiet(driver);
    if (Node* tab = driver.Find("tab0"); tab != nullptr && !PageShown("HomePage")) {
        (void)Press(driver, *tab);
        driver.StepSeconds(0.6);
    }
    WaitQuiet(driver);
    return PageShown("HomePage") && Quiet(driver);
}

/// The longest frames of a span, where its time went.
std::string Slowest(const Span& span, std::size_t count = 5) {
    std::vector<std::pair<double, std::size_t>> frames;
    frames.reserve(span.each.size());
    for (std::size_t i = 0; i < span.each.size(); ++i) {
        frames.emplace_back(span.each[i], i + 1);
    }
    std::ranges::sort(frames, std::greater<>());
    std::string text;
    for (std::size_t i = 0; i < std::min(count, frames.size()); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(std::lround(frames[i].first * 1000)) + " ms (frame " +
                std::to_string(frames[i].second) + ")";
    }
    return text;
}

double PlayerMs(const Span& span) {
    return span.player * 1000.0;
}

/// Where the home page stands when it does not come back.
std::string Standing() {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    const IBlockerManager* blocker = GameManager::Instance()->blockerManager();
    std::string popups;
    for (const PopupScript* each : OpenPopups()) {
        popups += (popups.empty() ? "" : ", ") + std::string(typeid(*each).name());
    }
    return "scene " + ActiveScene() + ", page " + PageName() + ", start-up " +
           (host != nullptr && host->isStartUpSessionEnd() ? "over" : "not over") + ", popups [" + popups + "], " +
           std::to_string(blocker != nullptr ? blocker->GetKeyCount() : -1) + " blocker keys, black-out " +
           (blocker != nullptr && blocker->IsShowBlackOut() ? "on" : "off");
}

/// The stages the grown player has cleared: enough to open the first coin rush.
constexpr int32_t FIRST_STAGE = 1001;
constexpr int32_t LAST_CLEARED_STAGE = 1007;

/// A grown player on the home page, the start-up's popups read: level 12, plenty of stamina, coins and jewels, the
/// first stages cleared (which opens coin rush) and a monthly pass that runs for a month more, so that every entry of
/// the home page is offered.
bool OpenGrownPlayer(GameSession& session) {
    if (!session.SignUp() || !session.FinishTutorial()) {
        return false;
    }
    const bool grown = session.EditAccount([&](const std::string& text) {
        const int64_t now = session.driver().UnixMilliseconds();
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& show = state["show"];
        nlohmann::json& core = show["coreData"];
        core["level"] = 12;
        core["stamina"] = 9999;
        core["staminaRecoveryBaseTime"] = now;
        core["coin"] = 500000;
        core["jewelFree"] = 50000;
        core["paid"] = true;
        for (int32_t stage = FIRST_STAGE; stage <= LAST_CLEARED_STAGE; ++stage) {
            show["stageStatusList"].push_back({{"id", stage}, {"clearCount", 1}, {"clearEvaluation", 3}});
        }
        show["iapStatus"]["iapMonthlyPassStatus"] = {{"isActive", true},
                                                     {"expiredAt", now + 30 * Timestamp::MS_PER_DAY}};
        return state.dump();
    });
    if (!grown || !session.OpenMainScene()) {
        return false;
    }
    TapAwayPopups(session.driver());
    // The world page opens on the world of the stage last chosen, else on the last one opened.
    SessionData::Instance().lastSelectedNormalStageId = STAGE;
    if (GoHome(session.driver())) {
        return true;
    }
    std::printf("  not quiet: %s\n", Standing().c_str());
    return false;
}

GestureResult TapName(Driver& driver, std::string_view name) {
    Node* node = driver.Find(name);
    if (node == nullptr) {
        return GestureResult{.received = false, .receiver = {}, .problem = "nothing named " + std::string(name)};
    }
    return Press(driver, *node);
}

GestureResult TapText(Driver& driver, std::string_view key) {
    Node* node = driver.FindText(LocalizeUtil::GetText(key));
    if (node == nullptr) {
        return GestureResult{.received = false, .receiver = {}, .problem = "no text " + std::string(key)};
    }
    return Press(driver, *node);
}

/// The button of `stage` on the world page that is shown; of its first stage shown for 0.
GestureResult TapStage(Driver& driver, int32_t stage) {
    const IMainScript* host = IMainScript::GetCurrentMainScript();
    Node* page = host != nullptr ? host->CurrentPage() : nullptr;
    if (page != nullptr) {
        for (auto* button : page->GetComponentsInChildren<StageButtonScript>(true)) {
            if (stage == 0 ? button->GetNode().ActiveInHierarchy() : button->_stageId == stage) {
                return Press(driver, button->GetNode());
            }
        }
    }
    return GestureResult{.received = false, .receiver = {}, .problem = "no button of stage " + std::to_string(stage)};
}

struct Opened {
    std::string what;
    double ms = 0;
    int frames = 0;
    double longest = 0;
};

Opened Of(std::string what, const Span& span) {
    const double longest = span.each.empty() ? 0.0 : *std::ranges::max_element(span.each);
    return {std::move(what), span.player * 1000.0, span.frames, longest * 1000.0};
}

void PrintScreens(const char* kind, std::vector<Opened>& opened) {
    if (opened.empty()) {
        return;
    }
    for (const Opened& each : opened) {
        std::printf("    %-34s %6.1f ms  (%d frames; the longest %.1f ms)\n", each.what.c_str(), each.ms, each.frames,
                    each.longest);
    }
    const auto worst = std::ranges::max_element(opened, [](const Opened& a, const Opened& b) { return a.ms < b.ms; });
    std::printf("  %s: the worst of %zu is %s at %.1f ms (target within %.0f ms)\n", kind, opened.size(),
                worst->what.c_str(), worst->ms, SCREEN_TARGET_MS);
}

/// The splash to the title on a first start, and then a tap on the title to the home page for a player whose
/// account is stored and past the tutorial.
bool TimeStart(bool drawn) {
    Testing::GameSessionOptions options;
    options.drawEveryFrame = drawn;
    GameSession session(options);
    GameStart::LoadFirstScene();
    Span title;
    StepUntil(session.driver(), title, [] { return ActiveScene() == Constants::Scenes::TitleScene; }, 20);
    // The scene loads at the end of a frame and is drawn in the next.
    const double start = WallSeconds();
    session.driver().Step();
    title.Add(WallSeconds() - start);
    if (!title.reached) {
        std::printf("  the splash did not hand over to the title\n");
        return false;
    }
    std::printf(
        "  splash to title: %d frames, %.0f ms of work; a player waits %.0f ms, %.0f ms beyond the splash's "
        "%.2f s (target within %.0f ms)\n",
        title.frames, title.wall * 1000, PlayerMs(title), (title.player - SPLASH_WAITS) * 1000, SPLASH_WAITS,
        TITLE_TARGET * 1000);
    std::printf("    its longest frames: %s\n", Slowest(title).c_str());

    if (!session.SignUp() || !session.FinishTutorial()) {
        std::printf("  no account could be made\n");
        return false;
    }
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
    session.driver().StepSeconds(1);
    std::string problem;
    // The title's tap area takes touches but no clicks, so the driver never counts the tap as taken: whether the
    // home page comes is what tells.
    const auto tapTitle = [](Driver& driver) {
        (void)TapName(driver, "tapArea");
        return GestureResult{.received = true, .receiver = "tapArea", .problem = {}};
    };
    const Span home = TapUntil(session.driver(), tapTitle, [] { return PageShown("HomePage"); }, problem, 30);
    if (!home.reached) {
        std::printf("  the tap on the title did not reach the home page: %s (scene %s)\n", problem.c_str(),
                    ActiveScene().c_str());
        return false;
    }
    std::printf(
        "  tap on the title to the home page: %d frames, %.0f ms of work; a player waits %.0f ms, %.0f ms "
        "beyond the chain's %.0f s (target within %.0f ms)\n",
        home.frames, home.wall * 1000, PlayerMs(home), (home.player - CHAIN_WAITS) * 1000, CHAIN_WAITS,
        HOME_TARGET * 1000);
    std::printf("    its longest frames: %s\n", Slowest(home).c_str());
    for (const std::string& fault : session.faults) {
        std::printf("  fault: %s\n", fault.c_str());
    }
    return true;
}

/// Each page, and a sample of popups, from the page that opens them.
bool TimeScreens(bool drawn) {
    Testing::GameSessionOptions options;
    options.drawEveryFrame = drawn;
    GameSession session(options);
    Driver& driver = session.driver();
    if (!OpenGrownPlayer(session)) {
        std::printf("  the grown player's home page did not open\n");
        return false;
    }
    std::vector<Opened> pages;
    std::vector<std::string> missed;
    const auto page = [&](const char* from, const char* button, bool byText, const char* name) {
        // Some pages hide the tab bar, so home is reached by the way back.
        if (from != nullptr && (std::string_view(from) != "tab0" || !GoHome(driver))) {
            (void)driver.Tap(from);
            driver.StepSeconds(0.6);
        }
        WaitQuiet(driver);
        std::string problem;
        const Span span = TapUntil(
            driver, [&](Driver& each) { return byText ? TapText(each, button) : TapName(each, button); },
            [name] { return PageShown(name); }, problem);
        if (span.reached) {
            pages.push_back(Of(name, span));
        } else {
            missed.push_back(std::string(name) + " (" + (problem.empty() ? "not shown, page " + PageName() : problem) +
                             ")");
        }
        driver.StepSeconds(0.6);
        TapAwayPopups(driver);
    };
    // The tab bar, page to page, and back home.
    page(nullptr, "tab1", false, "TowerPage");
    page(nullptr, "tab2", false, "WorldPage");
    page(nullptr, "tab3", false, "GachaPage");
    page(nullptr, "tab4", false, "MenuPage");
    page(nullptr, "tab0", false, "HomePage");
    // The same again: what a page costs once its pictures are loaded.
    const std::size_t first = pages.size();
    page(nullptr, "tab1", false, "TowerPage");
    page(nullptr, "tab2", false, "WorldPage");
    page(nullptr, "tab3", false, "GachaPage");
    page(nullptr, "tab0", false, "HomePage");
    for (std::size_t i = first; i < pages.size(); ++i) {
        pages[i].what += ", again";
    }
    // The home page's own buttons, each from home.
    page("tab0", "shopButton", false, "ShopPage");
    page("tab0", "missionButton", false, "MissionPage");
    page("tab0", "themeEventButton", false, "ThemeEventPage");
    page("tab0", "rankingButton", false, "RankingPage");
    page("tab0", "coinRushButton", false, "CoinRushPage");
    page("tab0", "velmorEventButton", false, "VelmorPage");
    page("tab4", "menu_album", true, "AlbumPage");
    (void)GoHome(driver);

    std::vector<Opened> popups;
    const auto popup = [&](const char* tab, const std::string& what, const std::function<GestureResult(Driver&)>& tap) {
        if (!GoHome(driver)) {
            missed.push_back(what + " (the home page did not come back: " + Standing() + ")");
            return;
        }
        if (tab != nullptr) {
            (void)driver.Tap(tab);
            driver.StepSeconds(0.8);
        }
        WaitQuiet(driver);
        const std::string pageBefore = PageName();
        std::string problem;
        const Span span = TapUntil(
            driver, tap,
            [&] {
                PopupScript* front = FrontPopup();
                return (front != nullptr && front->GetNode().ActiveInHierarchy()) || PageName() != pageBefore;
            },
            problem);
        if (span.reached) {
            PopupScript* front = FrontPopup();
            const std::string shown = front != nullptr ? front->GetNode().Name() : "page " + PageName();
            popups.push_back(Of(what + " -> " + shown, span));
        } else {
            missed.push_back(what + " (" + (problem.empty() ? "nothing opened" : problem) + ")");
        }
        driver.StepSeconds(0.8);
    };
    const auto byName = [](std::string name) { return [name](Driver& each) { return TapName(each, name); }; };
    const auto byText = [](std::string key) { return [key](Driver& each) { return TapText(each, key); }; };
    popup(nullptr, "presents", byName("presentButton"));
    popup(nullptr, "notice banner", byText("home_notice"));
    popup(nullptr, "campaigns", byName("campaignButton"));
    popup(nullptr, "monthly pass", byName("monthlyPassButton"));
    // The menu's tiles that open a popup (the others leave for a page, the title or a browser).
    for (const char* key : {"menu_jewel_shop", "menu_items", "menu_coin_bank", "menu_notice", "menu_transfer",
                            "menu_setting", "menu_about", "menu_help"}) {
        popup("tab4", std::string("menu: ") + key, byText(key));
    }
    popup("tab1", "towers: sort", byName("sortButton"));
    popup("tab1", "towers: formation", byName("showGroupButton"));
    popup("tab3", "gacha: rates", byName("ratesButton"));
    popup("tab3", "gacha: history", byName("historyButton"));
    popup("tab2", "world: stage " + std::to_string(STAGE), [](Driver& each) { return TapStage(each, STAGE); });

    // The stage popup is open: its start, to the battle's first frame and to its first wave.
    std::string problem;
    Span battleShown;
    Span battleReady;
    if (StagePopupInFront(driver)) {
        const auto proceed = [](Driver& each) { return each.Tap(*FrontPopup()->GetNode().FindDeep("proceed")); };
        battleShown = TapUntil(driver, proceed, [] { return ActiveScene() == "BattleScene"; }, problem);
        // The scene that has just loaded is drawn in the next frame.
        const double start = WallSeconds();
        driver.Step();
        battleShown.Add(WallSeconds() - start);
        battleReady = battleShown;
        StepUntil(
            driver, battleReady,
            [] {
                const BattleManager* battle = BattleManager::Instance();
                return battle != nullptr && battle->mode == BattleManager::WaveWait;
            },
            20);
    }

    std::printf("  pages:\n");
    PrintScreens("pages", pages);
    std::printf("  popups:\n");
    PrintScreens("popups", popups);
    for (const std::string& each : missed) {
        std::printf("  not measured: %s\n", each.c_str());
    }
    if (battleReady.reached) {
        std::printf(
            "  the stage popup's start to the battle's first frame: %.0f ms (%d frames, %.0f ms of work), to "
            "its first wave waiting: %.0f ms (%d frames, %.0f ms of work) (target within %.0f ms)\n",
            PlayerMs(battleShown), battleShown.frames, battleShown.wall * 1000, PlayerMs(battleReady),
            battleReady.frames, battleReady.wall * 1000, BATTLE_TARGET_MS);
        std::printf("    %.0f ms and %.0f ms beyond the black-out's %.2f s; its longest frames: %s\n",
                    (battleShown.player - BLACK_OUT_WAITS) * 1000, (battleReady.player - BLACK_OUT_WAITS) * 1000,
                    BLACK_OUT_WAITS, Slowest(battleReady).c_str());
    } else {
        std::printf("  the battle did not load from the stage popup: %s (scene %s)\n", problem.c_str(),
                    ActiveScene().c_str());
    }
    for (const std::string& fault : session.faults) {
        std::printf("  fault: %s\n", fault.c_str());
    }
    return true;
}

bool TimeHome(bool drawn) {
    std::printf("  load average %.1f\n", LoadAverage());
    const bool started = TimeStart(drawn);
    std::fflush(stdout);
    const bool screens = TimeScreens(drawn);
    std::printf("  load average %.1f\n", LoadAverage());
    return started && screens;
}

VESK_BENCH_CASE(HomeCase, "home",
                "the game in this process, its frames not drawn: splash to title, title to home, each page and a "
                "sample of popups, a battle's load") {
    (void)context;
    return TimeHome(false);
}

VESK_BENCH_CASE(HomeDrawnCase, "home-drawn",
                "the same as home, each frame drawn in a software picture of 1920 x 1080 pixels") {
    (void)context;
    return TimeHome(true);
}

/// The resident memory of a bare SDL window made with the game's own flags; none, having said so, when it showed no
/// frame.
std::optional<double> BareWindowMebibytes(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "bare";
    Program window({std::filesystem::read_symlink("/proc/self/exe").string(), "--bare-window", file.string(), "3"}, {},
                   folder / "bare-log");
    if (!WaitForNumber(file, "first", 20)) {
        std::printf("  the bare window showed no frame\n");
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return ResidentMebibytes({window.Pid()});
}

/// The bench's own process (the game in it) and the server programs it started.
double GameAndServerMebibytes() {
    return ResidentMebibytes(ProcessTree(getpid()));
}

/// From the home page to the stage's battle by taps (0: the first stage the world page shows), a second of it, and
/// back by giving up from the pause popup.
std::string Trip(Driver& driver, int32_t stage = STAGE) {
    Node* worldTab = driver.Find("tab2");
    if (worldTab == nullptr) {
        return "the home page showed no tab bar";
    }
    (void)Press(driver, *worldTab);
    driver.StepSeconds(0.8);
    if (!TapStage(driver, stage)) {
        return "the world page showed no stage " + std::to_string(stage);
    }
    driver.StepSeconds(0.6);
    if (!StagePopupInFront(driver) || !Press(driver, *FrontPopup()->GetNode().FindDeep("proceed"))) {
        return "the stage popup's start was not taken";
    }
    if (!driver.StepUntil(
            [] {
                const BattleManager* battle = BattleManager::Instance();
                return battle != nullptr && battle->mode == BattleManager::WaveWait;
            },
            20)) {
        return "the battle did not come to its first wave";
    }
    driver.StepSeconds(2.0);  // the field opens from its black-out
    TapAwayPopups(driver);    // a first visit's explanations
    const GestureResult paused = TapName(driver, "pauseButton");
    if (!paused) {
        return "the pause button was not taken: " + paused.problem;
    }
    driver.StepSeconds(1.0);
    for (int confirm = 0; confirm < 2; ++confirm) {
        const GestureResult gaveUp = TapText(driver, "battle_giveup");
        if (!gaveUp) {
            return "the give-up button was not taken: " + gaveUp.problem;
        }
        driver.StepSeconds(1.0);
    }
    if (!driver.StepUntil([] { return ActiveScene() == Constants::Scenes::MainScene; }, 20)) {
        return "the battle did not go back to the main scene";
    }
    driver.StepSeconds(1.0);
    if (!GoHome(driver)) {
        return "the home page did not come back";
    }
    Picture(driver);
    return {};
}

VESK_BENCH_CASE(TripsCase, "trips",
                "the game in this process and its server: memory over 50 trips from the home page to a battle and "
                "back, beside a bare SDL window") {
    std::printf("  load average %.1f\n", LoadAverage());
    Testing::TempFolder folder;
    const std::optional<double> bare = BareWindowMebibytes(folder.Path());
    if (!bare) {
        return false;
    }
    // The bench's own window, a bare one of its kind, is in this process too and is counted with the game.
    (void)context;
    Testing::GameSessionOptions options;
    options.drawEveryFrame = true;
    GameSession session(options);
    if (!OpenGrownPlayer(session)) {
        std::printf("  the grown player's home page did not open\n");
        return false;
    }
    const double home = GameAndServerMebibytes();
    std::vector<double> after;
    for (int trip = 0; trip < TRIPS; ++trip) {
        const std::string problem = Trip(session.driver());
        if (!problem.empty()) {
            std::printf("  trip %d: %s\n", trip + 1, problem.c_str());
            break;
        }
        after.push_back(GameAndServerMebibytes());
    }
    std::printf("  a bare SDL window %.1f MiB; game and server on the home page %.1f MiB (%.1f MiB above it)\n", *bare,
                home, home - *bare);
    if (after.empty()) {
        return false;
    }
    std::printf("  after trips 1, 10, 25, %zu:", after.size());
    for (std::size_t index : {std::size_t{0}, std::size_t{9}, std::size_t{24}, after.size() - 1}) {
        if (index < after.size()) {
            std::printf(" %.1f", after[index]);
        }
    }
    const double most = *std::ranges::max_element(after);
    std::printf(
        " MiB; at most %.1f MiB above the bare window (target at most 130 MiB); trip %zu against trip 1: "
        "%+.1f MiB, against trip 10: %+.1f MiB\n",
        most - *bare, after.size(), after.back() - after.front(), after.size() >= 10 ? after.back() - after[9] : 0.0);
    for (const std::string& fault : session.faults) {
        std::printf("  fault: %s\n", fault.c_str());
    }
    std::printf("  load average %.1f\n", LoadAverage());
    return after.size() == static_cast<std::size_t>(TRIPS);
}

// --- The game program over the same trips -------------------------------------------------------------------------

/// How long the program's screen may take to come to look as it did here before a move.
constexpr double MOVE_LIMIT_SECONDS = 30.0;
/// The largest difference of two pictures' grids (0 to 255) taken for the same screen: the two renderers differ in
/// their edges and blending, and the pages play their animations.
constexpr double SAME_SCREEN_DIFFERENCE = 25.0;
/// After the tap on the title, how long the loading chain is let run before anything is closed, and how often the
/// back key is pressed then until the home page stands alone.
constexpr double HOME_WAIT_SECONDS = 6.0;
constexpr double BACK_EVERY_SECONDS = 2.5;
/// How long the home page is left to stand before its memory is read.
constexpr double SETTLE_BEFORE_MEMORY_SECONDS = 3.0;
/// How long a move may leave the screen as it was before it is made again.
constexpr double RETRY_SECONDS = 3.0;
/// How long after its screen has come the move is made.
constexpr double SETTLE_AFTER_MATCH_SECONDS = 0.3;
/// How long the program may take to present the frame a picture asks for.
constexpr double PICTURE_LIMIT_SECONDS = 10.0;
/// Two pictures are compared by the mean colours of the cells of this grid, which a different renderer's edges and
/// blending hardly move.
constexpr int GRID_COLUMNS = 32;
constexpr int GRID_ROWS = 18;

/// The mean red, green and blue of each cell of a picture's grid; empty when it cannot be read.
std::vector<double> Grid(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return {};
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        return {};
    }
    std::vector<double> sums(static_cast<std::size_t>(GRID_COLUMNS * GRID_ROWS * 3), 0.0);
    std::vector<double> counts(static_cast<std::size_t>(GRID_COLUMNS * GRID_ROWS), 0.0);
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            const int column = x * GRID_COLUMNS / pixels->w;
            const int gridRow = y * GRID_ROWS / pixels->h;
            const auto cell = static_cast<std::size_t>(gridRow) * GRID_COLUMNS + static_cast<std::size_t>(column);
            for (std::size_t channel = 0; channel < 3; ++channel) {
                sums[cell * 3 + channel] += row[static_cast<std::size_t>(x) * 4 + channel];
            }
            counts[cell] += 1;
        }
    }
    SDL_FreeSurface(pixels);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i] /= std::max(counts[i / 3], 1.0);
    }
    return sums;
}

/// The mean difference of two grids' colours, 0 to 255.
double Difference(const std::vector<double>& a, const std::vector<double>& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        total += std::abs(a[i] - b[i]);
    }
    return total / static_cast<double>(a.size());
}

/// Makes the grown account in this process, and records the taps of the game program's start (a tap on the title
/// and what opens by itself on the home page) and of one trip, with pictures of where each stands. The account is
/// then handed to the program: its server's folder and the device's files, laid out as the program keeps them.
bool RecordTrips(const std::filesystem::path& dataFolder, Recording& start, Recording& trip) {
    Testing::GameSessionOptions options;
    // The program's server runs on the machine's clock: the account is made a little before it, on the same day.
    options.startUnixMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() -
        std::int64_t{10} * 60 * 1000;
    GameSession session(options);
    struct Stop {
        ~Stop() { recording = nullptr; }
    } stop;
    if (!OpenGrownPlayer(session)) {
        std::printf("  the grown player's home page did not open\n");
        return false;
    }
    // The program keeps no stage chosen from an earlier start, so its world page opens on the last world opened: the
    // trips go to the first stage shown there. What a first visit explains is read away on a first trip, so that the
    // recorded one is like every later one.
    SessionData::Instance().lastSelectedNormalStageId = 0;
    if (const std::string problem = Trip(session.driver(), 0); !problem.empty()) {
        std::printf("  the first trip here: %s\n", problem.c_str());
        return false;
    }
    if (!session.RestartGame()) {
        std::printf("  the game did not start again\n");
        return false;
    }
    // The restart made a new driver.
    Driver& driver = session.driver();
    driver.StepSeconds(1);
    recording = &start;
    Node* tapArea = driver.Find("tapArea");
    if (tapArea == nullptr) {
        std::printf("  the title showed nothing to tap\n");
        return false;
    }
    (void)Press(driver, *tapArea);
    recording = nullptr;
    if (!driver.StepUntil([] { return PageShown("HomePage"); }, 30) || !GoHome(driver)) {
        std::printf("  the tap on the title did not bring the home page: %s\n", Standing().c_str());
        return false;
    }
    recording = &trip;
    if (const std::string problem = Trip(driver, 0); !problem.empty()) {
        std::printf("  the recorded trip: %s\n", problem.c_str());
        return false;
    }
    recording = nullptr;
    for (const std::string& fault : session.faults) {
        std::printf("  fault while recording: %s\n", fault.c_str());
    }
    session.StopServer();
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    std::filesystem::copy(session.DataFolder() / "server", dataFolder / "server",
                          std::filesystem::copy_options::recursive, error);
    for (const auto& entry : std::filesystem::directory_iterator(session.DataFolder() / "device", error)) {
        std::filesystem::copy(entry.path(), dataFolder / entry.path().filename(),
                              std::filesystem::copy_options::recursive, error);
    }
    if (error) {
        std::printf("  the account was not handed over: %s\n", error.message().c_str());
        return false;
    }
    return true;
}

/// The game program run with the probe, fed the recorded moves through the probe's input file.
class Player {
public:
    Player(const std::filesystem::path& folder, const std::filesystem::path& dataHome)
        : _input(folder / "input"), _shot(folder / "shot.bmp"), _probe(folder / "probe") {
        // The program reads its taps from this file; it starts empty.
        const std::ofstream created(_input);
        std::vector<std::string> command;
        // A profiler may be put in front of the program (words apart by spaces); the figures are then its own.
        if (const char* wrapper = std::getenv("VESK_BENCH_GAME_WRAPPER"); wrapper != nullptr) {
            std::istringstream words(wrapper);
            for (std::string word; words >> word;) {
                command.push_back(word);
            }
        }
        command.emplace_back(VESK_GAME_PROGRAM);
        _program.emplace(command,
                         std::vector<std::pair<std::string, std::string>>{{"LD_PRELOAD", VESK_PROBE_LIBRARY},
                                                                          {"VESK_PROBE_FILE", _probe.string()},
                                                                          {"VESK_PROBE_INPUT", _input.string()},
                                                                          {"XDG_DATA_HOME", dataHome.string()}},
                         folder / "game-log");
    }

    bool Shown() { return _program->Running() && WaitForNumber(_probe, "first", 30).has_value(); }
    bool Stop() { return _program->Stop(); }

    /// The game's and its server's resident memory.
    std::pair<double, double> Resident() const {
        const std::vector<pid_t> tree = ProcessTree(_program->Pid());
        return {ResidentMebibytes({tree.front()}), ResidentMebibytes(std::vector<pid_t>(tree.begin() + 1, tree.end()))};
    }

    /// Plays the moves, each once the program's screen looks as it did here before that move; false, having said
    /// why, when it never comes to look so.
    bool Play(const std::vector<Move>& moves, const std::string& run) {
        _before.clear();
        for (const Move& move : moves) {
            if (move.kind == Move::Kind::Picture) {
                if (!AwaitPicture(move.picture, run)) {
                    return false;
                }
                _before = Grid(move.picture);
                continue;
            }
            _move =
                move.kind == Move::Kind::Tap ? fmt::format("tap {:.1f} {:.1f}", move.point.x, move.point.y) : "back";
            Send(_move);
            _moved = WallSeconds();
        }
        return true;
    }

    /// From the tap on the title to the home page: what opens by itself there depends on the day and the news, and
    /// each is closed by the back key, as a player may; a back key that reaches the home page asks whether to go back
    /// to the title, which the next one closes.
    bool ReachHome(const std::filesystem::path& home) {
        Sleep(HOME_WAIT_SECONDS);
        const std::vector<double> wanted = Grid(home);
        const double start = WallSeconds();
        double lastBack = WallSeconds();
        while (WallSeconds() - start < MOVE_LIMIT_SECONDS) {
            const std::vector<double> seen = Shot();
            if (!seen.empty() && Difference(seen, wanted) <= SAME_SCREEN_DIFFERENCE) {
                matched.push_back(Difference(seen, wanted));
                return true;
            }
            if (WallSeconds() - lastBack > BACK_EVERY_SECONDS) {
                Send("back");
                lastBack = WallSeconds();
            }
            Sleep(0.2);
        }
        std::printf("  the home page did not come after the tap on the title\n");
        return false;
    }

    /// How near each awaited picture came to its own; how many moves were made again.
    std::vector<double> matched;
    int retried = 0;

private:
    void Send(const std::string& line) {
        std::ofstream out(_input, std::ios::app);
        out << line << '\n';
    }

    static void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    /// The program's screen as it stands now, as a grid; empty when it showed none in time.
    std::vector<double> Shot() {
        std::error_code error;
        std::filesystem::remove(_shot, error);
        Send("shot " + _shot.string());
        const double start = WallSeconds();
        while (!std::filesystem::exists(_shot) && WallSeconds() - start < PICTURE_LIMIT_SECONDS) {
            Sleep(0.02);
        }
        return Grid(_shot);
    }

    bool AwaitPicture(const std::filesystem::path& reference, const std::string& run) {
        const std::vector<double> wanted = Grid(reference);
        const double start = WallSeconds();
        double nearest = 1e9;
        while (WallSeconds() - start < MOVE_LIMIT_SECONDS) {
            const std::vector<double> seen = Shot();
            if (seen.empty()) {
                std::printf("  %s: the program presented no frame to look at\n", run.c_str());
                return false;
            }
            const double difference = Difference(seen, wanted);
            // A move the program did not take (made in the last frame of a fade, say) leaves its screen as it was.
            if (!_before.empty() && Difference(seen, _before) <= SAME_SCREEN_DIFFERENCE &&
                WallSeconds() - _moved > RETRY_SECONDS) {
                Send(_move);
                _moved = WallSeconds();
                ++retried;
            }
            nearest = std::min(nearest, difference);

            if (difference <= SAME_SCREEN_DIFFERENCE) {
                matched.push_back(difference);
                // The screen may show a moment before it takes taps (the end of a fade, a blocker's last frame).
                Sleep(SETTLE_AFTER_MATCH_SECONDS);
                return true;
            }
            Sleep(0.1);
        }
        std::printf("  %s: the program's screen did not come to look like %s within %.0f s (nearest %.1f)\n",
                    run.c_str(), reference.filename().c_str(), MOVE_LIMIT_SECONDS, nearest);
        return false;
    }

    std::filesystem::path _input;
    std::filesystem::path _shot;
    std::filesystem::path _probe;
    std::optional<Program> _program;
    /// The last move, when it was made, and the screen it was made on.
    std::string _move;
    double _moved = 0;
    std::vector<double> _before;
};

VESK_BENCH_CASE(GameTripsCase, "trips-game",
                "the game program and its server from outside: memory on the title, on the home page and over 50 "
                "trips from the home page to a battle and back, beside a bare SDL window") {
    (void)context;
    std::printf("  load average %.1f\n", LoadAverage());
    Testing::TempFolder folder;
    const std::optional<double> bare = BareWindowMebibytes(folder.Path());
    if (!bare) {
        return false;
    }
    const std::filesystem::path dataHome = folder.Path() / "data";
    Recording start{.name = "start", .pictures = folder.Path() / "references", .moves = {}};
    Recording trip{.name = "trip", .pictures = start.pictures, .moves = {}};
    std::filesystem::create_directories(start.pictures);
    if (!RecordTrips(dataHome / "vesk", start, trip)) {
        return false;
    }
    std::printf("  recorded here: the start in %zu moves, a trip in %zu moves, each after a picture\n",
                start.moves.size(), trip.moves.size());
    std::fflush(stdout);

    Player player(folder.Path(), dataHome);
    if (!player.Shown()) {
        std::printf("  the game showed no frame\n");
        return false;
    }
    const auto print = [&](const std::string& what, std::pair<double, double> resident) {
        std::printf("  %-22s game %.1f + server %.1f MiB = %.1f MiB; %.1f MiB above the bare window's %.1f MiB\n",
                    (what + ":").c_str(), resident.first, resident.second, resident.first + resident.second,
                    resident.first + resident.second - *bare, *bare);
        std::fflush(stdout);
    };
    std::this_thread::sleep_for(std::chrono::seconds(8));
    print("on the title", player.Resident());
    if (!player.Play(start.moves, "start") || !player.ReachHome(trip.moves.front().picture)) {
        player.Stop();
        return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(SETTLE_BEFORE_MEMORY_SECONDS));
    print("on the home page", player.Resident());
    std::vector<double> after;
    for (int each = 1; each <= TRIPS; ++each) {
        if (!player.Play(trip.moves, "trip " + std::to_string(each))) {
            break;
        }
        // The home page's pictures decoded ahead are read while it stands: the figure is taken once they are.
        std::this_thread::sleep_for(std::chrono::duration<double>(SETTLE_BEFORE_MEMORY_SECONDS));
        const auto resident = player.Resident();
        after.push_back(resident.first + resident.second);
        if (each == 1 || each == 10 || each == 25 || each == TRIPS) {
            print("after trip " + std::to_string(each), resident);
        }
    }
    if (!player.Stop()) {
        std::printf("  the game had ended by itself before the end of the case\n");
    }
    if (!player.matched.empty()) {
        std::printf(
            "  the program's screen matched each of %zu pictures taken here before its move (difference "
            "%.1f to %.1f of 255, at most %.0f taken as the same screen); %d moves made again\n",
            player.matched.size(), *std::ranges::min_element(player.matched), *std::ranges::max_element(player.matched),
            SAME_SCREEN_DIFFERENCE, player.retried);
    }
    if (!after.empty()) {
        std::printf(
            "  over %zu trips: at most %.1f MiB above the bare window (target at most 130 MiB); trip %zu "
            "against trip 1: %+.1f MiB\n",
            after.size(), *std::ranges::max_element(after) - *bare, after.size(), after.back() - after.front());
    }
    std::printf("  load average %.1f\n", LoadAverage());
    return after.size() == static_cast<std::size_t>(TRIPS);
}

/// How many nodes the loaded scenes hold, and how many of them are active: what each frame's layout and drawing
/// walk through.
std::pair<int, int> CountNodes() {
    int all = 0;
    int active = 0;
    const std::function<void(const Node&)> count = [&](const Node& node) {
        ++all;
        active += node.ActiveInHierarchy() ? 1 : 0;
        for (const auto& child : node.Children()) {
            count(*child);
        }
    };
    for (Scene* scene : {&Engine::Instance().PersistentScene(), &Engine::Instance().ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            count(*root);
        }
    }
    return {all, active};
}

/// The share of a core this process (the game) and its server take over `seconds` of frames paced at 60 a second,
/// as the game's loop paces them, and how many of those frames were drawn.
void MeasureStill(Driver& driver, const char* what, double seconds) {
    const std::vector<pid_t> tree = ProcessTree(getpid());
    const std::vector<pid_t> servers(tree.begin() + 1, tree.end());
    const double gameBefore = ProcessCpuSeconds();
    const double serverBefore = CpuSeconds(servers);
    const double start = WallSeconds();
    int drawn = 0;
    int frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (WallSeconds() - start < seconds) {
        next += std::chrono::microseconds(16667);
        driver.Step();
        ++frames;
        drawn += driver.LastFrame() == FrameOutcome::Drawn ? 1 : 0;
        std::this_thread::sleep_until(next);
    }
    const double elapsed = WallSeconds() - start;
    const double game = (ProcessCpuSeconds() - gameBefore) / elapsed * 100.0;
    const double server = (CpuSeconds(servers) - serverBefore) / elapsed * 100.0;
    std::printf(
        "  %-30s game %.2f %% + server %.2f %% of a core = %.2f %% (target under 2 %%); %d of %d frames drawn\n", what,
        game, server, game + server, drawn, frames);
    const auto [nodes, active] = CountNodes();
    const DrawStats& stats = SceneDrawing::LastList().Stats();
    std::printf("  %-30s %d nodes, %d of them active; the last list drawn: %zu items, %zu vertices\n", "", nodes,
                active, stats.items, stats.vertices);
}

VESK_BENCH_CASE(StillCase, "still-game",
                "the game in this process, paced at 60 frames a second: its use of a core and its server's on still "
                "pages and minimised") {
    (void)context;
    std::printf("  load average %.1f\n", LoadAverage());
    Testing::GameSessionOptions options;
    options.drawEveryFrame = true;
    GameSession session(options);
    Driver& driver = session.driver();
    if (!OpenGrownPlayer(session)) {
        std::printf("  the grown player's home page did not open\n");
        return false;
    }
    driver.StepSeconds(2);
    MeasureStill(driver, "the home page:", 10);
    (void)driver.Tap("tab4");
    driver.StepSeconds(2);
    MeasureStill(driver, "the menu page:", 10);
    driver.Minimise();
    driver.StepSeconds(1);
    MeasureStill(driver, "minimised:", 10);
    driver.Restore();
    std::printf("  load average %.1f\n", LoadAverage());
    return true;
}

}  // namespace
}  // namespace Vesk::Bench
