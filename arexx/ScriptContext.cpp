#include "arexx/ScriptContext.h"

namespace vorlix {

int ScriptContext::SetVariable(std::string_view name, std::string_view value) {
    if (!IsValidScriptVariableName(name)) return kScriptInvalidVariableName;
    const auto [it, added] = positions_.try_emplace(std::string(name), answer.variables.size());
    if (added) {
        answer.variables.push_back({std::string(name), std::string(value)});
    } else {
        answer.variables[it->second].value.assign(value);
    }
    return 0;
}

int ScriptContext::SetStemVariable(std::string_view stem, std::string_view format, int index,
                                   std::string_view value) {
    // The format is one of the program's own; the stem is the script's text
    // and is only ever inserted, never interpreted.
    std::string name;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                name += stem;
                ++i;
                continue;
            }
            if (format[i + 1] == 'd') {
                name += std::to_string(index);
                ++i;
                continue;
            }
        }
        name += format[i];
    }
    return SetVariable(name, value);
}

}  // namespace vorlix
