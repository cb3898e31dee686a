/*
 * Turns a reward into a mail and puts it in the player's mailbox. Deliver is the entry for the
 * services: it numbers the mail from a counter in the server state, has MasterItemId translate the
 * reward into one item id, and picks the text by kind and language. The text is fixed at delivery,
 * so a later change of language leaves waiting mails as they are.
 */
#include "server/Mail.h"

#include <array>
#include <string>

#include "data/master/ItemType.h"
#include "data/user/UserData.h"
#include "server/Handlers.h"

namespace Vesk::Server::Mail {

namespace {

struct Text {
    const char* ja;
    const char* en;
    const char* zh;
};

Text TextOf(Kind kind) {
    switch (kind) {
        case Kind::MissionReward:
            return {"ミッション報酬です。所持上限を超えたため、プレゼントボックスにお送りしました。",
                    "Your mission reward. It would have passed your holding limit, so it was sent here.",
                    "任務獎勵。由於超過持有上限，已送至禮物箱。"};
        case Kind::GachaDuplicate:
            return {"ガチャで重複したタワーのハッピーメダルです。", "Happy medals for a tower you drew again.",
                    "轉蛋中重複獲得的塔之快樂獎章。"};
        case Kind::StorePurchase:
            return {"ご購入ありがとうございます。購入特典をお送りします。",
                    "Thank you for your purchase. Here is what it brings.", "感謝您的購買。以下為購買內容。"};
        case Kind::LoginBonus:
            return {"ログインボーナスです。", "Your login bonus.", "登入獎勵。"};
        case Kind::RankingReward:
            return {"ランキングバトルの報酬です。", "Your reward from the ranking battle.", "排名戰的獎勵。"};
        case Kind::EventSettlement:
            return {"終了したイベントのポイントをコインに交換しました。",
                    "The points of an event that ended, paid in coins.", "已將結束活動的點數兌換為金幣。"};
        case Kind::CollaborationReward:
            return {"コラボイベントの報酬です。所持上限を超えたため、プレゼントボックスにお送りしました。",
                    "Your collaboration reward. It would have passed your holding limit, so it was sent here.",
                    "合作活動的獎勵。由於超過持有上限，已送至禮物箱。"};
    }
    // Reached only by a value cast to Kind that names no enumerator; the function still returns a
    // valid Text then.
    return {"", "", ""};
}

const char* InLanguage(const Text& text, int32_t lang) {
    // 1 gives Japanese and 3 Chinese; every other value, 0 included, falls back to English.
    return lang == 1 ? text.ja : lang == 3 ? text.zh : text.en;
}

}  // namespace

// Towers and tower medals are numbered in tables of their own, so a base is added to keep tower 5
// and medal 5 apart.
int32_t MasterItemId(const ItemCountData& reward) {
    switch (reward.itemType) {
        case ItemType::Tower:
            return TOWER_ITEM_ID_BASE + reward.id;
        case ItemType::TowerMedal:
            return TOWER_MEDAL_ITEM_ID_BASE + reward.id;
        case ItemType::UniqueItem:
        case ItemType::MedalCoupon:
            return reward.id;
        default:
            // For the remaining types the type number is itself the item id, and reward.id is
            // ignored.
            return static_cast<int32_t>(reward.itemType);
    }
}

void Deliver(RequestContext& context, Kind kind, const ItemCountData& reward, int64_t now) {
    Api::Mailbox mail;
    // One counter serves all kinds, so the id alone tells mails apart; MailboxReceive relies on
    // this to find duplicates.
    mail.mailboxId.id = context.state.nextMailId++;
    mail.mailboxId.type = static_cast<int32_t>(kind);
    mail.itemId = MasterItemId(reward);
    mail.amount = reward.count;
    mail.message = InLanguage(TextOf(kind), context.state.lang);
    mail.deliverTime = now;
    context.user->mailBox.push_back(mail);
}

}  // namespace Vesk::Server::Mail
