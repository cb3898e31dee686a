#pragma once

// A record names its members once, with VESK_FIELDS or VESK_FIELDS_BASE, and that one list serves reading and
// writing both (core/Json.h). Declaring a record needs no JSON header.
//
//     struct ItemData : AbstractData {
//         int32_t item_type = 0;
//         std::string name;
//         VESK_FIELDS_BASE(AbstractData, item_type, name)
//     };
//
// The macros declare `template <class V> void VisitFields(V& visitor)` and its const overload. It calls
// `visitor("member", member)` for the base's members first, then for each listed member in the order listed. The
// member's name, exactly as spelt, is its JSON key.

#include <concepts>

// Each rescan of VESK_DETAIL_EXPAND lets VESK_DETAIL_FOR_EACH take one more member; 4^4 rescans allow 256 members.
// A record with more fails to compile, loudly.
#define VESK_DETAIL_PARENS ()
#define VESK_DETAIL_EXPAND(...) \
    VESK_DETAIL_EXPAND4(VESK_DETAIL_EXPAND4(VESK_DETAIL_EXPAND4(VESK_DETAIL_EXPAND4(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND4(...) \
    VESK_DETAIL_EXPAND3(VESK_DETAIL_EXPAND3(VESK_DETAIL_EXPAND3(VESK_DETAIL_EXPAND3(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND3(...) \
    VESK_DETAIL_EXPAND2(VESK_DETAIL_EXPAND2(VESK_DETAIL_EXPAND2(VESK_DETAIL_EXPAND2(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND2(...) \
    VESK_DETAIL_EXPAND1(VESK_DETAIL_EXPAND1(VESK_DETAIL_EXPAND1(VESK_DETAIL_EXPAND1(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND1(...) __VA_ARGS__

#define VESK_DETAIL_FOR_EACH(macro, ...) __VA_OPT__(VESK_DETAIL_EXPAND(VESK_DETAIL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define VESK_DETAIL_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(VESK_DETAIL_FOR_EACH_AGAIN VESK_DETAIL_PARENS(macro, __VA_ARGS__))
#define VESK_DETAIL_FOR_EACH_AGAIN() VESK_DETAIL_FOR_EACH_STEP

#define VESK_DETAIL_VISIT_ONE(member) visitor(#member, member);

#define VESK_FIELDS(...)                                         \
    template <class VeskVisitor>                                 \
    void VisitFields(VeskVisitor& visitor) {                     \
        VESK_DETAIL_FOR_EACH(VESK_DETAIL_VISIT_ONE, __VA_ARGS__) \
    }                                                            \
    template <class VeskVisitor>                                 \
    void VisitFields(VeskVisitor& visitor) const {               \
        VESK_DETAIL_FOR_EACH(VESK_DETAIL_VISIT_ONE, __VA_ARGS__) \
    }

#define VESK_FIELDS_BASE(Base, ...)                              \
    template <class VeskVisitor>                                 \
    void VisitFields(VeskVisitor& visitor) {                     \
        Base::VisitFields(visitor);                              \
        VESK_DETAIL_FOR_EACH(VESK_DETAIL_VISIT_ONE, __VA_ARGS__) \
    }                                                            \
    template <class VeskVisitor>                                 \
    void VisitFields(VeskVisitor& visitor) const {               \
        Base::VisitFields(visitor);                              \
        VESK_DETAIL_FOR_EACH(VESK_DETAIL_VISIT_ONE, __VA_ARGS__) \
    }

namespace Vesk {

namespace Detail {
struct AnyFieldVisitor {
    template <class Member>
    void operator()(const char* /*name*/, Member& /*member*/) {}
};
}  // namespace Detail

/// A type that lists its members with VESK_FIELDS or VESK_FIELDS_BASE.
template <class T>
concept Record = requires(T& value, Detail::AnyFieldVisitor& visitor) { value.VisitFields(visitor); };

}  // namespace Vesk
