/*
 * Turns the settings XML into a tree of PrefsObject values and back, using pugixml. Reading starts
 * at the root element's first child, which must be a dict, and recurses through ReadValue,
 * ReadDictionary and ReadArray with a depth count. Elements it does not understand are dropped,
 * while a too-deep document makes the whole read fail. Dictionaries keep their entries in a vector
 * in insertion order, so lookups are linear. Writing walks the same tree with WriteValue and
 * serialises it through a string-backed writer.
 */
#include "settings/PrefsTree.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

namespace vorlix {

namespace {

constexpr const char* kRootElement = "vorlix-settings";
constexpr const char* kFormatVersion = "1";

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal integer, optionally signed and surrounded by blanks, that fits
// in 64 bits. The settings keep 32-bit integers: the low 32 bits are taken.
bool ParseInteger(std::string_view text, int32_t& out) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    // The plus is dropped because from_chars accepts only a minus sign; "+-5" would otherwise
    // parse as -5, so it is refused.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return false;
    }
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // A value out of range for 64 bits, trailing characters, or nothing left after trimming all
    // fail, and the element is then dropped by ReadValue.
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    // For example "4294967297" keeps its low 32 bits and becomes 1, and "2147483648" becomes
    // -2147483648.
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    return true;
}

// Joins text and CDATA children in order; comments and nested elements add nothing.
std::string CharacterData(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Returns an empty node when there is no element child; an empty node's name is an empty string,
// so the callers' name comparisons simply fail.
pugi::xml_node FirstElement(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

// Result of reading one value element: an object, nothing (an element the
// reader does not understand), or a document too deep to read.
struct ReadResult {
    std::unique_ptr<PrefsObject> object;
    bool tooDeep = false;
};

ReadResult ReadValue(const pugi::xml_node& element, int depth);

ReadResult ReadDictionary(const pugi::xml_node& element, int depth) {
    ReadResult result;
    result.object = PrefsObject::NewDictionary();
    // Only key children count. A key without a name attribute or a value element, or whose value
    // is not understood, is skipped, and duplicate names are all kept in order.
    for (pugi::xml_node key : element.children("key")) {
        pugi::xml_attribute name = key.attribute("name");
        pugi::xml_node valueElement = FirstElement(key);
        if (!name || !valueElement) continue;
        ReadResult value = ReadValue(valueElement, depth + 1);
        // One too-deep value discards the whole dictionary, so the failure reaches ParsePrefsXml
        // as a null tree.
        if (value.tooDeep) return {nullptr, true};
        if (value.object) result.object->AppendKey(name.value(), std::move(value.object));
    }
    return result;
}

ReadResult ReadArray(const pugi::xml_node& element, int depth) {
    ReadResult result;
    result.object = PrefsObject::NewArray();
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        ReadResult value = ReadValue(child, depth + 1);
        if (value.tooDeep) return {nullptr, true};
        if (value.object) result.object->Add(std::move(value.object));
    }
    return result;
}

ReadResult ReadValue(const pugi::xml_node& element, int depth) {
    // The root dictionary is depth 1, and each nested value is one deeper.
    if (depth > kPrefsMaxDepth) return {nullptr, true};
    const char* name = element.name();
    if (std::strcmp(name, "dict") == 0) return ReadDictionary(element, depth);
    if (std::strcmp(name, "array") == 0) return ReadArray(element, depth);
    if (std::strcmp(name, "string") == 0) return {PrefsObject::NewString(CharacterData(element)), false};
    if (std::strcmp(name, "integer") == 0) {
        int32_t number = 0;
        // An integer that does not parse falls through to the empty result, so its key is dropped
        // rather than stored.
        if (ParseInteger(CharacterData(element), number)) return {PrefsObject::NewInteger(number), false};
    }
    return {};
}

void WriteValue(pugi::xml_node parent, const PrefsObject& object) {
    switch (object.GetType()) {
        case PrefsObject::Type::Dictionary: {
            pugi::xml_node dict = parent.append_child("dict");
            // Entries are written in stored order, duplicates included.
            for (const auto& [key, value] : object.Entries()) {
                pugi::xml_node keyElement = dict.append_child("key");
                keyElement.append_attribute("name").set_value(key.c_str());
                WriteValue(keyElement, *value);
            }
            break;
        }
        case PrefsObject::Type::Array: {
            pugi::xml_node array = parent.append_child("array");
            for (size_t i = 0; i < object.Count(); ++i) WriteValue(array, *object.At(i));
            break;
        }
        case PrefsObject::Type::String:
            parent.append_child("string").text().set(object.Text().c_str());
            break;
        case PrefsObject::Type::Integer:
            parent.append_child("integer").text().set(object.Number());
            break;
    }
}

// Collects pugixml's output chunks into one string in the order they arrive.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::unique_ptr<PrefsObject> PrefsObject::NewDictionary() {
    return std::unique_ptr<PrefsObject>(new PrefsObject(Type::Dictionary));
}

std::unique_ptr<PrefsObject> PrefsObject::NewArray() {
    return std::unique_ptr<PrefsObject>(new PrefsObject(Type::Array));
}

std::unique_ptr<PrefsObject> PrefsObject::NewString(std::string_view text) {
    std::unique_ptr<PrefsObject> object(new PrefsObject(Type::String));
    object->text_ = text;
    return object;
}

std::unique_ptr<PrefsObject> PrefsObject::NewInteger(int32_t number) {
    std::unique_ptr<PrefsObject> object(new PrefsObject(Type::Integer));
    object->number_ = number;
    return object;
}

// Replaces the value of the first entry with this key and keeps its position; a new key goes to
// the end.
void PrefsObject::SetObjectForKey(std::string_view key, std::unique_ptr<PrefsObject> object) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(object);
            return;
        }
    }
    AppendKey(key, std::move(object));
}

void PrefsObject::AppendKey(std::string_view key, std::unique_ptr<PrefsObject> object) {
    entries_.emplace_back(std::string(key), std::move(object));
}

const PrefsObject* PrefsObject::ObjectForKey(std::string_view key) const {
    // Searches from the back, so when a file holds duplicate keys the last one wins.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first == key) return it->second.get();
    }
    return nullptr;
}

OptText PrefsObject::StringForKey(std::string_view key, const OptText& fallback) const {
    const PrefsObject* object = ObjectForKey(key);
    // A missing key, or one holding another type such as an integer under a text key, yields the
    // fallback.
    if (object == nullptr || object->type_ != Type::String) return fallback;
    return object->text_;
}

int32_t PrefsObject::IntegerForKey(std::string_view key, int32_t fallback) const {
    const PrefsObject* object = ObjectForKey(key);
    if (object == nullptr || object->type_ != Type::Integer) return fallback;
    return object->number_;
}

void PrefsObject::Add(std::unique_ptr<PrefsObject> object) { items_.push_back(std::move(object)); }

const PrefsObject* PrefsObject::At(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

std::unique_ptr<PrefsObject> ParsePrefsXml(std::string_view bytes) {
    pugi::xml_document document;
    // Line ends are kept as written so that a carriage return inside a
    // string survives a save and load; a blank-only string stays a string.
    constexpr unsigned kOptions =
        (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_utf8);
    if (!parsed) return nullptr;
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRootElement) != 0) return nullptr;
    // The settings dictionary must be the root's first element child; anything else means no tree.
    pugi::xml_node dict = FirstElement(root);
    if (std::strcmp(dict.name(), "dict") != 0) return nullptr;
    ReadResult result = ReadDictionary(dict, 1);
    // Null when the tree was too deep, since ReadDictionary then carries no object.
    return std::move(result.object);
}

std::string PrefsToXml(const PrefsObject& root) {
    // The document is built fresh from the tree, so comments or unknown elements seen when reading
    // are not written back.
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node top = document.append_child(kRootElement);
    top.append_attribute("version").set_value(kFormatVersion);
    WriteValue(top, root);
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.out);
}

}  // namespace vorlix
