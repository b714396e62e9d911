// The user's umask is read without being set: umask() sets it, and a file another thread made
// between that call and the one that puts it back would get the mode of the mask set between.
#include "UmaskFor.h"

#include "platform/UserUmask.h"

#include <gtest/gtest.h>

#include <atomic>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int> g_calls{0};

} // namespace

// Every call of umask() in this program, the code under test's among them, passes here.
extern "C" mode_t umask(mode_t mask)
{
    using Umask = mode_t (*)(mode_t);
    static const Umask real = reinterpret_cast<Umask>(::dlsym(RTLD_NEXT, "umask"));
    if (g_counting)
        ++g_calls;
    return real(mask);
}

namespace {

class UserUmaskTest : public ::testing::Test
{
protected:
    ~UserUmaskTest() override { SetUmaskReportPath("/proc/self/status"); }

    // The mode a new file gets by what was read, and how often the umask was set meanwhile.
    static std::pair<mode_t, int> NewFileMode()
    {
        g_calls = 0;
        g_counting = true;
        const mode_t mode = 0666 & ~UserUmask();
        g_counting = false;
        return {mode, g_calls};
    }
};

TEST_F(UserUmaskTest, IsReadWithoutBeingSet)
{
    for (const mode_t mask : {mode_t(027), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        UmaskFor set(mask);
        EXPECT_EQ(NewFileMode(), std::make_pair(mode_t(0666 & ~mask), 0)) << "from the system's report";
        SetUmaskReportPath("/no/such/report");
        EXPECT_EQ(NewFileMode(), std::make_pair(mode_t(0666 & ~mask), 0)) << "from a new file's mode";
        SetUmaskReportPath("/proc/self/status");
    }
}

} // namespace
