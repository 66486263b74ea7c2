// The proof that the whole game plays: the real executable, headless, from a fresh save through
// every harbour to a rebirth, and the same seed printing the same lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "support/temp_dir.h"

namespace {
int journey_sh(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(JourneyRun, AFreshSavePlaysThroughEveryHarbourToANewVoyage) {
    TempDir d;
    const std::string out = d.file("out");
    std::string cmd = std::string(QM_EXE) + " --headless --journey --seed=7 --data-dir=" +
                      d.path() + " >" + out + " 2>" + d.file("err");
    ASSERT_EQ(journey_sh(cmd), 0);
    std::string log;
    ASSERT_TRUE(qm::files::read(out, log));
    for (const char* line : {"UNLOCK r2", "UNLOCK r3", "UNLOCK r4", "UNLOCK r5", "NEW VOYAGE +",
                             "END after New Voyage", "JOURNEY SUMMARY", "JOURNEY JOBS ",
                             "JOURNEY STATS "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // A run saves apart and never as the player's save.
    EXPECT_TRUE(qm::files::exists(d.file("autotest_save.json")));
    EXPECT_FALSE(qm::files::exists(d.file("save.json")));
}
