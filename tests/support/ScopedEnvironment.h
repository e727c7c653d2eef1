/*
 * Records a variable's old value the first time Set or Unset touches it, keyed by name, and the
 * destructor puts each recorded one back: setenv when it had a value, unsetenv when it was absent.
 */
#pragma once
// Sets or clears environment variables for one test and puts the old
// values back afterwards.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace vorlix::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    void Set(const std::string& name, const std::string& value) {
        Remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Remember(name);
        unsetenv(name.c_str());
    }

private:
    void Remember(const std::string& name) {
        // Only the first touch is saved, so after Set("A", "1") and Set("A", "2") the destructor
        // still restores the value A had before both.
        if (saved_.count(name) == 0) {
            const char* value = std::getenv(name.c_str());
            saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace vorlix::test
