#pragma once

// Input blockers, behind the root object. While any block key is held, a full-screen blocker swallows every touch and
// the back key is ignored; a key may also ask for the wait indicator. Keys compare by identity (a component, a
// popup, the manager itself) or, for a text, by value. The same manager runs the scene black-out and forwards the
// tutorial highlight.

#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/Routine.h"

namespace Vesk {

/// A block key: an object's identity, or a text.
using BlockKey = std::variant<const void*, std::string>;

/// The shape of the tutorial highlight's hole.
enum class HighlightType : int32_t {
    RECTANGLE = 0,
    CIRCLE = 1,
};

class IBlockerManager {
public:
    virtual ~IBlockerManager() = default;

    virtual bool IsShow(const BlockKey& blockKey) const = 0;
    virtual int GetKeyCount() const = 0;
    virtual void ShowBlocker(const BlockKey& blockKey, bool useWait) = 0;
    virtual bool HideBlocker(const BlockKey& blockKey) = 0;
    virtual Routine<> BlackOut(bool isBlackOut) = 0;
    virtual void BlackOutImmediate(bool isBlackOut) = 0;
    virtual bool IsShowBlackOut() const = 0;
    virtual void ShowHighlight(HighlightType type, glm::vec2 pos, glm::vec2 size, bool useWorldPos,
                               bool showInFrontOfPopups) = 0;
    virtual void HideHighlight() = 0;
    virtual bool IsHighlightShow() const = 0;
    virtual bool IsHighlightShowInFrontOfPopups() const = 0;

    /// Drops every key; the black-out is left as it is.
    virtual void ForceClear() = 0;
};

}  // namespace Vesk
