#pragma once

#include <string>

namespace mosaic {

// The one payload value of a custom event handed to the scripts.
struct ScriptEventPayload {
    enum class Kind { String, Integer, Json };

    static ScriptEventPayload string(std::string text) { return {Kind::String, std::move(text), 0}; }
    static ScriptEventPayload integer(int value) { return {Kind::Integer, std::string(), value}; }
    // JSON text that the script runtime's own JSON parser turns into a value.
    static ScriptEventPayload json(std::string text) { return {Kind::Json, std::move(text), 0}; }

    Kind kind = Kind::String;
    std::string text;
    int number = 0;
};

// Calls the scripts' cc.eventManager.dispatchCustomEvent(name, payload) in the
// running script host. Main thread only. Name and payload travel as script
// values, never as source text, so quotes, backslashes and line breaks arrive
// unchanged. Returns false (after logging why) when there is no running host,
// no such function, the JSON payload does not parse, or the function threw
// (its error goes to the host's error reporter).
bool dispatchScriptEvent(const std::string& eventName, const ScriptEventPayload& payload);

}  // namespace mosaic
