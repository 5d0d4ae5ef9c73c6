#pragma once

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/DebugLog.h"

namespace hr::test {

// Whole scenes built from the assets we ship, with the game's types registered; the log stays
// quiet, because a whole match says a lot that no test reads.
template <class Base = ::testing::Test>
class OnShippedAssets : public Base {
protected:
    void SetUp() override {
        RegisterGameTypes();
        platform::Assets::SetRoot(HR_SOURCE_ASSETS);
        platform::debuglog::SetEcho(false);
    }
    void TearDown() override { platform::debuglog::SetEcho(true); }
};

}  // namespace hr::test
