/*
 * Binds the text-carrying tables to their JSON files and builds display strings from them. A row
 * holds numbers only; its wording comes from MasterText under a key made of a fixed prefix and a
 * number. Group lookups scan the rows and return an empty vector when nothing matches.
 */
#include "data/master/TalkAndHelpTables.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/MasterText.h"
#include "data/master/RowOrder.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(TalkDataHolder, TalkData, "talk.json")
VESK_DEFINE_MASTER_TABLE(TipsDataHolder, TipsData, "tips.json")
VESK_DEFINE_MASTER_TABLE(SystemMsgDataHolder, SystemMsgData, "system_msg.json")
VESK_DEFINE_MASTER_TABLE(UserHelpDataHolder, UserHelpData, "user_help.json")
VESK_DEFINE_MASTER_TABLE(ViewModeBgHolder, ViewModeBgData, "view_mode_bg.json")

std::string TalkData::GetMessage() const {
    return MasterText::Get("talk_" + std::to_string(id));
}

std::string TalkData::GetTalkCharaName() const {
    // Speaker 0 is the narrator, who has no name (the name plate is hidden for it).
    if (talk_chara <= 0) {
        // Negative speakers get the empty name as well, and no text key is looked up for them.
        return {};
    }
    return MasterText::Get("talk_chara_name_" + std::to_string(talk_chara));
}

std::string TipsData::message() const {
    return MasterText::Get("tips_" + std::to_string(id));
}

std::string UserHelpData::GetText() const {
    return MasterText::Get("user_help_" + std::to_string(id));
}

std::vector<TalkDataHolder::Row> TalkDataHolder::FindGroupNo(int32_t groupNo) {
    std::vector<Row> lines;
    for (const Row& row : FindAll()) {
        if (row->group_no == groupNo) {
            lines.push_back(row);
        }
    }
    // The sort is stable, so lines sharing a group_order keep their table order.
    StableSortBy(lines, [](const TalkData& line) { return line.group_order; });
    return lines;
}

std::vector<std::string> SystemMsgDataHolder::GetSystemMessage(int32_t groupId) const {
    std::vector<std::string> messages;
    for (const auto& [id, row] : Rows()) {
        if (row->group_id == groupId) {
            // The group only selects the row, while the key uses the row's own id: row 12 of group
            // 3 reads "system_msg_content_12".
            messages.push_back(MasterText::Get("system_msg_content_" + std::to_string(id)));
        }
    }
    return messages;
}

std::vector<UserHelpDataHolder::Row> UserHelpDataHolder::FindUserHelpDatas(int32_t groupId) {
    const std::vector<Row> rows = FindAll();
    // Logs the size of the whole table, before the group filter.
    Log::Debug("user help rows: " + std::to_string(rows.size()));
    std::vector<Row> pages;
    for (const Row& row : rows) {
        if (row->group_id == groupId) {
            pages.push_back(row);
        }
    }
    return pages;
}

}  // namespace Vesk
