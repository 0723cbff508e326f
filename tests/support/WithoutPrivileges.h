#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// Runs `body` on a thread of its own without effective capabilities, so that even root
// meets a file's or a folder's permissions the way every user does. Capabilities
// belong to a thread: the rest of the test keeps its own, and a thread started inside
// the body starts without them as well.
inline void RunWithoutPrivileges(const std::function<void()>& body) {
    std::thread([&body] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct capabilities[2]{};
        if (syscall(SYS_capget, &header, capabilities) != 0 ||
            (capabilities[0].effective = capabilities[1].effective = 0,
             syscall(SYS_capset, &header, capabilities) != 0)) {
            ADD_FAILURE() << "could not drop the capabilities";
            return;
        }
        body();
    }).join();
}
