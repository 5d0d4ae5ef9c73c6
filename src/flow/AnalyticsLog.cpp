/*
 * Appends each event to a file as one JSON object per line, and logs a failure to open it instead
 * of stopping the game.
 */
#include "flow/AnalyticsLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/DebugLog.h"

namespace hr {

void AnalyticsLog::Send(const std::filesystem::path& dataDir, const std::string& service,
                        const std::string& event, const Fields& fields) {
    if (dataDir.empty()) return;
    nlohmann::json line = {{"service", service}, {"event", event}};
    // A field named service or event replaces the value set above.
    for (auto& [k, v] : fields) line[k] = v;
    std::ofstream out(dataDir / "analytics.jsonl", std::ios::app);
    if (!out) {
        platform::DebugLog("Analytics event not written: " + event);
        return;
    }
    out << line.dump() << '\n';
}

}  // namespace hr
