/*
 * Starts the analytics in a fixed order and logs each step through AnalyticsLog. OnCreate
 * registers the answer to the dependency check under a name, and OnFirstFrame logs the early
 * services and schedules that answer. DependenciesChecked then switches on the remaining service.
 */
#include "flow/SDKManager.h"

#include "flow/AnalyticsLog.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"

namespace hr {

void SDKManager::OnCreate() {
    // Marked before anything is scheduled, so a scene change does not take this object and its
    // pending call away.
    GetScene().MarkPersistent(Object());
    // The local check always finds what it needs; it answers on the next frames like a real one.
    RegisterCall("DependencyCheckDone",
                 [this] { DependenciesChecked(DependencyStatus::Available); });
}

void SDKManager::OnFirstFrame() {
    GetEngine().GetTime().targetFrameRate = 60;
    AnalyticsLog::Send(GetEngine().DataDir(), "social", "initialize");
    platform::debuglog::SetEcho(true);
    AnalyticsLog::Send(GetEngine().DataDir(), "progress-analytics", "initialize");
    AnalyticsLog::Send(GetEngine().DataDir(), "progress-analytics", "progression",
                       {{"status", "start"}, {"name", "Game_Started"}});
    AnalyticsLog::Send(GetEngine().DataDir(), "app-analytics", "check_dependencies");
    // The name must match the one registered in OnCreate, as the text is all that connects the
    // two.
    CallLater("DependencyCheckDone", 0.f);
}

void SDKManager::DependenciesChecked(DependencyStatus status) {
    // Stored before the test, so a failed check can still be read from the field.
    dependencyStatus = status;
    if (status != DependencyStatus::Available) return;  // stays off until the game quits
    InitializeAnalytics();
    AnalyticsLog::Send(GetEngine().DataDir(), "app-analytics", "app_open");
}

void SDKManager::InitializeAnalytics() {
    // Logged ahead of the user property and the app_open event that follows in
    // DependenciesChecked.
    AnalyticsLog::Send(GetEngine().DataDir(), "app-analytics", "collection_enabled");
    AnalyticsLog::Send(GetEngine().DataDir(), "app-analytics", "user_property",
                       {{"name", "sign_up_method"}, {"value", "Google"}});
}

}  // namespace hr
