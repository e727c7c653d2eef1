#pragma once
// Drives the site list and site configuration windows over the headless
// toolkit. Both run input loops of their own, so the test acts as the user
// from inside them: each step of a script runs at one wait of the loop,
// with the previous step's input handled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "site_list_fixture.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::test {

class SiteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
        SetDefaultSettings(false);
        SetSiteCredentials(std::make_unique<RunOnlyCredentialStore>());
        ClearChangeFlags();
    }
    void TearDown() override {
        toolkit::headless::SetUserStandIn({});
        toolkit::ShutdownToolkit();
    }

    // A window that is still open when the steps run out is a fault of the
    // window or the script: it is reported and every window is closed.
    void Script(std::vector<std::function<void()>> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        toolkit::headless::SetUserStandIn([this] {
            if (next_ < steps_.size()) {
                steps_[next_++]();
                return;
            }
            ADD_FAILURE() << "a window outlived its script";
            for (const toolkit::WindowId w : toolkit::headless::OpenWindows()) toolkit::headless::PressCloseGadget(w);
        });
    }
    // Every step ran: the window closed where the script meant it to.
    void ExpectScriptDone() const { EXPECT_EQ(next_, steps_.size()); }

private:
    SettingsGlobalsGuard guard_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

}  // namespace vorlix::test
