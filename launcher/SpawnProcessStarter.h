#pragma once

#include "ProcessStarter.h"

// Starts programs with posix_spawn in the caller's environment. The program's
// path is made absolute before the child changes folder, so a path relative
// to the launcher's folder still names the same file.
class SpawnProcessStarter : public ProcessStarter
{
public:
    bool Start(const std::string& program, const std::string& folder, std::string* error) override;
};
