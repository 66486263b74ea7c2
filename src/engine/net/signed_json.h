#pragma once
// A JSON document that carries its own Ed25519 signature over its exact text:
//
//     {"signed": "<the document as JSON text>", "sig": "<128 hex digits>"}
//
// The signature is taken over the bytes of the inner text, never over a re-serialised value, so
// neither side has to agree on a canonical form. The signed message also names the document's
// kind ("version", "events"): a signature made for one file cannot vouch for another.
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace qm::net {

// The message a signature of `kind` covers.
std::string signed_json_message(std::string_view kind, std::string_view text);

// The envelope for `text` (which must parse as JSON); "" when it does not or the key is bad.
std::string make_signed_json(std::string_view kind, std::string_view text,
                             std::string_view private_key);

// Checks the envelope and its signature with `public_key` and parses the inner text into
// `out`. False, with a short reason in `error` and `out` untouched, on anything else.
bool open_signed_json(std::string_view body, std::string_view kind, std::string_view public_key,
                      Json& out, std::string& error);

}  // namespace qm::net
