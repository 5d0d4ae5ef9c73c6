/*
 * A component that adds a line to a caller's journal from each hook it overrides, so that probes
 * sharing one journal show the order of their calls.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hr::test {

// Records its hooks as "name:Hook" lines into a shared journal.
class Probe : public platform::Component {
public:
    // The journal is not owned. It must not be null and must outlive the probe, as OnDestroy still
    // writes to it.
    explicit Probe(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    // A copy writes to the same journal under the same label.
    Probe(const Probe&) = default;

    void OnCreate() override { Log("OnCreate"); }
    void OnActivate() override { Log("OnActivate"); }
    void OnFirstFrame() override { Log("OnFirstFrame"); }
    void OnPhysicsStep() override { Log("OnPhysicsStep"); }
    void OnFrame() override { Log("OnFrame"); }
    void OnAfterFrame() override { Log("OnAfterFrame"); }
    void OnDeactivate() override { Log("OnDeactivate"); }
    void OnDestroy() override { Log("OnDestroy"); }

    void Log(const std::string& hook) { journal_->push_back(label_ + ":" + hook); }
    const std::string& Label() const { return label_; }
    std::vector<std::string>* JournalPtr() const { return journal_; }

private:
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace hr::test
