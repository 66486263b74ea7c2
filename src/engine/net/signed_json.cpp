/*
 * Wraps a JSON text in an envelope with an Ed25519 signature, and opens such envelopes again.
 * Signing and checking both build the signed bytes through signed_json_message, so the two sides
 * must pass the same kind or verification fails.
 */
#include "engine/net/signed_json.h"

#include "engine/net/crypto.h"

namespace qm::net {

std::string signed_json_message(std::string_view kind, std::string_view text) {
    std::string m = "quaymora-signed-json-1\n";
    m += kind;
    // Separates kind from text: without it, kind "a" with text "bc" and kind "ab" with text "c"
    // would give the same message.
    m += '\n';
    m += text;
    return m;
}

std::string make_signed_json(std::string_view kind, std::string_view text,
                             std::string_view private_key) {
    if (js::parse(text).is_discarded()) return "";
    std::string sig;
    if (!ed25519_sign(private_key, signed_json_message(kind, text), sig)) return "";
    Json env = Json::object();
    // Stored as a JSON string, so parsing the envelope undoes the escaping and yields the signed
    // bytes again.
    env["signed"] = std::string(text);
    env["sig"] = to_hex(sig);
    return env.dump() + "\n";
}

bool open_signed_json(std::string_view body, std::string_view kind, std::string_view public_key,
                      Json& out, std::string& error) {
    const Json env = js::parse(body);
    if (!env.is_object()) {
        error = "not a signed document";
        return false;
    }
    const Json& text = js::at(env, "signed");
    const Json& sig_hex = js::at(env, "sig");
    std::string sig;
    if (!text.is_string() || !sig_hex.is_string()) {
        error = "unsigned";
        return false;
    }
    if (!from_hex(sig_hex.get<std::string>(), sig) || sig.size() != ED25519_SIG) {
        error = "malformed signature";
        return false;
    }
    const std::string& inner = text.get_ref<const std::string&>();
    if (!ed25519_verify(public_key, signed_json_message(kind, inner), sig)) {
        error = "bad signature";
        return false;
    }
    // Parsed into a local, so a failure here leaves the caller's document alone.
    Json v = js::parse(inner);
    if (v.is_discarded()) {
        error = "signed text is not JSON";
        return false;
    }
    out = std::move(v);
    return true;
}

}  // namespace qm::net
