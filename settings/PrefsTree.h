#pragma once
// The typed tree the settings file stores: dictionaries (ordered keys to
// objects), arrays, strings and 32-bit integers, and its XML form.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/Settings.h"

namespace vorlix {

class PrefsObject {
public:
    enum class Type { Dictionary, Array, String, Integer };

    static std::unique_ptr<PrefsObject> NewDictionary();
    static std::unique_ptr<PrefsObject> NewArray();
    static std::unique_ptr<PrefsObject> NewString(std::string_view text);
    static std::unique_ptr<PrefsObject> NewInteger(int32_t number);

    Type GetType() const { return type_; }
    const std::string& Text() const { return text_; }
    int32_t Number() const { return number_; }

    // Dictionary. Setting a key that exists replaces its object in place;
    // a key that appears twice (a hand-edited file) reads as the last one.
    void SetObjectForKey(std::string_view key, std::unique_ptr<PrefsObject> object);
    void AppendKey(std::string_view key, std::unique_ptr<PrefsObject> object);
    const PrefsObject* ObjectForKey(std::string_view key) const;
    // The stored text, or `fallback` when the key is missing or not a string.
    OptText StringForKey(std::string_view key, const OptText& fallback) const;
    // The stored number, or `fallback` when the key is missing or not an
    // integer.
    int32_t IntegerForKey(std::string_view key, int32_t fallback) const;
    const std::vector<std::pair<std::string, std::unique_ptr<PrefsObject>>>& Entries() const {
        return entries_;
    }

    // Array.
    void Add(std::unique_ptr<PrefsObject> object);
    size_t Count() const { return items_.size(); }
    const PrefsObject* At(size_t index) const;  // null past the end

private:
    explicit PrefsObject(Type type) : type_(type) {}

    Type type_;
    std::string text_;
    int32_t number_ = 0;
    std::vector<std::pair<std::string, std::unique_ptr<PrefsObject>>> entries_;
    std::vector<std::unique_ptr<PrefsObject>> items_;
};

// Parses a settings document. Returns null when the bytes are not a
// well-formed document of this form (see docs/settings-file.md): wrong root
// element, no root dictionary, nesting deeper than kPrefsMaxDepth. Values the
// reader does not understand (an unknown element, an integer that is not a
// decimal number within 64 bits) are left out, so their keys read as missing.
std::unique_ptr<PrefsObject> ParsePrefsXml(std::string_view bytes);

// The XML text of a document whose root is `root` (a dictionary).
std::string PrefsToXml(const PrefsObject& root);

inline constexpr int kPrefsMaxDepth = 32;

}  // namespace vorlix
