#pragma once

// The tables that carry texts and pictures by number: talk lines, loading tips, tutorial system messages, help pages
// and the tower-view backgrounds.

#include <cstdint>
#include <string>
#include <vector>

#include "data/master/AbstractDataHolder.h"

namespace Vesk {

struct TalkData : AbstractData {
    int32_t group_no = 0;
    int32_t group_order = 0;
    int32_t talk_chara = 0;
    int32_t type = 0;
    int32_t bg_image = 0;
    VESK_FIELDS_BASE(AbstractData, group_no, group_order, talk_chara, type, bg_image)
    VESK_MASTER_ROW()

    std::string GetMessage() const;
    std::string GetTalkCharaName() const;
};

struct TipsData : AbstractData {
    int32_t group = 0;
    int32_t no = 0;
    VESK_FIELDS_BASE(AbstractData, group, no)
    VESK_MASTER_ROW()

    std::string message() const;
};

struct SystemMsgData : AbstractData {
    int32_t group_id = 0;
    VESK_FIELDS_BASE(AbstractData, group_id)
    VESK_MASTER_ROW()
};

struct UserHelpData : AbstractData {
    int32_t read_id = 0;
    int32_t group_id = 0;
    int32_t help_image = 0;
    VESK_FIELDS_BASE(AbstractData, read_id, group_id, help_image)
    VESK_MASTER_ROW()

    std::string GetText() const;
};

/// A background of the tower-view scene: nothing beyond its id.
struct ViewModeBgData : AbstractData {
    VESK_MASTER_ROW()
};

extern template class AbstractDataHolder<TalkData>;
extern template class AbstractDataHolder<TipsData>;
extern template class AbstractDataHolder<SystemMsgData>;
extern template class AbstractDataHolder<UserHelpData>;
extern template class AbstractDataHolder<ViewModeBgData>;

class TalkDataHolder final : public AbstractDataHolder<TalkData> {
public:
    /// The lines of a talk scene by `group_order`.
    std::vector<Row> FindGroupNo(int32_t groupNo);

    VESK_MASTER_TABLE(TalkDataHolder)
};

class TipsDataHolder final : public AbstractDataHolder<TipsData> {
    VESK_MASTER_TABLE(TipsDataHolder)
};

class SystemMsgDataHolder final : public AbstractDataHolder<SystemMsgData> {
public:
    /// The texts of a group's messages in id order, from the rows already loaded: this lookup never loads the
    /// packaged copy, so on a table not yet loaded it gives nothing.
    std::vector<std::string> GetSystemMessage(int32_t groupId) const;

    VESK_MASTER_TABLE(SystemMsgDataHolder)
};

class UserHelpDataHolder final : public AbstractDataHolder<UserHelpData> {
public:
    std::vector<Row> FindUserHelpDatas(int32_t groupId);

    VESK_MASTER_TABLE(UserHelpDataHolder)
};

class ViewModeBgHolder final : public AbstractDataHolder<ViewModeBgData> {
    VESK_MASTER_TABLE(ViewModeBgHolder)
};

}  // namespace Vesk
