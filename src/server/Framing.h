#pragma once

// The framing of the game's request and reply bodies, the client's own turned round: JSON text as UTF-8, deflated
// when the endpoint compresses, then AES-128 CFB under the session's key and the shared IV when it encrypts. Replies
// are framed exactly as the endpoint's requests are, so the client undoes them with the same flags. Pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "core/Bytes.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Server::Framing {

/// The longest session id that the server gives; the client keeps the first 32 characters.
inline constexpr size_t SESSION_ID_LENGTH = 32;
/// Inflated request bodies larger than this are refused, however small they came.
inline constexpr size_t MAX_INFLATED_BODY = size_t{4} * 1024 * 1024;

/// The body key of a session: the 16 bytes that the first 32 hex digits of its id spell. None for a shorter id or
/// one that is not hex.
std::optional<Bytes> SessionKey(std::string_view sessionId);

/// The JSON text of a request body. None, with the reason in `error`, when a step fails or the text is too large.
std::optional<std::string> DecodeBody(std::string_view body, const RequestParam& param, ByteView key,
                                      std::string* error);

/// A reply body framed as the endpoint's requests are.
std::string EncodeBody(std::string_view json, const RequestParam& param, ByteView key);

}  // namespace Vesk::Server::Framing
