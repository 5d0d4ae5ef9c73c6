/*
 * Test base that builds a seeded engine on a temporary folder, clears the shared globals and puts
 * the bus component into the scene; tests then advance it with Frames in fixed steps of 1/60 s.
 */
#pragma once
#include <gtest/gtest.h>

#include "foundation/EventManagerController.h"
#include "foundation/GlobalVariables.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace hr::test {

// An engine on a temporary data folder with a live bus and fresh shared match state.
class BusFixture : public ::testing::Test {
protected:
    BusFixture() : engine(Options(dir)) {
        ResetGlobals();
        busObject = &engine.GetScene().CreateObject("EventManager");
        busObject->AddComponent<EventManagerController>();
    }
    // The globals are static and outlive the fixture, so they are cleared again for whatever test
    // runs next.
    ~BusFixture() override { ResetGlobals(); }

    static platform::EngineOptions Options(const TempDir& d) {
        platform::EngineOptions o;
        o.dataDir = d.Path();
        o.seed = 1;
        o.seeded = true;
        return o;
    }
    static void ResetGlobals() {
        GlobalVariables::characterTypeCount = 0;
        GlobalVariables::playerCharacterInd = 0;
        GlobalVariables::npcCharacterInd = 0;
        GlobalVariables::ballInd = 0;
        GlobalVariables::ballTypeCount = 0;
        GlobalVariables::playerStats = {};
        GlobalVariables::npcStats = {};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.f / 60.f);
    }

    // Must stay declared before engine: members are built in this order, and the engine's options
    // read the folder's path.
    TempDir dir;
    platform::Engine engine;
    platform::SceneObject* busObject = nullptr;
};

}  // namespace hr::test
