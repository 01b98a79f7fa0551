// Replies of the driver: one JSON object per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string JsonString(std::string_view utf8);

class JsonObject {
public:
    JsonObject& Add(std::string_view key, std::string_view text);
    JsonObject& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
    JsonObject& Add(std::string_view key, long long number);
    JsonObject& AddBool(std::string_view key, bool value);
    // value is JSON already.
    JsonObject& AddRaw(std::string_view key, std::string_view value);
    std::string Text() const { return "{" + body_ + "}"; }

private:
    void Key(std::string_view key);
    std::string body_;
};

std::string JsonArray(const std::vector<std::string>& items);
