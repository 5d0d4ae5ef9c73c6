#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hr {

// Stands in for the analytics and social services, which have no network service here: each
// event becomes one JSON line in analytics.jsonl in the data folder, so what the game reports
// can be read back. Nothing is written without a data folder.
class AnalyticsLog {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    static void Send(const std::filesystem::path& dataDir, const std::string& service,
                     const std::string& event, const Fields& fields = {});
};

}  // namespace hr
