// The gacha in the real game against the real server, by taps: pulls paid and agreed with the server, the ticket and
// bargain buttons and what they spend, refusals that send nothing, the pull effect's timed steps and its skip, the
// rates and history popups, and the tutorial's local pull.

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/GachaApiService.h"
#include "core/Format.h"
#include "core/Time.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/animation/Animation.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "harness/GameSession.h"
#include "harness/LiveComponent.h"
#include "shop/gacha/GachaDetailPopupScript.h"
#include "shop/gacha/GachaEffectPopupScript.h"
#include "shop/gacha/GachaHistoryPopupScript.h"
#include "shop/gacha/GachaPageScript.h"
#include "shop/gacha/GachaResultPopupScript.h"
#include "shop/gacha/GachaTicketSelectPopupScript.h"
#include "tower/detail/TowerDetailPopup.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::Live;
using Testing::Received;

// The shipped series the server shows: a plain one, one with a bargain, the constant one, a free one-time one and
// one of the special look.
constexpr int PLAIN_SERIES = 1;
constexpr int BARGAIN_SERIES = 2;
constexpr int CONSTANT_SERIES = 3;
constexpr int ONE_TIME_SERIES = 4;

/// The name of the clip a player stands in; empty without one.
std::string ClipOf(const AnimationPlayer& player) {
    // The clip index is checked at both ends before it is used, so a player without data, or with
    // a negative or too large index, gives an empty name instead of a read outside the list.
    const AnimationData* data = player.Data();
    const int clip = player.CurrentClip();
    return data != nullptr && clip >= 0 && clip < static_cast<int>(data->clips.size())
               ? data->clips[static_cast<size_t>(clip)].name
               : std::string();
}

/// Hears every effect the screens play, with the driver's time.
class RecordingSound : public ISoundManager {
public:
    // Kept in the order played, each with its time in seconds. A test that watches several pulls
    // must clear it between them, or First would answer with the earlier pull's sound.
    std::vector<std::pair<Se, double>> played;

    // Sound is reported as on and at full volume, so a caller that asks first has no reason to
    // hold an effect back.
    bool SoundEnabled() const override { return true; }
    void SetSoundEnabled(bool) override {}
    float BgmVolume() const override { return 1; }
    void SetBgmVolume(float) override {}
    float SeVolume() const override { return 1; }
    void SetSeVolume(float) override {}
    void PlayBgm(Bgm) override {}
    void StopBgm() override {}
    void ResetBgmPosition(Bgm) override {}
    void PauseBgm() override {}
    void ResumeBgm() override {}
    std::optional<Bgm> GetBgm() const override { return std::nullopt; }
    // Milliseconds become seconds here. The time comes from the same clock the capsule test reads
    // for its start, so the two can be subtracted directly.
    void PlaySe(Se se) override { played.emplace_back(se, static_cast<double>(Clock::NowUnixMilliseconds()) / 1000.0); }
    float GetLength(Se) const override { return 0; }

    /// When the first effect of that kind played; none when it did not.
    std::optional<double> First(Se se) const {
        for (const auto& [each, at] : played) {
            if (each == se) {
                return at;
            }
        }
        return std::nullopt;
    }
    // Times come back in playing order, so a test can compare them one by one with the expected
    // list. The result is empty when the effect never played.
    std::vector<double> All(Se se) const {
        std::vector<double> times;
        for (const auto& [each, at] : played) {
            if (each == se) {
                times.push_back(at);
            }
        }
        return times;
    }
};

// Drives the gacha page by taps. A test normally calls Start for the account, OpenPage for the
// page, ShowSeries for the gacha, then taps a button, calls Confirm when a question is asked and
// WatchPull to see the pull through. Results are then read from the page, from UserData and from
// the stored account, which should agree.
class GachaScreensTest : public DriverGameTest {
protected:
    // All fields start at nothing, so a test names just what matters to it and the rest cannot pay
    // for a pull by accident.
    struct Holdings {
        int freeJewel = 0;
        int paidJewel = 0;
        int tickets = 0;
        /// Constant gacha tickets, a unique item of their own.
        int constantTickets = 0;
        /// Every common tower owned besides the first ones, so that pulls draw duplicates too.
        bool commonTowers = false;
    };

    /// A player past the tutorial holding these, who has read the gacha's story, with the gachas on show fetched.
    void Start(Holdings holdings) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        std::vector<int> towers;
        // Common means rarity 1 here. The ids 1 to 4 and those from 50000 up are left out, so a
        // rarity 1 tower with id 5 is added and one with id 4 is not.
        for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
            if (holdings.commonTowers && tower->rarity == 1 && tower->id > 4 && tower->id < 50000) {
                towers.push_back(tower->id);
            }
        }
        // The edit works on the stored account's text: it is parsed, changed and handed back
        // whole, so fields not named here keep their values.
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            json& core = state["show"]["coreData"];
            core["jewelFree"] = holdings.freeJewel;
            core["jewelPaid"] = holdings.paidJewel;
            core["gachaTicket"] = holdings.tickets;
            // With no constant tickets the item list gets no row at all, rather than a row with
            // amount 0.
            if (holdings.constantTickets > 0) {
                state["show"]["itemList"].push_back(
                    {{"id", static_cast<int>(ItemType::Constant_Gacha_Ticket)}, {"amount", holdings.constantTickets}});
            }
            state["show"]["storyLog"].push_back(20009);
            for (const int id : towers) {
                state["show"]["towerList"].push_back(
                    {{"id", id}, {"level", 1}, {"love", 0}, {"isNew", false}, {"rarity", 1}});
            }
            return state.dump();
        }));
        FetchGachas();
    }

    void FetchGachas() {
        auto call = NetworkService::GachaApiService::GachaShow(*GameManager::Instance()->networkManager());
        // The outcome is taken out of the call before its routine is moved away, so it can still
        // be asked while the routine runs.
        const auto outcome = call.result;
        StaticRoutineRunner::StartStaticRoutine(std::move(call.routine));
        // Steps the game until the request has ended, for at most 10 seconds. Ending is not
        // enough: the next line also requires success.
        ASSERT_TRUE(driver().StepUntil([&] { return !outcome->IsRunning(); }, 10));
        ASSERT_TRUE(outcome->IsSuccess());
    }

    void OpenPage() {
        Node& canvas = Node::Create("GachaCanvas");
        canvas.AddComponent<Canvas>().sortingOrder = -150;
        _page = &Instantiate<GachaPageScript>(GachaPageScript::TEMPLATE, &canvas);
        driver().Step(2);
    }

    /// Taps the gacha arrows, back to the first and then on, until the page shows a gacha of the series.
    void ShowSeries(int seriesId) {
        // Walking back stops as soon as the series shows or the first gacha is reached. From index
        // 2 with the target at index 3, it taps back to 1 and 0, then on to 1, 2 and 3.
        while (_page->showingGachaIndex() > 0 && Shown().gachaSeriesId != seriesId) {
            ASSERT_TRUE(Received(driver().Tap(_page->_gachaSwitchPrevNextButton->prevArrowButton->GetNode())));
            driver().Step();
        }
        // Eight taps at most, so a series that is not listed ends in the assertion below instead
        // of an endless loop.
        for (int i = 0; i < 8 && Shown().gachaSeriesId != seriesId; ++i) {
            ASSERT_TRUE(Received(driver().Tap(_page->_gachaSwitchPrevNextButton->nextArrowButton->GetNode())));
            driver().Step();
        }
        ASSERT_EQ(Shown().gachaSeriesId, seriesId);
    }

    // Gives a reference into the page's own list, so a test that needs the gacha after the list
    // may have changed must copy it. With an empty list, at throws.
    const Api::Gacha& Shown() const { return _page->gachaList.at(static_cast<size_t>(_page->showingGachaIndex())); }

    // Asks about the whole chain of parents, so a node that is itself active under an inactive
    // parent counts as not shown.
    static bool Shows(const Node& node) { return node.ActiveInHierarchy(); }
    // An empty reference counts as not shown, so tests can ask about optional parts without a null
    // check of their own.
    static bool Shows(const Ref<Node>& node) { return node && node->ActiveInHierarchy(); }
    template <class T>
    static bool Shows(const Ref<T>& component) {
        return component && component->GetNode().ActiveInHierarchy();
    }

    /// Taps the confirm popup's OK.
    void Confirm() {
        // The popup gets half a second to open before the tap, and the two steps after it let the
        // answer take effect.
        driver().StepSeconds(0.5);
        ASSERT_TRUE(Received(driver().Tap("ok")));
        driver().Step(2);
    }

    /// Plays the effect through, tapping once each capsule has opened (or skipping at the first), then closes the
    /// result grid; gives the towers the grid showed.
    std::vector<GachaResult> WatchPull(bool skip = false) {
        // EXPECT is used throughout this method because the ASSERT macros return without a value
        // and so cannot stand in a function that returns one. The checks for a live popup below
        // therefore have to guard each use.
        EXPECT_TRUE(driver().StepUntil([] { return Live<GachaEffectPopupScript>() != nullptr; }, 5));
        std::vector<GachaResult> results;
        if (auto* effect = Live<GachaEffectPopupScript>()) {
            // The results are copied while the effect is live, since the popup is gone by the time
            // the caller gets them.
            results = effect->results();
        }
        bool skipped = false;
        // One round handles one tap, so an eleven-pull without a skip needs eleven. The limit of
        // 40 ends the loop if the effect never closes.
        for (int taps = 0; taps < 40 && Live<GachaEffectPopupScript>() != nullptr; ++taps) {
            // The popup is looked up anew in each round because stepping the game can close it,
            // which would leave an older pointer dangling.
            auto* effect = Live<GachaEffectPopupScript>();
            // The skip is tapped once, at the first round that finds its button showing. Until
            // then the rounds tap capsules as usual.
            if (skip && !skipped && Shows(effect->_skipButton)) {
                EXPECT_TRUE(Received(driver().Tap(effect->_skipButton->GetNode())));
                skipped = true;
                continue;
            }
            if (!driver().StepUntil(
                    [] {
                        auto* live = Live<GachaEffectPopupScript>();
                        // The wait also ends when the popup has gone. Otherwise the close after
                        // the last capsule would be reported as a capsule that never waited.
                        return live == nullptr || live->touchEnable();
                    },
                    8)) {
                ADD_FAILURE() << "a capsule never waited for a tap";
                break;
            }
            // Asked again because the wait above may have ended with the popup closed, and then
            // there is no screen to tap.
            if (Live<GachaEffectPopupScript>() != nullptr) {
                EXPECT_TRUE(Received(driver().Tap("screen")));
                driver().Step();
            }
        }
        // The result grid follows the effect, so it is waited for before the close button is
        // tapped.
        EXPECT_TRUE(driver().StepUntil([] { return Live<GachaResultPopupScript>() != nullptr; }, 5));
        driver().StepSeconds(0.5);
        EXPECT_TRUE(Received(driver().Tap("close")));
        driver().StepSeconds(0.6);
        EXPECT_EQ(Live<GachaResultPopupScript>(), nullptr);
        return results;
    }

    // Counts rows and not just presence, so a tower stored twice gives 2 and fails a check for 1.
    static int Owned(const json& show, int towerId) {
        return static_cast<int>(std::count_if(show["towerList"].begin(), show["towerList"].end(),
                                              [&](const json& tower) { return tower["id"] == towerId; }));
    }

    // Null until OpenPage sets it, so ShowSeries and Shown must come after that call. The fixture
    // does not delete the page.
    GachaPageScript* _page = nullptr;
};

TEST_F(GachaScreensTest, ASinglePullIsPaidAndTheServerAgrees) {
    // The price of 250 takes all 100 free jewels and 150 of the 400 bought ones, which leaves 0
    // and 250. Neither kind is left untouched, so the order of spending shows.
    Start({.freeJewel = 100, .paidJewel = 400});
    OpenPage();
    ShowSeries(PLAIN_SERIES);
    EXPECT_EQ(_page->singleGachaButton->_costText->Text(), "250");
    // Eleven draws for the price of ten: 10 times 250.
    EXPECT_EQ(_page->multiGachaButton->_costText->Text(), "2500");
    EXPECT_FALSE(Shows(_page->ticketGachaButton));
    EXPECT_FALSE(Shows(_page->otokuGachaButton)) << "the plain series has no bargain";

    ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    // The question names both the price and the number of draws, so the text is built with 250 and
    // 1 and must match the popup exactly.
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_confirm_run_free_jewel", 250, 1)), nullptr);
    Confirm();
    // While the pull plays, the page beneath takes no second tap.
    EXPECT_FALSE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    const std::vector<GachaResult> results = WatchPull();
    ASSERT_EQ(results.size(), 1U);

    const auto user = UserData::Instance();
    // Free jewels go first, then bought ones.
    EXPECT_EQ(user->freeJewel.value(), 0);
    EXPECT_EQ(user->paidJewel.value(), 250);
    EXPECT_EQ(_page->_freeJewelCountText->Text(), "0");
    EXPECT_EQ(_page->_paidJewelCountText->Text(), "250");
    EXPECT_NE(user->tower.find(results[0].TowerId()), user->tower.end());
    EXPECT_EQ(user->gachaHistory, nullptr) << "a pull clears the history so that it is fetched again";

    // The same amounts are read from the stored account, because the checks above would also pass
    // if only the game's own copy had changed.
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["jewelFree"], 0);
    EXPECT_EQ(server["coreData"]["jewelPaid"], 250);
    EXPECT_EQ(Owned(server, results[0].TowerId()), 1);
}

TEST_F(GachaScreensTest, AnElevenPullCostsTenAndASkipStillShowsEveryNewTower) {
    Start({.freeJewel = 5000, .commonTowers = true});
    OpenPage();
    ShowSeries(PLAIN_SERIES);
    // A copy taken before the pull. Read afterwards, the map would already hold the drawn towers
    // and each draw would look like a duplicate.
    const auto ownedBefore = UserData::Instance()->tower;

    ASSERT_TRUE(Received(driver().Tap(_page->multiGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_confirm_run_free_jewel", 2500, 11)), nullptr);
    Confirm();
    ASSERT_TRUE(driver().StepUntil([] { return Live<GachaEffectPopupScript>() != nullptr; }, 5));
    GachaEffectPopupScript& effect = *Live<GachaEffectPopupScript>();
    // Copied, because the list is still compared after the effect popup has closed.
    const std::vector<GachaResult> results = effect.results();
    ASSERT_EQ(results.size(), 11U);
    // The box animation is caught while it shows, since the clip name tells an eleven-pull apart
    // by "multi".
    ASSERT_TRUE(driver().StepUntil([&] { return Shows(effect._boxOpenAnime); }, 2));
    EXPECT_EQ(ClipOf(*effect._boxOpenAnime), "multi");

    // Skip during the first capsule: it ends at once, and from then on only the towers new to the player stop for
    // a tap; the ones already owned are passed over.
    ASSERT_TRUE(driver().StepUntil([&] { return Shows(effect._skipButton); }, 8));
    // The skip has to land while the first capsule is opening, so the test waits for the capsule
    // as well as for the button.
    ASSERT_TRUE(driver().StepUntil([&] { return Shows(effect._capsuleOpenAnime); }, 2));
    // The capsule's timed steps are still to come; the skip kills them, so none of them runs later over the next
    // capsule.
    const std::vector<Tween> pending = effect.tweenList;
    // One tween for each timed step, all still active. Without this check the test could pass with
    // no step left for the skip to stop.
    ASSERT_EQ(pending.size(), GachaEffectPopupScript::CapsuleStepFrames().size());
    ASSERT_TRUE(std::ranges::all_of(pending, [](const Tween& each) { return each.IsActive(); }));
    ASSERT_TRUE(Received(driver().Tap(effect._skipButton->GetNode())));
    driver().Step(2);
    // The tweens are asked through the copies kept above, which stay readable whatever the popup
    // does with its own list.
    EXPECT_TRUE(std::ranges::none_of(pending, [](const Tween& each) { return each.IsActive(); }));
    // Collects the index of each capsule that waits for a tap after the skip, in order.
    std::vector<int> stoppedAt;
    // Ten capsules at most can stop after the first, so 20 rounds are enough and still end a pull
    // that hangs.
    for (int guard = 0; guard < 20 && Live<GachaEffectPopupScript>() != nullptr; ++guard) {
        ASSERT_TRUE(driver().StepUntil(
            [] {
                auto* live = Live<GachaEffectPopupScript>();
                return live == nullptr || live->touchEnable();
            },
            8));
        if (auto* live = Live<GachaEffectPopupScript>()) {
            stoppedAt.push_back(live->showingIndex());
            ASSERT_TRUE(Received(driver().Tap("screen")));
            driver().Step();
        }
    }
    // Starts at index 1 because capsule 0 was the one being skipped. If draws 3 and 7 are the new
    // ones after it, the expected stops are 3 and 7.
    std::vector<int> newAfterFirst;
    for (size_t i = 1; i < results.size(); ++i) {
        if (!results[i].Duplicated()) {
            newAfterFirst.push_back(static_cast<int>(i));
        }
    }
    // The draw is random, so these two checks make sure it can prove something: with no new tower
    // nothing would stop, and with ten new ones nothing would be passed over.
    ASSERT_FALSE(newAfterFirst.empty());
    ASSERT_LT(newAfterFirst.size(), 10U) << "the draw should hold duplicates after the first";
    EXPECT_EQ(stoppedAt, newAfterFirst);
    ASSERT_TRUE(driver().StepUntil([] { return Live<GachaResultPopupScript>() != nullptr; }, 5));
    driver().StepSeconds(0.5);

    // The grid shows all eleven; duplicates carry their medals.
    GachaResultPopupScript& grid = *Live<GachaResultPopupScript>();
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_TRUE(Shows(grid._iconBgs[i])) << i;
        // The new mark must be the exact opposite of the duplicate flag, so both a missing mark
        // and an extra one fail.
        EXPECT_EQ(Shows(grid._newImages[i]), !results[i].Duplicated()) << i;
    }
    ASSERT_TRUE(Received(driver().Tap("close")));
    driver().StepSeconds(0.6);

    // 5000 free jewels less the price of 2500, with no bought ones to add to the total.
    EXPECT_EQ(UserData::Instance()->jewel.value(), 2500);
    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["jewelFree"], 2500);
    // A draw is a duplicate exactly when the player had the tower before it, from earlier or from this pull.
    for (size_t i = 0; i < results.size(); ++i) {
        // Take a tower not owned before that comes up at draws 2 and 5: draw 2 is new, and draw 5
        // is a duplicate because of draw 2. The stored list still holds it once.
        const int id = results[i].TowerId();
        const bool earlier = std::any_of(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const GachaResult& each) { return each.TowerId() == id; });
        EXPECT_EQ(results[i].Duplicated(), ownedBefore.contains(id) || earlier) << id;
        EXPECT_EQ(Owned(server, id), 1) << id;
    }
}

TEST_F(GachaScreensTest, TheTicketButtonTakesTheSingleButtonsPlaceWhileTicketsLast) {
    // No jewels at all, so the ticket is the one thing that can pay for this pull.
    Start({.tickets = 1});
    OpenPage();
    ShowSeries(PLAIN_SERIES);
    EXPECT_TRUE(Shows(_page->ticketGachaButton));
    EXPECT_FALSE(Shows(_page->singleGachaButton));
    EXPECT_EQ(_page->_gachaTicketCountText->Text(), "1");
    // The one-time gacha is pulled with its own button whatever the player holds.
    ShowSeries(ONE_TIME_SERIES);
    EXPECT_TRUE(Shows(_page->singleGachaButton));
    EXPECT_FALSE(Shows(_page->ticketGachaButton));
    // Back to the plain series, as the ticket button does not show on the one-time gacha.
    ShowSeries(PLAIN_SERIES);

    ASSERT_TRUE(Received(driver().Tap(_page->ticketGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_confirm_run_ticket", 1, 1)), nullptr);
    Confirm();
    WatchPull();
    EXPECT_EQ(UserData::Instance()->gachaTicket.value(), 0);
    // Both the page's text and the stored account must follow the user data down to 0, so a page
    // that is not redrawn after the pull fails here.
    EXPECT_EQ(_page->_gachaTicketCountText->Text(), "0");
    EXPECT_TRUE(Shows(_page->singleGachaButton)) << "the last ticket spent, the single button comes back";
    EXPECT_FALSE(Shows(_page->ticketGachaButton));
    EXPECT_EQ(session().StoredPlayerShow()["coreData"]["gachaTicket"], 0);
}

TEST_F(GachaScreensTest, TheConstantGachaAsksWhichTicketAndAnEndedGachaRefusesFirst) {
    // The ticket pays for the first half of the test. The 250 jewels are for the second: they
    // cover a single pull exactly, so the refusal there can come only from the time and not from
    // the price.
    Start({.freeJewel = 250, .constantTickets = 1});
    OpenPage();
    EXPECT_EQ(_page->gachaList.front().gachaSeriesId, ONE_TIME_SERIES) << "one-time gachas first";
    EXPECT_EQ(_page->gachaList.back().gachaSeriesId, CONSTANT_SERIES) << "the constant gacha last";
    EXPECT_EQ(_page->_constantGachaTicketCountText->Text(), "1");
    // Constant tickets serve the constant gacha alone.
    ShowSeries(PLAIN_SERIES);
    EXPECT_FALSE(Shows(_page->ticketGachaButton));
    ShowSeries(CONSTANT_SERIES);
    ASSERT_TRUE(Shows(_page->ticketGachaButton));
    EXPECT_FALSE(Shows(_page->singleGachaButton));

    // The choice offers only the kind the player holds; the constant ticket pulls once.
    ASSERT_TRUE(Received(driver().Tap(_page->ticketGachaButton->GetNode())));
    driver().StepSeconds(0.6);
    auto* choice = Live<GachaTicketSelectPopupScript>();
    ASSERT_NE(choice, nullptr);
    // The button is on the popup but takes no tap, so the choice stays open for the next line.
    EXPECT_FALSE(Received(driver().Tap(choice->_normalGachaButton->GetNode()))) << "no normal ticket held";
    ASSERT_TRUE(Received(driver().Tap(choice->_constantGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_confirm_run_ticket", 1, 1)), nullptr);
    Confirm();
    ASSERT_EQ(WatchPull().size(), 1U);
    EXPECT_EQ(UserDataLogic::GetConstantTicketCount(*UserData::Instance()), 0);
    EXPECT_EQ(_page->_constantGachaTicketCountText->Text(), "0");
    EXPECT_TRUE(Shows(_page->singleGachaButton)) << "no ticket left, the single button comes back";
    // Amounts are added up, so the check holds whether the spent ticket's row is gone or is kept
    // with amount 0.
    int stored = 0;
    // The list is copied into a variable first. Looping straight over a part of the returned
    // temporary would read it after its end.
    const json items = session().StoredPlayerShow()["itemList"];
    for (const json& item : items) {
        stored += item["id"] == static_cast<int>(ItemType::Constant_Gacha_Ticket) ? item["amount"].get<int>() : 0;
    }
    EXPECT_EQ(stored, 0);

    // A gacha the page still lists but whose time has run out says so before it looks at the price.
    ShowSeries(PLAIN_SERIES);
    // Taken after the ticket pull, so the tower that pull gave is already in the list and does not
    // count as a change.
    const json before = session().StoredPlayerShow();
    // The jump is a difference: the gacha's end plus 60,000 ms, less the present time. The clock
    // lands one minute after the end.
    driver().JumpClock(Shown().endTime + 60'000 - driver().UnixMilliseconds());
    ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_end_message")), nullptr);
    // No price question may appear beside the end message, since a confirmed pull would go on to
    // spend.
    EXPECT_EQ(Live<ConfirmPopupScript>(), nullptr);
    ASSERT_TRUE(Received(driver().Tap("ok")));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Live<GachaEffectPopupScript>(), nullptr);
    EXPECT_EQ(UserData::Instance()->freeJewel.value(), 250);
    const json after = session().StoredPlayerShow();
    EXPECT_EQ(after["coreData"]["jewelFree"], 250);
    EXPECT_EQ(after["towerList"], before["towerList"]);
}

TEST_F(GachaScreensTest, TheBargainCountsBoughtJewelsOnlyAndLocksForTheDay) {
    // Plenty of jewels in all, but fewer bought ones than the bargain's 150.
    Start({.freeJewel = 3000, .paidJewel = 149});
    OpenPage();
    ShowSeries(BARGAIN_SERIES);
    ASSERT_TRUE(Shows(_page->otokuGachaButton));
    EXPECT_EQ(_page->otokuGachaButton->_jewelText->Text(), "150");
    EXPECT_FALSE(Shows(_page->otokuGachaButton->_lockText));
    EXPECT_TRUE(Shows(_page->otokuGachaResetLabel));

    ASSERT_TRUE(Received(driver().Tap(_page->otokuGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    ASSERT_NE(driver().FindText(LocalizeUtil::GetText("common_confirm_goto_jewel_shop")), nullptr)
        << "the jewel-short question, although free jewels would cover it";
    ASSERT_TRUE(Received(driver().Tap("cancel")));
    driver().StepSeconds(0.5);
    // The stored amount is still 149, so the refusal was made before any payment.
    EXPECT_EQ(session().StoredPlayerShow()["coreData"]["jewelPaid"], 149) << "nothing was sent";

    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        json state = json::parse(text);
        // 200 bought jewels now cover the price of 150 and leave 50. The 3000 free ones must come
        // out untouched.
        state["show"]["coreData"]["jewelPaid"] = 200;
        return state.dump();
    }));
    ASSERT_TRUE(Received(driver().Tap(_page->otokuGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_confirm_run_paid_jewel", 150, 1)), nullptr);
    Confirm();
    WatchPull();
    const auto user = UserData::Instance();
    EXPECT_EQ(user->paidJewel.value(), 50);
    EXPECT_EQ(user->freeJewel.value(), 3000) << "the bargain never takes free jewels";
    // Three signs of the lock are checked, since text alone would not stop a second pull: the lock
    // text shows, the button is not interactable and a tap is not taken.
    EXPECT_TRUE(Shows(_page->otokuGachaButton->_lockText));
    EXPECT_FALSE(_page->otokuGachaButton->_button->interactable);
    EXPECT_FALSE(Received(driver().Tap(_page->otokuGachaButton->GetNode()))) << "used for today";
    // The lock stays drawn above whatever the button holds.
    EXPECT_EQ(_page->otokuGachaButton->_lockText->SiblingIndex(),
              static_cast<int>(_page->otokuGachaButton->GetNode().ChildCount()) - 1);

    const json server = session().StoredPlayerShow();
    EXPECT_EQ(server["coreData"]["jewelPaid"], 50);
    EXPECT_EQ(server["coreData"]["jewelFree"], 3000);
}

TEST_F(GachaScreensTest, TooFewJewelsAsksAboutTheJewelShopAndSendsNothing) {
    // One jewel short of the price of 250, the closest amount that must still be refused.
    Start({.freeJewel = 249});
    const json before = session().StoredPlayerShow();
    OpenPage();
    ShowSeries(PLAIN_SERIES);
    ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    driver().StepSeconds(0.5);
    ASSERT_NE(driver().FindText(LocalizeUtil::GetText("common_confirm_goto_jewel_shop")), nullptr);
    ASSERT_TRUE(Received(driver().Tap("cancel")));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Live<GachaEffectPopupScript>(), nullptr);
    EXPECT_EQ(UserData::Instance()->jewel.value(), 249);
    const json server = session().StoredPlayerShow();
    // The whole blocks are compared, so a change to a field the test does not name would fail too.
    EXPECT_EQ(server["coreData"], before["coreData"]);
    EXPECT_EQ(server["towerList"], before["towerList"]);
}

TEST_F(GachaScreensTest, TheFreeOneTimeGachaIsPulledAtOnceAndLeavesThePage) {
    Start({});
    OpenPage();
    ASSERT_EQ(Shown().gachaSeriesId, ONE_TIME_SERIES) << "one-time gachas come first";
    EXPECT_FALSE(Shows(_page->multiGachaButton));
    // The period text's parent is checked, so the surrounding panel must be hidden along with the
    // text.
    EXPECT_FALSE(Shows(*_page->_gachaPeriod->GetNode().Parent()));
    // Read before the pull, because the page drops the gacha from its list afterwards.
    const size_t listed = _page->gachaList.size();
    ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    // Confirm is not called here: with no question there is no OK to tap, and WatchPull itself
    // waits for the effect.
    driver().Step(2);
    EXPECT_EQ(Live<ConfirmPopupScript>(), nullptr) << "a free one-time pull asks nothing";
    WatchPull();
    EXPECT_EQ(_page->gachaList.size(), listed - 1);
    EXPECT_NE(Shown().gachaSeriesId, ONE_TIME_SERIES);
    // The user's own list must lose the gacha too. If it went from the page's list alone, a page
    // built again from the user data could bring it back.
    EXPECT_TRUE(std::none_of(UserData::Instance()->gachaList.begin(), UserData::Instance()->gachaList.end(),
                             [](const Api::Gacha& gacha) { return gacha.gachaSeriesId == ONE_TIME_SERIES; }));
}

TEST_F(GachaScreensTest, TheRatesAndHistoryPopupsShowTheGachaAndThePastPulls) {
    // Enough for exactly the two single pulls at 250 made further down.
    Start({.freeJewel = 500});
    OpenPage();
    ShowSeries(PLAIN_SERIES);
    // A copy, since it is still needed for the rates after other popups have opened.
    const Api::Gacha gacha = Shown();

    ASSERT_TRUE(Received(driver().Tap("ratesButton")));
    driver().StepSeconds(0.6);
    auto* rates = Live<GachaDetailPopupScript>();
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates->rarity3Percentage->Text(), LocalizeUtil::GetText("common_percent", gacha.rarity3Ratio));
    const auto& blocks = rates->blocks();
    ASSERT_EQ(blocks.size(), 3U);
    // The blocks run from rarity 3 down to rarity 1, one each. That is why block 0 shows its third
    // star and block 2 not even its second.
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(Shows(blocks[i]->_underDotLine), i == 2) << "the dotted line under the last block only";
    }
    EXPECT_TRUE(Shows(blocks[0]->star3));
    EXPECT_FALSE(Shows(blocks[2]->star2));
    // A tower's icon opens its detail at full strength.
    Node* icon = blocks[0]->_towerIconsParent->GetNode().ChildCount() > 0
                     ? &blocks[0]->_towerIconsParent->GetNode().Child(0)
                     : nullptr;
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(Received(driver().Tap(*icon)));
    driver().StepSeconds(0.6);
    auto* detail = Live<TowerDetailPopupScript>();
    ASSERT_NE(detail, nullptr);
    // Works out which tower the first icon should stand for: the first rarity 3 item whose tower
    // is in the table. Items with an unknown tower id are passed over.
    int firstRare = 0;
    for (const Api::GachaItem& item : gacha.items) {
        if (item.rarity == 3 && TowerDataHolder::Instance().Find(item.towerId, nullptr) != nullptr) {
            firstRare = item.towerId;
            break;
        }
    }
    EXPECT_EQ(detail->TowerId(), firstRare);
    ASSERT_TRUE(Received(driver().Tap(*detail->_closeButton)));
    driver().StepSeconds(0.6);
    ASSERT_TRUE(Received(driver().Tap("PanelClose")));
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<GachaDetailPopupScript>(), nullptr);

    // Pull twice, then read the history the page fetches.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
        Confirm();
        WatchPull();
    }
    // The pulls have cleared the history, so what the popup shows next must come from a new fetch.
    ASSERT_EQ(UserData::Instance()->gachaHistory, nullptr);
    ASSERT_TRUE(Received(driver().Tap("historyButton")));
    driver().StepSeconds(0.6);
    auto* history = Live<GachaHistoryPopupScript>();
    ASSERT_NE(history, nullptr);
    ASSERT_NE(UserData::Instance()->gachaHistory, nullptr);
    EXPECT_EQ(UserData::Instance()->gachaHistory->histories.size(), 2U);
    const std::string name = LocalizeUtil::GetText("gacha_" + std::to_string(PLAIN_SERIES));
    int lines = 0;
    for (Label* label : history->itemParent->GetComponentsInChildren<Label>(false)) {
        // Only labels with exactly the gacha's name are counted, so dates and tower names on the
        // same lines do not add to the two.
        lines += label->Text() == name ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
}

// A history line of an eleven-pull names every tower drawn, each duplicate followed by the happy medals it gave, one
// a line, and is made taller than the line of a single pull.
TEST_F(GachaScreensTest, TheHistoryLineOfAnElevenPullNamesEveryTowerAndItsMedals) {
    // 250 for the single pull and 2500 for the eleven, with nothing left over. The common towers
    // make duplicates likely.
    Start({.freeJewel = 2750, .commonTowers = true});
    OpenPage();
    ShowSeries(PLAIN_SERIES);
    ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    Confirm();
    WatchPull();
    ASSERT_TRUE(Received(driver().Tap(_page->multiGachaButton->GetNode())));
    Confirm();
    // The skip shortens the watching, while the results still hold all eleven draws because they
    // are read at the start.
    const std::vector<GachaResult> results = WatchPull(true);
    ASSERT_EQ(results.size(), 11U);
    // Without a duplicate the medal text would never be part of the expected line, and that half
    // of the check would be empty.
    ASSERT_TRUE(std::ranges::any_of(results, [](const GachaResult& each) { return each.Duplicated(); }));

    ASSERT_TRUE(Received(driver().Tap("historyButton")));
    driver().StepSeconds(0.6);
    auto* history = Live<GachaHistoryPopupScript>();
    ASSERT_NE(history, nullptr);
    const std::vector<GachaHistoryItem*> lines = history->itemParent->GetComponentsInChildren<GachaHistoryItem>(false);
    ASSERT_EQ(lines.size(), 2U);
    // Builds the text in draw order. For a new tower followed by a duplicate it reads name, break,
    // name, medal text, break, so the last entry ends in a break as well.
    std::string expected;
    for (const GachaResult& result : results) {
        expected += TowerDataHolder::Instance().Find(result.TowerId(), nullptr)->name();
        if (result.Duplicated()) {
            expected += LocalizeUtil::GetText("gacha_history_duplicate", result.GetHappyMedalCount());
        }
        expected += "<br>";
    }
    // Found by its text and not by its place, so the check does not depend on whether the newest
    // pull comes first.
    const auto eleven =
        std::ranges::find_if(lines, [&](GachaHistoryItem* line) { return line->_gachaResultText->Text() == expected; });
    ASSERT_NE(eleven, lines.end()) << "no line lists the eleven towers with their medals";
    // With exactly two lines, the one that is not the eleven-pull must be the single one.
    const GachaHistoryItem* single = *eleven == lines[0] ? lines[1] : lines[0];
    EXPECT_EQ((*eleven)->GetNode().Rect().sizeDelta.y, GachaHistoryItem::MULTI_PULL_HEIGHT);
    EXPECT_LT(single->GetNode().Rect().sizeDelta.y, GachaHistoryItem::MULTI_PULL_HEIGHT)
        << "a single pull keeps its height";
    EXPECT_EQ((*eleven)->_gachaNameText->Text(), LocalizeUtil::GetText("gacha_" + std::to_string(PLAIN_SERIES)));
    // The history follows the server's order with its own pull times, shown in local time.
    const auto& kept = UserData::Instance()->gachaHistory->histories;
    ASSERT_EQ(kept.size(), 2U);
    for (size_t i = 0; i < kept.size(); ++i) {
        // Line i is compared with history i, so a list sorted differently on screen would fail.
        // Pull times are kept in milliseconds and turned to local time before they are formatted.
        EXPECT_EQ(lines[i]->_pullDateText->Text(),
                  Format::Date(Timestamp::FromUnixMilliseconds(kept[i].pullTime).ToLocal(), "yyyy/MM/dd HH:mm"));
    }
}

TEST_F(GachaScreensTest, DetailButtonsDoNothingOnceThereIsNothingToShow) {
    Start({});
    // A constant gacha without pickups or rare towers, alone on the page.
    auto user = UserData::Instance();
    std::vector<Api::Gacha> kept;
    // Each gacha is taken by value, so erasing its items leaves the user's list untouched until
    // the whole list is replaced below.
    for (Api::Gacha gacha : user->gachaList) {
        if (gacha.gachaSeriesId == 3) {
            // Everything above rarity 2 goes, so there is no rare tower left for the detail button
            // to open.
            std::erase_if(gacha.items, [](const Api::GachaItem& item) { return item.rarity > 2; });
            kept.push_back(gacha);
        }
    }
    ASSERT_EQ(kept.size(), 1U);
    // Must happen before OpenPage, so that the page comes up with the shortened list.
    user->gachaList = kept;
    OpenPage();
    EXPECT_EQ(_page->pageNum(), 0);
    // The button still takes the tap, so the lack of a popup comes from the handler and not from a
    // tap that missed.
    ASSERT_TRUE(Received(driver().Tap(_page->_pickupTowerDetailButton->GetNode())));
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<TowerDetailPopupScript>(), nullptr);

    // With no gacha at all the page shows its empty panel; its handlers, reached by nothing on screen, stay still.
    _page->gachaList.clear();
    // The page is redrawn by hand after its list is emptied. From here on Shown must not be
    // called, as there is no entry for it to return.
    _page->Show(0);
    EXPECT_TRUE(Shows(*_page->_noGachaHelding));
    EXPECT_FALSE(Shows(*_page->_heldingGachaUiParent));
    _page->OnPickUpDetailButtonClick();
    _page->OnGachaDetail();
    driver().StepSeconds(0.6);
    EXPECT_EQ(Live<TowerDetailPopupScript>(), nullptr);
    EXPECT_EQ(Live<GachaDetailPopupScript>(), nullptr);
    // Unlike the two detail handlers, the pull handler does answer on an empty page, with a
    // message that no gacha is held.
    _page->OnGatcha1();
    driver().StepSeconds(0.5);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("gacha_not_held_message")), nullptr);
}

TEST_F(GachaScreensTest, TheResultGridAndTheRatesShowOnlyWhatThereIs) {
    Start({});
    session().OpenBareScene();
    Node& canvas = Node::Create("PopupCanvas");
    canvas.AddComponent<Canvas>();
    // A single rarity 1 tower is enough: the grids below repeat it, and each result is told
    // outright whether it is a duplicate.
    int common = 0;
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        if (tower->rarity == 1) {
            common = tower->id;
            break;
        }
    }
    ASSERT_NE(common, 0);

    // A few towers fill the first slots only, and the note moves up; a full grid leaves it where it was.
    const auto noteY = [&](size_t count) {
        auto& grid = Instantiate<GachaResultPopupScript>(GachaPageScript::RESULT_POPUP_TEMPLATE, &canvas);
        const float before = grid.noteText->Rect().anchoredPosition.y;
        std::vector<GachaResult> results;
        results.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // Odd places are duplicates, so three towers come out as new, duplicate, new.
            results.emplace_back(common, i % 2 == 1);
        }
        grid.Init(results);
        for (size_t i = 0; i < grid._iconBgs.size(); ++i) {
            EXPECT_EQ(grid._iconBgs[i]->GetNode().ActiveSelf(), i < count) << count << " towers, slot " << i;
        }
        // The second tower is a duplicate: greyed, with the medals it became; the first is new.
        EXPECT_TRUE(grid._newImages[0]->ActiveSelf());
        EXPECT_FALSE(grid._newImages[1]->ActiveSelf());
        EXPECT_EQ(grid._iconFrames[1]->colour, (Colour{128, 128, 128, 255}));
        EXPECT_EQ(grid._iconFrames[0]->GetNode().Parent(), &grid._icons[0]->GetNode())
            << "a new tower's frame is on it";
        const float lift = grid.noteText->Rect().anchoredPosition.y - before;
        // The grid is destroyed before the next call, and the lift is worked out before that
        // because it reads the note.
        Destroy(grid.GetNode());
        return lift;
    };
    // Three and four towers lift the note by the same fixed amount, so the lift does not grow with
    // the number of empty slots.
    EXPECT_EQ(noteY(3), GachaResultPopupScript::NOTE_LIFT);
    EXPECT_EQ(noteY(4), GachaResultPopupScript::NOTE_LIFT);
    EXPECT_EQ(noteY(11), 0.0F);

    // The rates of the tutorial's gacha: one rarity, so one row and one block, which carries the dotted line.
    Api::Gacha tutorial;
    // Only rarity 2 has a ratio, and the one item is tower 50001 at rarity 2. The rows and blocks
    // of the other two rarities must therefore stay away.
    tutorial.rarity2Ratio = 100;
    tutorial.items.push_back({2, 50001});
    struct Case {
        std::string what;
        Api::Gacha gacha;
        size_t blocks;
        const char* note;
    };
    // The same gacha apart from its series, so the different note can come from nothing else.
    Api::Gacha oneTime = tutorial;
    oneTime.gachaSeriesId = ONE_TIME_SERIES;
    for (const Case& each : {Case{"tutorial", tutorial, 1, "gacha_detail_notes"},
                             Case{"one-time", oneTime, 1, "gacha_detail_notes_one_time"}}) {
        SCOPED_TRACE(each.what);
        auto& rates = Instantiate<GachaDetailPopupScript>(GachaPageScript::DETAIL_TEMPLATE, &canvas);
        rates.Init(each.gacha);
        EXPECT_FALSE(rates.rarity3Content->ActiveSelf());
        EXPECT_TRUE(rates.rarity2Content->ActiveSelf());
        EXPECT_FALSE(rates.rarity1Content->ActiveSelf());
        ASSERT_EQ(rates.blocks().size(), each.blocks);
        EXPECT_TRUE(rates.blocks()[0]->_underDotLine->GetNode().ActiveSelf());
        EXPECT_TRUE(rates.blocks()[0]->star2->GetNode().ActiveSelf());
        EXPECT_FALSE(rates.blocks()[0]->star3->GetNode().ActiveSelf());
        const Label* note = rates.noteText->GetComponentInChildren<Label>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Text(), LocalizeUtil::GetText(each.note));
        // The note's place is checked after Init has added the block. Being last among the
        // children puts it below.
        EXPECT_EQ(rates.noteText->SiblingIndex(), static_cast<int>(rates.infoItemParent->ChildCount()) - 1)
            << "the note comes below the blocks";
        Destroy(rates.GetNode());
    }
    driver().Step();
}

TEST_F(GachaScreensTest, TheCapsuleKeepsItsTenTimedSteps) {
    Start({});
    // Declared before the guard below, so it is destroyed after it. The installed pointer to this
    // recorder is thus dropped while the recorder still exists.
    RecordingSound sound;
    const GameManager& root = *GameManager::Instance();
    // The game's own popup, blocker and balloon managers are passed through, so just the sound
    // differs from normal play.
    UiManagers::Install({root.popupManager(), root.blockerManager(), &sound, root.balloonTipManager()});
    // Taken down however the test ends, so no later test hears through this one's recorder.
    struct Uninstall {
        ~Uninstall() { UiManagers::Uninstall(); }
    } const uninstall;
    // Find a tower of each rarity in the shipped table.
    std::map<int, int> towerOfRarity;
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        // try_emplace keeps the first tower found for a rarity and ignores later ones, so the
        // choice follows the table's order.
        towerOfRarity.try_emplace(tower->rarity, tower->id);
    }
    // The lowest and the highest rarity: between them they show each optional animation both
    // absent and present.
    for (const int rarity : {1, 3}) {
        SCOPED_TRACE(rarity);
        ASSERT_TRUE(towerOfRarity.contains(rarity));
        sound.played.clear();
        auto& effect = Instantiate<GachaEffectPopupScript>(GachaPageScript::EFFECT_TEMPLATE);
        effect.Init({GachaResult(towerOfRarity[rarity], false)});
        StaticRoutineRunner::StartStaticRoutine(root.popupManager()->ShowPopup(effect.GetComponent<PopupScript>()));
        // The capsule's first frame is the zero point for the times below. The box before it takes
        // time of its own, which must not be counted.
        ASSERT_TRUE(driver().StepUntil([&] { return Shows(effect._capsuleOpenAnime); }, 8));
        EXPECT_EQ(effect._boxOpenAnime->GetNode().ActiveSelf(), false);
        const double start = static_cast<double>(Clock::NowUnixMilliseconds()) / 1000.0;
        // Waits until a time measured from the capsule's start, not from the last wait, so small
        // overshoots do not add up: at(0.80) after at(0.70) waits about 0.1 s.
        const auto at = [&](double seconds) {
            driver().StepUntil(
                [&] { return static_cast<double>(Clock::NowUnixMilliseconds()) / 1000.0 >= start + seconds; },
                seconds + 1);
        };
        // The checks come in pairs just before and just after a step, so one that runs early fails
        // as surely as one that runs late. The ribbon must appear between 0.70 and 0.80 s.
        at(0.70);
        EXPECT_FALSE(Shows(effect._capsuleOpenRibbonAnime));
        EXPECT_EQ(effect.getTowerAnime(), nullptr);
        EXPECT_NE(effect.towerTemplateLoad().Address().find(std::to_string(towerOfRarity[rarity])), std::string::npos)
            << "the figure's template is read from the capsule's start";
        at(0.80);
        EXPECT_TRUE(Shows(effect._capsuleOpenRibbonAnime));
        EXPECT_EQ(effect.getTowerAnime(), nullptr) << "the figure comes at 0.867 s";
        at(0.95);
        ASSERT_NE(effect.getTowerAnime(), nullptr);
        EXPECT_TRUE(effect.towerTemplateLoad().Address().empty()) << "the read is let go once the figure stands";
        EXPECT_FALSE(Shows(effect._capsuleOpenStarAppearAnime));
        at(1.10);
        EXPECT_TRUE(Shows(effect._capsuleOpenStarAppearAnime));
        // The next two effects have different limits, 3 and 2. A rarity 1 capsule shows neither
        // and a rarity 3 capsule shows both.
        EXPECT_EQ(Shows(effect._capsuleOpenKiraKiraAnime), rarity >= 3);
        at(1.25);
        EXPECT_EQ(Shows(effect._capsuleOpenLightAnime), rarity >= 2);
        at(3.50);
        EXPECT_FALSE(Shows(effect._capsuleOpenStarSpinAnime));
        at(3.62);
        // The spinning stars replace the appearing ones between 3.50 and 3.62 s, so the two must
        // never be left on together.
        EXPECT_TRUE(Shows(effect._capsuleOpenStarSpinAnime));
        EXPECT_FALSE(Shows(effect._capsuleOpenStarAppearAnime));
        EXPECT_EQ(ClipOf(*effect._capsuleOpenStarSpinAnime), rarity == 1 ? "N" : "SR");

        // The sounds, from the capsule's start: the pull's chime at 1.0 s, then one star for each rarity step.
        const auto chime = sound.First(rarity >= 3 ? ISoundManager::Se::Gacha_Rare : ISoundManager::Se::Gacha_Normal);
        ASSERT_TRUE(chime.has_value());
        // The tolerance of 0.04 s allows for a sound being played on a frame close to the exact
        // moment.
        EXPECT_NEAR(*chime - start, 1.0, 0.04);
        // One star for rarity 1 and three for rarity 3, these 0.4 s apart. The first of the three
        // comes earlier than the single star does.
        const std::vector<double> expected =
            rarity == 1 ? std::vector<double>{1.933} : std::vector{1.667, 2.067, 2.467};
        const std::vector<double> stars = sound.All(ISoundManager::Se::Star);
        ASSERT_EQ(stars.size(), expected.size());
        for (size_t i = 0; i < stars.size(); ++i) {
            EXPECT_NEAR(stars[i] - start, expected[i], 0.04) << i;
        }
        // A tap while the capsule still plays counts for nothing; the tap after it moves on.
        ASSERT_TRUE(driver().StepUntil([&] { return effect.touchEnable(); }, 8));
        ASSERT_TRUE(Received(driver().Tap("screen")));
        driver().StepSeconds(0.6);
        // With a single result, one tap ends the effect. It has to be gone before the next rarity
        // starts, or Tap("screen") could reach the old popup.
        EXPECT_EQ(Live<GachaEffectPopupScript>(), nullptr);
    }
}

TEST_F(GachaScreensTest, TheTutorialPullGivesTower50001AndSendsNothing) {
    // Start is not used here because it finishes the tutorial, while this test needs an account
    // that stands in the middle of it.
    ASSERT_TRUE(session().SignUp());
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        json state = json::parse(text);
        state["show"]["coreData"]["tutorialProgress"] = static_cast<int>(TutorialPhase::_75_PLAYER_GACHA_RUN_1);
        return state.dump();
    }));
    // Taken after the progress has been edited, so the comparison at the end covers the pull
    // alone.
    const json before = session().StoredPlayerShow();
    OpenPage();
    ASSERT_EQ(_page->gachaList.size(), 1U);
    EXPECT_EQ(_page->GetPickupTowerIds(Shown()), std::vector<int>{50001});
    // The price reads as free, and the account was given no jewels or tickets, so the pull must
    // not depend on payment.
    EXPECT_EQ(_page->singleGachaButton->_costText->Text(), LocalizeUtil::GetText("common_free"));
    EXPECT_FALSE(Shows(_page->multiGachaButton));
    EXPECT_FALSE(Shows(_page->otokuGachaButton));

    ASSERT_TRUE(Received(driver().Tap(_page->singleGachaButton->GetNode())));
    driver().Step(2);
    EXPECT_EQ(Live<ConfirmPopupScript>(), nullptr);
    ASSERT_TRUE(driver().StepUntil([] { return Live<GachaEffectPopupScript>() != nullptr; }, 5));
    GachaEffectPopupScript& effect = *Live<GachaEffectPopupScript>();
    // The skip button is looked for only once the capsule waits for a tap. Checked earlier, it
    // might simply not have come up yet.
    ASSERT_TRUE(driver().StepUntil([&] { return effect.touchEnable(); }, 8));
    EXPECT_FALSE(Shows(effect._skipButton)) << "the tutorial's pull cannot be skipped";
    // The effect is already live and waiting, so WatchPull picks it up from here and goes straight
    // to the tap.
    const std::vector<GachaResult> results = WatchPull();
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].TowerId(), 50001);
    const auto user = UserData::Instance();
    // The tower and the later phase exist in the game's own data, while the stored account below
    // must not have changed.
    EXPECT_TRUE(user->tower.contains(50001));
    EXPECT_GT(static_cast<int>(user->tutorialPhase.value()), static_cast<int>(TutorialPhase::_75_PLAYER_GACHA_RUN_1));

    const json after = session().StoredPlayerShow();
    EXPECT_EQ(after["towerList"], before["towerList"]);
    // The whole block is compared, so it also shows that the stored tutorial progress has not
    // moved, although the local phase has.
    EXPECT_EQ(after["coreData"], before["coreData"]);
}

}  // namespace
}  // namespace Vesk
