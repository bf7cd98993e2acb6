#include "KPlatform.h"

#include <sys/utsname.h>

KPlatform::~KPlatform() = default;

std::string KPlatform::systemName() {
    utsname u{};
    if (uname(&u) != 0)
        return "Linux";
    return std::string(u.sysname) + " " + u.machine;
}
