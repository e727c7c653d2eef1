#pragma once
// The date text of VMS and DOS entries: the time of day for entries less
// than 180 days old, else the year.
#include <ctime>
#include <string>
#include <string_view>

namespace vorlix {

std::string AgeRuleDate(std::string_view month, std::string_view day, std::string_view year, std::string_view time,
                        std::time_t now);

}  // namespace vorlix
