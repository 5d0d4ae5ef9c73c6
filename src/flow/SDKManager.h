#pragma once
#include "platform/core/Component.h"

namespace hr {

enum class DependencyStatus { Available, UnavailableOther };

// Starts the analytics services and the social service at launch and keeps them for the
// whole process.
class SDKManager : public platform::Component {
public:
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    void OnCreate() override;
    void OnFirstFrame() override;
    void InitializeAnalytics();
    // Completion of the second service's dependency check, on the game thread.
    void DependenciesChecked(DependencyStatus status);
};

}  // namespace hr
